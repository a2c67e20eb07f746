/*
 * Places designer dialogs beside the paper and builds their shared parts: pixel size fields and
 * nudge buttons wired straight to a paper control, and a right-aligned button row.
 */
#include "SideDialog.h"

#include "Named.h"
#include "NudgeButtons.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>

namespace jianjie::templates::ui {

SideDialog::SideDialog(QWidget *parent)
    : QDialog(parent)
{
}

void SideDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for are placed; a re-show from the window system, such as after
    // a restore, keeps where the user left the dialog.
    if (event->spontaneous())
        return;
    const QRect screenArea = screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(screenArea.center());
    // On a screen from 0 to 1919, a 400-wide frame gets left min(1280, 1520) = 1280; an 800-wide
    // one gets min(1280, 1120) = 1120, so its right edge stays on the screen.
    frame.moveLeft(std::min(screenArea.left() + screenArea.width() * 2 / 3, screenArea.right() + 1 - frame.width()));
    move(frame.topLeft());
}

SideDialog::BoundsFields SideDialog::boundsFields(QWidget &target, const QString &nudgeCaption)
{
    const auto pixelField = [](const QString &name, int value) {
        auto *spin = named(new QSpinBox, name);
        spin->setRange(1, 1000);
        spin->setValue(value);
        return spin;
    };
    const BoundsFields fields{pixelField(QStringLiteral("UpDown_Width"), target.width()),
                              pixelField(QStringLiteral("UpDown_Height"), target.height()),
                              named(new NudgeButtons(nudgeCaption), QStringLiteral("GroupBox_WeiZhi"))};
    // The lambdas hold `target` by reference, so it must outlive this dialog; the connections end
    // when the dialog is destroyed because it is their context.
    connect(fields.width, &QSpinBox::valueChanged, this, [&target](int width) { target.resize(width, target.height()); });
    connect(fields.height, &QSpinBox::valueChanged, this, [&target](int height) { target.resize(target.width(), height); });
    connect(fields.nudges, &NudgeButtons::nudged, this, [&target](QPoint pixels) { target.move(target.pos() + pixels); });
    return fields;
}

QHBoxLayout *SideDialog::buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first so that every button sits at the right end.
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace jianjie::templates::ui
