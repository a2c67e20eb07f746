#pragma once

#include <QString>

class QDialog;

namespace jianjie::search::ui {

// The look the search windows share: their name and caption, no help button, 宋体 at 12 pixels.
void setUpSearchDialog(QDialog *dialog, const QString &name, const QString &caption);

} // namespace jianjie::search::ui
