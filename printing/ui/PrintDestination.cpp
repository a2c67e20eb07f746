/*
 * Picks and opens print targets. The choices are the system printers plus one PDF choice. The
 * clerk's last pick is kept in a function-local static for the life of the program. openFor
 * records the choice, then either opens a SystemPrinterTarget or asks for a file name seeded by
 * proposedPdfFile and wraps a PDF PrinterTarget in AnnouncedPdf, which reports the written file
 * once. choiceAmong falls back from the stored pick to the system default, then the first printer,
 * then PDF.
 */
#include "PrintDestination.h"

#include "PrinterTarget.h"
#include "Prompter.h"
#include "SystemPrinterTarget.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace jianjie::printing::ui {

namespace {

// A PDF file that says where it went once it is written: the save dialog may have been left in
// a folder the clerk never looks in.
class AnnouncedPdf : public PrintTarget
{
public:
    // AnnouncedPdf owns the wrapped target and forwards each call to it unchanged; only
    // endDocument adds behaviour.
    explicit AnnouncedPdf(std::unique_ptr<PrinterTarget> file)
        : m_file(std::move(file))
    {
    }

    QString printerName() const override { return m_file->printerName(); }
    bool isFile() const override { return m_file->isFile(); }
    bool selectPrinter(const QString &name) override { return m_file->selectPrinter(name); }
    bool setUpPaper(const PaperSetup &paper) override { return m_file->setUpPaper(paper); }
    PaperSetup paper() const override { return m_file->paper(); }
    Setup chooseSettings() override { return m_file->chooseSettings(); }
    QSize resolution() const override { return m_file->resolution(); }
    bool beginDocument(const QString &title) override { return m_file->beginDocument(title); }
    bool newPage() override { return m_file->newPage(); }
    bool endDocument() override
    {
        // A failed end shows no message and leaves the announcement for a later end that succeeds.
        if (!m_file->endDocument())
            return false;
        // A run that ends a document per copy writes the same file again; once is enough.
        if (m_file->isPdf() && !m_announced) {
            m_announced = true;
            platform::Prompter::instance().showMessage(PrintDestination::pdfWritten(m_file->outputFile()));
        }
        return true;
    }
    bool isActive() const override { return m_file->isActive(); }
    QPainter &painter() override { return m_file->painter(); }
    QString errorString() const override { return m_file->errorString(); }

private:
    std::unique_ptr<PrinterTarget> m_file;
    bool m_announced = false;
};

// The static is built on first use and starts empty, meaning nothing has been chosen yet.
QString &chosen()
{
    static QString choice;
    return choice;
}

} // namespace

QStringList PrintDestination::choices()
{
    QStringList names = PrinterTarget::printerNames();
    names << pdfChoice;
    return names;
}

void PrintDestination::choose(const QString &choice)
{
    chosen() = choice;
}

QString PrintDestination::defaultChoice()
{
    return choiceAmong(PrinterTarget::printerNames(), PrinterTarget::defaultPrinterName());
}

QString PrintDestination::choiceAmong(const QStringList &printers, const QString &systemDefault)
{
    // A stored printer that is no longer listed is ignored, while a stored PDF choice is always
    // kept. Example: chosen Office, printers {A, B}, default B gives B.
    if (chosen() == pdfChoice || (!chosen().isEmpty() && printers.contains(chosen())))
        return chosen();
    if (!systemDefault.isEmpty())
        return systemDefault;
    // With no default and no printers the PDF choice is the only place left to print.
    return printers.isEmpty() ? pdfChoice : printers.constFirst();
}

QString PrintDestination::defaultRefused(const QString &printer, const QString &reason)
{
    return QStringLiteral("不能将“%1”设为默认打印机：%2").arg(printer, reason);
}

QMarginsF PrintDestination::unprintableMm(const QString &choice)
{
    if (choice == pdfChoice)
        return {};
    const QPrinterInfo info = QPrinterInfo::printerInfo(choice);
    if (info.isNull())
        return {};
    // A high-resolution QPrinter for that printer reports its minimum margins, switched to
    // millimetres before they are read.
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

std::unique_ptr<PrintTarget> PrintDestination::open(const QString &choice) { return openFor(choice, QString()); }

QString PrintDestination::proposedPdfFile(const QString &form, const QDate &date)
{
    // A blank form name falls back to 快递单. Example: form A/B becomes A_B followed by the date.
    QString name = form.trimmed().isEmpty() ? QStringLiteral("快递单") : form.trimmed();
    // Template names are typed freely; these characters cannot stand in a file name everywhere.
    static const QRegularExpression notInFileNames(QStringLiteral(R"([\\/:*?"<>|])"));
    name.replace(notInFileNames, QStringLiteral("_"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used only when it exists as a directory.
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return QDir(folder).filePath(name + u'_' + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf"));
}

std::unique_ptr<PrintTarget> PrintDestination::openFor(const QString &choice, const QString &form)
{
    // The choice is stored before anything opens, so it sticks even when the PDF prompt is then
    // cancelled.
    choose(choice);
    if (choice != pdfChoice)
        return std::make_unique<SystemPrinterTarget>(choice);
    const QString file = platform::Prompter::instance().saveFileName(
        QStringLiteral("保存为PDF文件"), proposedPdfFile(form, QDate::currentDate()),
        QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral("pdf"));
    // An empty name means the save dialog was cancelled; nullptr tells the caller to stop.
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<AnnouncedPdf>(PrinterTarget::pdf(file));
}

QString PrintDestination::pdfWritten(const QString &file)
{
    // The path is shown with the platform's own separators.
    return QStringLiteral("PDF文件已保存：\r") + QDir::toNativeSeparators(file);
}

} // namespace jianjie::printing::ui
