#pragma once

namespace jianjie::app {

// Maps the font the windows are drawn in, 宋体 (SimSun), onto the CJK fonts installed here,
// so that no caption shows boxes. Call once, after the application object exists.
class CjkFonts
{
public:
    static void install();
};

} // namespace jianjie::app
