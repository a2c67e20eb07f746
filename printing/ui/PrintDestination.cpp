#include "PrintDestination.h"

#include "PrinterTarget.h"
#include "Prompter.h"

#include <QStandardPaths>

namespace jianjie::printing::ui {

QStringList PrintDestination::choices()
{
    QStringList names = PrinterTarget::printerNames();
    names << pdfChoice;
    return names;
}

QString PrintDestination::defaultChoice()
{
    const QString name = PrinterTarget::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    const QStringList printers = PrinterTarget::printerNames();
    return printers.isEmpty() ? pdfChoice : printers.constFirst();
}

QString PrintDestination::defaultRefused(const QString &printer, const QString &reason)
{
    return QStringLiteral("不能将“%1”设为默认打印机：%2").arg(printer, reason);
}

std::unique_ptr<PrintTarget> PrintDestination::open(const QString &choice)
{
    if (choice != pdfChoice)
        return std::make_unique<PrinterTarget>(choice);
    const QString file = platform::Prompter::instance().saveFileName(
        QStringLiteral("保存为PDF文件"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return nullptr;
    return PrinterTarget::pdf(file);
}

} // namespace jianjie::printing::ui
