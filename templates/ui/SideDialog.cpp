#include "SideDialog.h"

#include "Named.h"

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
    if (event->spontaneous())
        return;
    const QRect screenArea = screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(screenArea.center());
    frame.moveLeft(std::min(screenArea.left() + screenArea.width() * 2 / 3, screenArea.right() + 1 - frame.width()));
    move(frame.topLeft());
}

QSpinBox *SideDialog::pixelField(const QString &name, int value)
{
    auto *spin = named(new QSpinBox, name);
    spin->setRange(1, 1000);
    spin->setValue(value);
    return spin;
}

QHBoxLayout *SideDialog::buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace jianjie::templates::ui
