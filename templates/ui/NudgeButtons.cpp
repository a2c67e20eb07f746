/*
 * Builds a captioned group of four auto-repeating arrow buttons from a static table. Each button
 * emits nudged with its one-pixel offset.
 */
#include "NudgeButtons.h"

#include "Named.h"

#include <QGridLayout>
#include <QPushButton>

namespace jianjie::templates::ui {

NudgeButtons::NudgeButtons(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
    struct Arrow
    {
        const char16_t *caption;
        const char *name;
        QPoint pixels;
        int row;
        int column;
    };
    // The grid cells form a cross: up at row 0, left and right on either side of row 1, and down
    // at row 2.
    static constexpr Arrow arrows[] = {
        {u"←", "Button_Left", {-1, 0}, 1, 0},
        {u"→", "Button_Right", {1, 0}, 1, 2},
        {u"↑", "Button_Up", {0, -1}, 0, 1},
        {u"↓", "Button_Down", {0, 1}, 2, 1},
    };
    auto *grid = new QGridLayout(this);
    for (const Arrow &arrow : arrows) {
        auto *button = named(new QPushButton(QString::fromUtf16(arrow.caption)), QString::fromLatin1(arrow.name));
        // Holding a button down sends repeated clicks, so one press can move several pixels.
        button->setAutoRepeat(true);
        // The offset is captured by value, so each button keeps its own.
        connect(button, &QPushButton::clicked, this, [this, pixels = arrow.pixels] { emit nudged(pixels); });
        grid->addWidget(button, arrow.row, arrow.column);
    }
}

} // namespace jianjie::templates::ui
