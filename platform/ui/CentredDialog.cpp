/*
 * Centres the dialog on its screen's available area whenever the program shows it.
 */
#include "CentredDialog.h"

#include <QScreen>
#include <QShowEvent>

namespace jianjie::platform {

CentredDialog::CentredDialog(QWidget *parent)
    : QDialog(parent)
{
}

void CentredDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows coming from the window system, such as a restore, keep the place the user left it.
    if (event->spontaneous())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace jianjie::platform
