#pragma once

#include <QPixmap>

namespace jianjie::preview {

// The small pictures of the feeding-mode strip: the sheet as it goes into the printer, the
// envelope on it at the side where it is laid, and an arrow for the way it is fed.
class FeedModePicture
{
public:
    static constexpr QSize Size{72, 54};
    // `picture` 1..FeedingModes::Count.
    static QPixmap draw(int picture);
};

} // namespace jianjie::preview
