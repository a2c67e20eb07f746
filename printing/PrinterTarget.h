#pragma once

#include "PrintTarget.h"

#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <memory>

namespace jianjie::printing {

// Prints onto QPrinter: a printer of the system (CUPS) or a PDF file. A PDF page is the paper
// itself, with no margins; a printer keeps its printable area.
class PrinterTarget : public PrintTarget
{
public:
    // The system's printer of that name; an empty name means the default printer.
    explicit PrinterTarget(const QString &printerName = {});
    // PDF output into `file` at `dpi` dots per inch.
    static std::unique_ptr<PrinterTarget> pdf(const QString &file, int dpi = 1200);
    ~PrinterTarget() override;

    static QStringList printerNames();
    static QString defaultPrinterName();

    bool isPdf() const;
    QString outputFile() const;

    QString printerName() const override;
    bool isFile() const override { return isPdf(); }
    bool selectPrinter(const QString &name) override;
    bool setUpPaper(const PaperSetup &paper) override;
    PaperSetup paper() const override;
    QSize resolution() const override;
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    bool isActive() const override { return m_painter.isActive(); }
    QPainter &painter() override { return m_painter; }
    QString errorString() const override { return m_error; }

protected:
    // What a printer set-up dialog works on, so the clerk's choices stay with this target.
    QPrinter &printer() { return m_printer; }

private:
    bool failed(const QString &what);

    QPrinter m_printer{QPrinter::HighResolution};
    QPainter m_painter;
    QString m_error;
};

} // namespace jianjie::printing
