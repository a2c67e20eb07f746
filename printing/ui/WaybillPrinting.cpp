/*
 * Connects the designer page's open template and the record page's rows to PrintCommands for
 * printing the current waybill, batch printing, reprinting journal runs and previewing. Each
 * action builds a PrintCommands from the data module, a TemplateDocument and a FilledWaybill, asks
 * whether it may print, and gets a PrintTarget from m_destinations. After a print it refreshes the
 * grid's print marks and refills the designer from the current record. m_destinations supplies the
 * destination list, the default choice, the opener and the unprintable margins, and changing it
 * redraws those margins on the designer's paper. Problems found before printing are shown through
 * reviewProblems in a PrintCheckDialog.
 */
#include "WaybillPrinting.h"

#include "BatchPrintDialog.h"
#include "DefaultPrinter.h"
#include "DesignerPage.h"
#include "FilledWaybill.h"
#include "PrintCommands.h"
#include "PrintDestination.h"
#include "PrintMessages.h"
#include "PreviewEntry.h"
#include "PrintRange.h"
#include "RecordGrid.h"
#include "RecordPage.h"
#include "RecordTopBar.h"
#include "DataModule.h"
#include "TemplateDocument.h"
#include "PaperView.h"
#include "PaperWindow.h"
#include "PrintCheckDialog.h"
#include "PrintJournalWindow.h"
#include "TemplateMessages.h"

#include <QApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace jianjie::printing::ui {

using templates::PrintCommands;

// The default destinations are the system's printers and the PDF file. Each open reads the name of
// the template open at that moment and passes it to PrintDestination::openFor, so the name is
// never fixed at construction.
WaybillPrinting::WaybillPrinting(data::DataModule &module, templates::ui::DesignerPage &designer,
                                 records::ui::RecordPage &records, QWidget *window)
    : QObject(window)
    , m_module(module)
    , m_designer(designer)
    , m_records(records)
    , m_window(window)
    , m_destinations{&PrintDestination::choices, &PrintDestination::defaultChoice,
                     [&designer](const QString &choice) {
                         return PrintDestination::openFor(choice, designer.document().name());
                     },
                     &PrintDestination::unprintableMm}
{
    // The default printer's margins are drawn on the paper before the first print.
    showPrinterMargins();
    // The record page's print button is enabled here and runs the same printCurrent as the menu
    // command.
    QPushButton *print = records.topBar()->printButton;
    print->setEnabled(true);
    connect(print, &QPushButton::clicked, this, &WaybillPrinting::printCurrent);
}

// Each lambda captures this, so the table must not be called after this object is gone.
platform::ui::CommandTable WaybillPrinting::commands()
{
    return {
        {u"N38"_s, [this] { printCurrent(); }},
        {u"N42"_s, [this] { printBatch(); }},
        {u"printJournal"_s, [this] { showPrintJournal(); }},
        {u"DinDan_windows"_s, [this] { preview(); }},
    };
}

// All four functions are replaced together, and the margins are redrawn because the default choice
// or its margins may now differ.
void WaybillPrinting::setDestinations(Destinations destinations)
{
    m_destinations = std::move(destinations);
    showPrinterMargins();
}

void WaybillPrinting::showPrinterMargins()
{
    // Without an unprintable function the margins are empty, so the paper view shows none.
    const QMarginsF margins = m_destinations.unprintable ? m_destinations.unprintable(m_destinations.defaultChoice())
                                                         : QMarginsF();
    m_designer.paperView()->setUnprintableMargins(margins);
}

// printCurrent, printBatch and preview check this first; reprint opens the run's own template
// instead and does not need one open.
bool WaybillPrinting::templateOpen()
{
    if (m_designer.document().isOpen())
        return true;
    m_module.showMessage(u"请先在“快递单设置”中打开一个快递单模板！"_s);
    return false;
}

// The PDF choice is removed, so DefaultPrinter::set is only offered real printers.
PrinterChoice WaybillPrinting::printerChoice() const
{
    QStringList printers = m_destinations.choices();
    printers.removeAll(PrintDestination::pdfChoice);
    return {printers, m_destinations.defaultChoice(),
            [](const QString &printer, QString *error) { return DefaultPrinter::set(printer, error); }};
}

