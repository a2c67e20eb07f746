/*
 * Gives a search dialog its object name and caption, removes the help button and sets 宋体 at 12
 * pixels.
 */
#include "SearchDialog.h"

#include <QDialog>

namespace jianjie::search::ui {

void setUpSearchDialog(QDialog *dialog, const QString &name, const QString &caption)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    dialog->setFont(font);
}

} // namespace jianjie::search::ui
