#pragma once

namespace jianjie::app {

// Maps the font the windows are drawn in, 宋体 (SimSun), onto the CJK fonts installed here,
// so that no caption shows boxes, and makes it the font of every window, Qt's own dialogs
// and pop-ups included. Call once, after the application object exists.
class CjkFonts
{
public:
    static void install();
};

} // namespace jianjie::app