templates::ProblemChoice WaybillPrinting::reviewProblems(const QList<templates::PrintProblem> &problems)
{
    // 1-based number of the first record on the shown page: page 3 with 50 rows a page gives
    // (3-1)*50+1 = 101.
    const qint64 firstNumber = (m_records.browser().currentPage() - 1) * m_module.session().PageSize + 1;
    // A DatasetException from the jump is swallowed, so a row that cannot be reached does not end
    // the review.
    const auto showRow = [this](int row) {
        try {
            m_module.khzl->moveTo(row);
        } catch (const data::DatasetException &) {
        }
    };
    // Over the batch dialog when that is open.
    QWidget *parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_window;
    // Blocks until the user decides; the returned choice tells PrintCommands how to go on with the
    // problems.
    PrintCheckDialog dialog(problems, firstNumber, showRow, parent);
    dialog.exec();
    return dialog.choice();
}

// Returns true at once when nothing is pending, so paging and printing do not trigger a save.
bool WaybillPrinting::recordsSaved()
{
    // What was typed prints only once it is saved, and moving through pages must not ask.
    if (!m_records.hasUnsentChanges())
        return true;
    // A save that fails leaves changes pending, and the second check then returns false, which
    // stops the print.
    m_records.save();
    return !m_records.hasUnsentChanges();
}

// Prints to the default destination with the designer's current offset texts.
void WaybillPrinting::printCurrent()
{
    if (!templateOpen())
        return;
    printCurrentTo(m_destinations.defaultChoice(), m_designer.leftOffsetText(), m_designer.topOffsetText());
}

void WaybillPrinting::printCurrentTo(const QString &choice, const QString &zuoBianJu, const QString &shangBianJu)
{
    templates::TemplateDocument &document = m_designer.document();
    templates::FilledWaybill waybill = m_designer.waybill();
    PrintCommands commands(m_module, document, waybill);
    // Nothing is settled or opened when the command refuses to print the current record.
    if (!commands.mayPrintCurrent())
        return;
    commands.setProblemReview([this](const auto &problems) { return reviewProblems(problems); });
    // Typing is settled only after the checks pass and before the target opens, so a refused print
    // leaves it as it was.
    m_records.settleTyping();
    // A null target ends the print with nothing printed, and the grid and designer are then not
    // refreshed.
    const std::unique_ptr<PrintTarget> target = m_destinations.open(choice);
    if (!target)
        return;
    commands.printCurrent(*target, zuoBianJu, shangBianJu);
    // The grid redraws its print marks after the print, and the designer refills from the current
    // record.
    m_records.grid()->refreshPrintMarks();
    m_designer.fillFromRecord();
}

// The order matters: open template, mayPrintBatch, problem review, saved edits, then valid
// offsets, all before the dialog opens.
void WaybillPrinting::printBatch()
{
    if (!templateOpen())
        return;
    templates::TemplateDocument &document = m_designer.document();
    templates::FilledWaybill waybill = m_designer.waybill();
    PrintCommands commands(m_module, document, waybill);
    if (!commands.mayPrintBatch())
        return;
    commands.setProblemReview([this](const auto &problems) { return reviewProblems(problems); });
    if (!recordsSaved())
        return;
    // Both offset texts must parse as numbers; otherwise a correction message is shown and no
    // dialog opens.
    if (!templates::TemplateDocument::parseOffset(m_designer.leftOffsetText())
        || !templates::TemplateDocument::parseOffset(m_designer.topOffsetText())) {
        m_module.showMessage(templates::PrintMessages::correctionNotNumbers);
        return;
    }

    // The dialog reaches the record page only through these callbacks, evaluated each time it
    // calls them, so they follow page changes it makes itself.
    BatchPrintDesk desk;
    desk.selectedRows = [this] { return m_records.grid()->selectedRecordRows(); };
    // True without reloading when the record's page is already shown, else whatever setCurrentPage
    // reports.
    desk.showPageOf = [this](qint64 a) {
        const qint64 page = templates::PrintRange::pageOf(a, m_module.session().PageSize);
        return m_records.browser().currentPage() == page || m_records.browser().setCurrentPage(page);
    };
    desk.firstNumber = [this] {
        return (m_records.browser().currentPage() - 1) * m_module.session().PageSize + 1;
    };
    desk.recordTotal = [this] { return m_module.session().RecordTotal; };
    desk.chooseFeed = [this](templates::TemplateRecord::FeedDirection direction) {
        m_designer.chooseFeedDirection(direction);
    };
    desk.autoPrinterChanged = [this](bool on) { emit autoPrinterChanged(on); };
    // makeDefault comes from printerChoice, so the dialog cannot make the PDF choice the default.
    const PrinterChoice printers = printerChoice();
    desk.makeDefault = printers.makeDefault;
    desk.openTarget = m_destinations.open;
    desk.destinations = m_destinations.choices();
    desk.currentDestination = m_destinations.defaultChoice();

    // The dialog runs modally over m_window with today's date and takes ownership of the desk.
    BatchPrintDialog dialog(m_module, commands, document.record(), document.name(), std::move(desk),
                                          QDate::currentDate(), m_window);
    dialog.setCorrection(m_designer.leftOffsetText(), m_designer.topOffsetText());
    dialog.exec();
    m_records.grid()->refreshPrintMarks();
    // The dialog may have made another printer the default.
    showPrinterMargins();
    m_designer.fillFromRecord();
}

