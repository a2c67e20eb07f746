#pragma once

#include "PrintTarget.h"

#include <QDate>
#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <memory>

namespace jianjie::printing::ui {

// Where forms go: a printer of the system, or a PDF file the user names when the run starts
// (a desk keeps or mails a batch as PDF; a desk without a printer still prints).
class PrintDestination
{
public:
    static inline const QString pdfChoice = QStringLiteral("PDF文件");

    // The printers of the system, then the PDF choice.
    static QStringList choices();
    // Where the desk prints now: what the clerk last chose in a print window or printed to while
    // the program runs, as long as it is still there; else the system's default printer; the
    // PDF choice when there is no printer.
    static QString defaultChoice();
    // The same among `printers`, of which the system's default is `systemDefault`.
    static QString choiceAmong(const QStringList &printers, const QString &systemDefault);
    // The clerk chose `choice` to print to: 打印当前快递单 and the previews print there too.
    static void choose(const QString &choice);
    // What the user is told when `printer` could not become the system's default.
    static QString defaultRefused(const QString &printer, const QString &reason);
    // A target for `choice`; for the PDF choice the user names the file first, and is told where
    // it was written when the document ends. nullptr when the user cancelled.
    static std::unique_ptr<PrintTarget> open(const QString &choice);
    // Where the printer cannot print, millimetres in from each edge of its paper; none for a
    // PDF file or a printer the system does not know.
    static QMarginsF unprintableMm(const QString &choice);
    // The same for forms of the template `form`, whose name the PDF file is first offered under.
    static std::unique_ptr<PrintTarget> openFor(const QString &choice, const QString &form);
    // The PDF file first offered for `form` on `date`: "顺丰快递单_2024-05-01.pdf" in the
    // documents folder, or in the home folder where there is none.
    static QString proposedPdfFile(const QString &form, const QDate &date);
    // What the clerk is told once a PDF target has written its file.
    static QString pdfWritten(const QString &file);
};

} // namespace jianjie::printing::ui
