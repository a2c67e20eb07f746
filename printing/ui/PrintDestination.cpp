#include "PrintDestination.h"

#include "Prompter.h"
#include "SystemPrinterTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

std::unique_ptr<PrintTarget> PrintDestination::open(const QString &choice) { return openFor(choice, QString()); }

QString PrintDestination::proposedPdfFile(const QString &form, const QDate &date)
{
    QString name = form.trimmed().isEmpty() ? QStringLiteral("快递单") : form.trimmed();
    // Template names are typed freely; these characters cannot stand in a file name everywhere.
    static const QRegularExpression notInFileNames(QStringLiteral(R"([\\/:*?"<>|])"));
    name.replace(notInFileNames, QStringLiteral("_"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return QDir(folder).filePath(name + u'_' + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf"));
}

std::unique_ptr<PrintTarget> PrintDestination::openFor(const QString &choice, const QString &form)
{
    if (choice != pdfChoice)
        return std::make_unique<SystemPrinterTarget>(choice);
    const QString file = platform::Prompter::instance().saveFileName(
        QStringLiteral("保存为PDF文件"), proposedPdfFile(form, QDate::currentDate()),
        QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return nullptr;
    return PrinterTarget::pdf(file);
}

} // namespace jianjie::printing::ui