// reprint runs from inside the journal window while it is still open.
void WaybillPrinting::showPrintJournal()
{
    journal::ui::PrintJournalWindow window(
        m_module, [this](const journal::JournalRun &run, const QList<journal::JournalForm> &forms) { reprint(run, forms); },
        m_window);
    window.exec();
}

// Uses the designer's template when it is open under the run's name, with its current waybill and
// offset texts; otherwise the template is read into a local TemplateDocument that lives only for
// this call.
void WaybillPrinting::reprint(const journal::JournalRun &run, const QList<journal::JournalForm> &forms)
{
    const bool openOne = m_designer.document().isOpen() && m_designer.document().name() == run.templateName;
    templates::TemplateDocument stored;
    if (!openOne) {
        // A template that cannot be read ends the reprint with the message for its open result.
        const templates::TemplateDocument::Result result = stored.open(run.templateName);
        if (!result.ok()) {
            m_module.showMessage(templates::TemplateMessages::forResult(result));
            return;
        }
    }
    templates::TemplateDocument &document = openOne ? m_designer.document() : stored;
    // A stored template gets a waybill built from it, not the designer's.
    templates::FilledWaybill waybill = openOne ? m_designer.waybill() : templates::FilledWaybill::build(stored);
    PrintCommands commands(m_module, document, waybill);
    // Unlike printBatch, no problem review is set and no dialog opens; the run goes straight to
    // the default destination.
    if (!commands.mayPrintBatch() || !recordsSaved())
        return;
    const std::unique_ptr<PrintTarget> target = m_destinations.open(m_destinations.defaultChoice());
    if (!target)
        return;
    // A stored template's offsets come from its record's numbers, written as text in the form the
    // designer's offset texts take.
    const QString left = openOne ? m_designer.leftOffsetText() : QString::number(document.record().zuoBianJu());
    const QString top = openOne ? m_designer.topOffsetText() : QString::number(document.record().shangBianJu());
    commands.reprint(*target, left, top, run.table, forms);
    m_records.grid()->refreshPrintMarks();
    m_designer.fillFromRecord();
}

void WaybillPrinting::preview()
{
    // A preview needs an open template and saved edits, as a batch print does.
    if (!templateOpen() || !recordsSaved())
        return;
    templates::FilledWaybill waybill = m_designer.waybill();
    // The preview's 打印 prints to the printer or PDF file chosen there, as 打印当前快递单 does.
    preview::PreviewPrinting printing{m_destinations.choices(), m_destinations.defaultChoice(),
                                      PrintDestination::pdfChoice,
                                      [this](const QString &choice) -> std::shared_ptr<PrintTarget> {
                                          // The unique_ptr from the opener converts to the
                                          // shared_ptr the preview takes; its print goes through
                                          // printCurrentTo with the preview's choice and offsets.
                                          return m_destinations.open(choice);
                                      },
                                      [this](const QString &choice, const QString &left, const QString &top) {
                                          printCurrentTo(choice, left, top);
                                      }};
    // The paper window edits the open template's record and offers printers as printerChoice does.
    const auto paperWindow = [this] {
        PaperWindow window(m_module, &m_designer.document().record(), printerChoice(), m_window);
        window.exec();
    };
    // Runs modally; nullopt leaves the designer's offsets untouched.
    const std::optional<preview::PreviewOffsets> offsets =
        preview::openPreview(m_module, m_records.browser(), m_designer.document(), waybill,
                             m_designer.leftOffsetText(), m_designer.topOffsetText(), m_window, printing, paperWindow);
    // The preview's own buttons print.
    m_records.grid()->refreshPrintMarks();
    // Offsets kept in the preview become the designer's; after a print from the preview the
    // browser stops fetching further records.
    if (offsets) {
        m_designer.setOffsetTexts(offsets->zuoBianJu, offsets->shangBianJu);
        if (offsets->printClicked)
            m_records.browser().stopFetching();
    }
    m_designer.fillFromRecord();
}

} // namespace jianjie::printing::ui
