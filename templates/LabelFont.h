#pragma once

#include "TemplateRecord.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class QPaintDevice;

namespace jianjie::templates {

// The font of one designer label: face and style, the point size the template stores (what it
// prints at), the point size the designer label shows, and the colour. Labels are measured as
// the designer shows them, on a screen of 96 dots per inch, whatever the screen really has.
class LabelFont
{
public:
    // Shown and printed for a stored size of 0 or less: a slot that never got a font.
    static constexpr int DefaultPoints = 9;
    static constexpr double ScreenDpi = 96;

    LabelFont() = default;
    // Items and postal digits: the designer shows round(size × S / 3.78) points.
    static LabelFont scaled(const TemplateRecord::FontBlock &block, double scale);
    // Message boxes and amount digits show their stored size.
    static LabelFont unscaled(const TemplateRecord::FontBlock &block);

    // Family and style; the size is set where the font is used.
    QFont face;
    int points = 0;
    int screenPoints = 0;
    QColor colour = Qt::black;

    int printPoints() const;
    // The font as the designer label shows it, on screen().
    QFont screenFont() const;
    // The face at `pointSize`.
    QFont sized(qreal pointSize) const;
    // Bold, italic, underline and strike-out as `style` has them: what the font dialog chose and
    // the template cannot store, so it shows and prints until the template opens again.
    void takeStyle(const QFont &style);
    // Width and height of a label showing `text`; an empty label is 0 wide.
    QSize labelSize(const QString &text) const;

    // The 96-dpi device labels are measured on.
    static const QPaintDevice &screen();

    bool operator==(const LabelFont &) const = default;
};

} // namespace jianjie::templates
