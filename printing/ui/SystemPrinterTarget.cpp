#include "SystemPrinterTarget.h"

#include <QApplication>
#include <QPrintDialog>

using namespace Qt::StringLiterals;

namespace jianjie::printing::ui {

PrintTarget::Setup SystemPrinterTarget::chooseSettings()
{
    QPrintDialog dialog(&printer(), QApplication::activeWindow());
    dialog.setObjectName(u"printerDialog"_s);
    dialog.setWindowTitle(u"打印设置"_s);
    // Pages, copies and files are the print commands' business.
    dialog.setOptions({});
    return dialog.exec() == QDialog::Accepted ? Setup::Chosen : Setup::Cancelled;
}

} // namespace jianjie::printing::ui
