#pragma once

#include <QPageLayout>
#include <QSize>
#include <QString>

class QPainter;

namespace jianjie::printing {

// The paper a form asks the printer for: orientation, and the paper's width (across the feed)
// and length (along the feed) in 0.1 mm, as a printer's own settings take them.
struct PaperSetup
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int width = 0;
    int length = 0;
    bool operator==(const PaperSetup &) const = default;
};

// Where printed forms go: a printer, a PDF file or, in tests, a recording device. A document is
// begun, gets pages and is ended; drawing goes to painter() between begin and end, in device
// units with the origin at the top-left corner of the printable area. A call that fails leaves
// the reason in errorString(). UI thread only.
class PrintTarget
{
public:
    virtual ~PrintTarget();

    virtual QString printerName() const = 0;
    // Output into a file: its paper is always the form's own and there is no printer to choose.
    virtual bool isFile() const { return false; }
    // Makes another printer of the system current; false when there is none by that name.
    virtual bool selectPrinter(const QString &name) = 0;
    // Custom paper and orientation; false when the printer's settings cannot be set.
    virtual bool setUpPaper(const PaperSetup &paper) = 0;
    // The paper and orientation as the target is set up now.
    virtual PaperSetup paper() const = 0;

    enum class Setup { Chosen, Cancelled, Refused };
    // The printer set-up dialog of a run without 自动设置打印机, on this target's own settings:
    // the printer, paper and orientation the clerk leaves there are what the run prints on.
    // This one asks the prompter for the printer only and keeps the paper; Refused, with the
    // reason in errorString(), when the printer chosen cannot be used.
    virtual Setup chooseSettings();
    // Dots per inch across and down the page as it is set up.
    virtual QSize resolution() const = 0;

    // The first page begins with the document.
    virtual bool beginDocument(const QString &title) = 0;
    virtual bool newPage() = 0;
    // False when the document could not be finished: none of its pages can be taken as printed.
    virtual bool endDocument() = 0;
    virtual bool isActive() const = 0;
    virtual QPainter &painter() = 0;

    virtual QString errorString() const = 0;
};

} // namespace jianjie::printing
