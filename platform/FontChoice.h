#pragma once

#include <QColor>
#include <QFont>

namespace jianjie::platform {

// What the font dialog hands back: the font and its colour, which the labels and templates
// keep apart from the font itself.
struct FontChoice {
    QFont font;
    QColor color = QColor(Qt::black);
    bool operator==(const FontChoice &) const = default;
};

} // namespace jianjie::platform
