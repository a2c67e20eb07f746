/*
 * Drives one QPrinter, and a QPainter on it, for either a system printer or a PDF file.
 * selectPrinter and setUpPaper change the QPrinter's format and page layout. beginDocument then
 * starts the painter on it, and newPage and endDocument also check the printer's error state.
 * Every failure stores its message through failed and returns false. For PDF output, endDocument
 * afterwards rewrites the finished file in place through PdfFinish: it passes the page size Qt
 * wrote in points and the exact paper size converted from millimetres.
 */
#include "PrinterTarget.h"

#include "PdfFinish.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPrinterInfo>

namespace jianjie::printing {

namespace {

// 72 points per inch over 25.4 mm per inch; a 210 mm page is 210 × 72 / 25.4 ≈ 595.28 points.
constexpr double pointsPerMm = 72 / 25.4;

} // namespace

PrinterTarget::PrinterTarget(const QString &printerName)
{
    // A name that selectPrinter rejects leaves only its message in errorString(); the target is
    // still built.
    if (!printerName.isEmpty())
        selectPrinter(printerName);
}

std::unique_ptr<PrinterTarget> PrinterTarget::pdf(const QString &file, int dpi)
{
    auto target = std::make_unique<PrinterTarget>();
    target->m_printer.setOutputFormat(QPrinter::PdfFormat);
    target->m_printer.setOutputFileName(file);
    target->m_printer.setResolution(dpi);
    target->m_printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return target;
}

PrinterTarget::~PrinterTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

QStringList PrinterTarget::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterTarget::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool PrinterTarget::isPdf() const
{
    return m_printer.outputFormat() == QPrinter::PdfFormat;
}

QString PrinterTarget::outputFile() const
{
    return m_printer.outputFileName();
}

QString PrinterTarget::printerName() const
{
    return isPdf() ? QStringLiteral("PDF") : m_printer.printerName();
}

bool PrinterTarget::selectPrinter(const QString &name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return failed(QStringLiteral("没有名为“%1”的打印机").arg(name));
    // Selecting a printer also ends PDF output: the file name is cleared and the format set back
    // to native.
    m_printer.setOutputFileName({});
    m_printer.setOutputFormat(QPrinter::NativeFormat);
    m_printer.setPrinterName(name);
    return true;
}

bool PrinterTarget::setUpPaper(const PaperSetup &paper)
{
    if (paper.width <= 0 || paper.length <= 0)
        return failed(QStringLiteral("纸张尺寸无效"));
    // Tenths of a millimetre become millimetres, so 2100 × 2970 gives 210 × 297 mm. ExactMatch
    // keeps the size as given rather than letting Qt match it to a standard size.
    const QPageSize size(QSizeF(paper.width / 10.0, paper.length / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    // A printer keeps the margins already in its layout, while a PDF page gets none.
    const QMarginsF margins = isPdf() ? QMarginsF() : m_printer.pageLayout().margins(QPageLayout::Millimeter);
    QPageLayout layout(size, paper.orientation, margins, QPageLayout::Millimeter);
    if (!m_printer.setPageLayout(layout))
        return failed(QStringLiteral("打印机“%1”不接受纸张设置").arg(printerName()));
    return true;
}

PaperSetup PrinterTarget::paper() const
{
    const QPageLayout layout = m_printer.pageLayout();
    const QSizeF portrait = layout.pageSize().size(QPageSize::Millimeter);
    // Millimetres × 10 rounded returns to the tenths that setUpPaper takes: 210.0 mm gives 2100.
    return {layout.orientation(), qRound(portrait.width() * 10), qRound(portrait.height() * 10)};
}

QSize PrinterTarget::resolution() const
{
    return {m_printer.logicalDpiX(), m_printer.logicalDpiY()};
}

bool PrinterTarget::beginDocument(const QString &title)
{
    m_printer.setDocName(title);
    if (!m_painter.begin(&m_printer)) {
        if (isPdf())
            return failed(QStringLiteral("不能写入文件 %1").arg(outputFile()));
        return failed(QStringLiteral("打印机“%1”不能开始打印").arg(printerName()));
    }
    return true;
}

bool PrinterTarget::newPage()
{
    if (!m_painter.isActive())
        return failed(QStringLiteral("没有正在打印的文档"));
    // Both results are checked, because the printer can enter its error state even when newPage
    // itself reports success.
    if (!m_printer.newPage() || m_printer.printerState() == QPrinter::Error)
        return failed(QStringLiteral("打印机“%1”出错").arg(printerName()));
    return true;
}

bool PrinterTarget::endDocument()
{
    if (!m_painter.isActive())
        return failed(QStringLiteral("没有正在打印的文档"));
    // The painter is ended before the state check, so the target is no longer active even when
    // this fails.
    const bool ended = m_painter.end();
    if (!ended || m_printer.printerState() == QPrinter::Error)
        return failed(QStringLiteral("打印机“%1”不能完成打印").arg(printerName()));
    if (isPdf()) {
        const QPageLayout layout = m_printer.pageLayout();
        // An empty or missing file counts as not written; fullRectPoints gives the box Qt wrote,
        // while millimetres × pointsPerMm gives the exact paper.
        if (QFileInfo(outputFile()).size() <= 0
            || !PdfFinish::apply(outputFile(), layout.fullRectPoints().size(),
                                 layout.fullRect(QPageLayout::Millimeter).size() * pointsPerMm))
            return failed(QStringLiteral("不能写入文件 %1").arg(outputFile()));
    }
    return true;
}

bool PrinterTarget::failed(const QString &what)
{
    m_error = what;
    return false;
}

} // namespace jianjie::printing
