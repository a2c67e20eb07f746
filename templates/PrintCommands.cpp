/*
 * Carries out three print commands (current record, batch and journal reprint) as a row of checks,
 * any of which ends the command early: the print right, parsing the offsets into the template
 * record, whether a label fits its sheet, the optional problem review, the reprint confirmation
 * and the printer or paper set-up; reprint skips the review. A PrintRun then draws the rows, with
 * the sender taken from me and the calibration stored for the target and template name. The run
 * goes to the journal, and failures or unprinted parts go to the message window. KeptPosition
 * wraps each pass over khzl so the user's row is current again afterwards.
 */
#include "PrintCommands.h"

#include "DatasetRecords.h"
#include "DesignerScale.h"
#include "FilledWaybill.h"
#include "PaperSizes.h"
#include "PrintCalibration.h"
#include "PrintCounters.h"
#include "PrintMessages.h"
#include "PrintRange.h"
#include "TemplateDocument.h"
#include "TemplateMessages.h"
#include "WaybillFiller.h"

#include "JournalMessages.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "DataModule.h"

#include <algorithm>

namespace jianjie::templates {

namespace {

// While a run moves through khzl the browser is not told; afterwards the row the user was on
// is current again.
class KeptPosition
{
public:
    // The row is read before AfterScroll is suspended, so the kept row is the one the user saw;
    // the suspension lasts as long as this object.
    explicit KeptPosition(data::ClientDataset &dataset)
        : m_dataset(dataset)
        , m_row(dataset.currentRow())
        , m_quiet(dataset.suspend(data::ClientDataset::Event::AfterScroll))
    {
    }
    KeptPosition(const KeptPosition &) = delete;
    KeptPosition &operator=(const KeptPosition &) = delete;
    // The move back runs in the destructor body, before m_quiet is destroyed, so it also happens
    // while AfterScroll is suspended.
    ~KeptPosition()
    {
        // No move when there was no current row (-1), when the dataset was closed, or when it now
        // has too few records; a DatasetException is swallowed because a throwing destructor would
        // end the program.
        if (m_row >= 0 && m_dataset.isOpen() && m_row < m_dataset.recordCount()) {
            try {
                m_dataset.moveTo(m_row);
            } catch (const data::DatasetException &) {
            }
        }
    }

private:
    data::ClientDataset &m_dataset;
    int m_row;
    data::ClientDataset::Suspension m_quiet;
};

// Rows 0 to count-1 in order; empty when count is 0 or less.
QList<int> allRows(int count)
{
    QList<int> rows;
    for (int row = 0; row < count; ++row)
        rows.append(row);
    return rows;
}

} // namespace

PrintCommands::PrintCommands(data::DataModule &module, TemplateDocument &document, FilledWaybill &waybill)
    : m_module(module)
    , m_document(document)
    , m_waybill(waybill)
    , m_journal(module)
{
}

void PrintCommands::setNow(const QDateTime &now)
{
    m_now = now;
}

void PrintCommands::setProblemReview(ProblemReview review)
{
    m_review = std::move(review);
}

// Without a review the rows stay as given and the result is true, even for an empty list; callers
// rule out empty lists themselves.
bool PrintCommands::reviewed(QList<int> &rows, const PrintRun::Progress &progress, PrintReport &report)
{
    if (!m_review)
        return true;
    bool cancelled = false;
    QList<PrintProblem> problems;
    {
        // The check runs in its own scope, so khzl is back on the user's row before the review is
        // shown.
        KeptPosition kept(*m_module.khzl);
        DatasetRecords records(*m_module.khzl);
        DatasetRecords sender(*m_module.me);
        PrintCheck check(m_document, m_waybill, records, &sender);
        if (m_now.isValid())
            check.setNow(m_now);
        problems = check.run(rows, progress.cancelRequested, &cancelled, progress.recordChecked);
    }
    // A cancelled check never reaches the review, and an empty problem list prints every row
    // without asking.
    if (!cancelled && !problems.isEmpty()) {
        switch (m_review(problems)) {
        case ProblemChoice::PrintAnyway:
            break;
        case ProblemChoice::Skip:
            // Only rows with a problem of their own are removed; template problems (row -1) remove
            // nothing. If every row is skipped, the result is false and the report status is left
            // unchanged.
            for (const int row : PrintCheck::rowsWithProblems(problems))
                rows.removeAll(row);
            break;
        // Fix stops the command like a cancel, so the clerk can correct the records; every row is
        // then reported as not printed.
        case ProblemChoice::Fix:
            cancelled = true;
            break;
        }
    }
    if (cancelled) {
        report.status = PrintReport::Status::Cancelled;
        report.notPrinted = rows;
    }
    return !cancelled && !rows.isEmpty();
}

// Collects the ID of each row. A row out of range, a null ID, or a table without an ID column adds
// nothing, and the journal is still asked about the IDs that remain.
bool PrintCommands::reprintConfirmed(const QList<int> &rows, PrintReport &report)
{
    const data::ClientDataset &khzl = *m_module.khzl;
    const int idColumn = khzl.fieldIndex(QStringLiteral("ID"));
    QList<qint64> ids;
    for (const int row : rows) {
        if (idColumn >= 0 && row >= 0 && row < khzl.recordCount() && !khzl.value(row, idColumn).isNull())
            ids.append(khzl.value(row, idColumn).toLongLong());
    }
    // On refusal, every row is reported as not printed and the status is Cancelled.
    if (m_journal.confirmReprint(m_module.session().CurrentTable, ids))
        return true;
    report.status = PrintReport::Status::Cancelled;
    report.notPrinted = rows;
    return false;
}

void PrintCommands::recordRun(const printing::PrintTarget &target, const PrintReport &report, const QString &table)
{
    m_journal.recordAndReport(table, m_document.name(), journalPrinter(target), journalForms(report));
}

// A printed row with no entry in report.ids yields a default QVariant, which is null, so that row
// is left out of the journal.
QList<journal::JournalForm> PrintCommands::journalForms(const PrintReport &report)
{
    QList<journal::JournalForm> forms;
    for (const PrintedRecord &printed : report.printed) {
        const QVariant id = report.ids.value(printed.row);
        if (!id.isNull())
            forms.append({id.toLongLong(), printed.copies});
    }
    return forms;
}

QString PrintCommands::journalPrinter(const printing::PrintTarget &target)
{
    return target.isFile() ? journal::JournalMessages::pdfPrinter : target.printerName();
}

// If shownPaper gives 230 for ChangDu and 110 for GaoDu, Vertical feed returns Landscape with 110
// then 230, and any other feed returns Portrait with 230 then 110.
printing::PaperSetup PrintCommands::paperFor(const TemplateRecord &record)
{
    const int length = DesignerScale::shownPaper(record.changDu());
    const int height = DesignerScale::shownPaper(record.gaoDu());
    if (record.jinZhiFangXiang() == TemplateRecord::FeedDirection::Vertical)
        return {QPageLayout::Landscape, height, length};
    return {QPageLayout::Portrait, length, height};
}

bool PrintCommands::autoPrinterPreset()
{
    // Only a value that trims to exactly "1" counts; a missing file or any other text gives false.
    const std::optional<QString> line = settings::ListFile::readValue(settings::ProgramDir::path(QStringLiteral("zdse.cfg")));
    return line && line->trimmed() == u"1";
}

// *fits is false only for a label template whose grid is invalid, and callers stop on that.
// nullopt with *fits true means the template prints form by form.
std::optional<LabelGrid> PrintCommands::labelGrid(bool *fits) const
{
    *fits = true;
    if (!DesignerScale::isLabelName(m_document.name()))
        return std::nullopt;
    const TemplateRecord &record = m_document.record();
    const LabelGrid grid(QSize(record.changDu(), record.gaoDu()), PaperSizes::defaultSize(),
                         record.jinZhiFangXiang());
    if (!grid.isValid()) {
        *fits = false;
        m_module.showMessage(grid.error() == LabelGrid::Error::LabelTooBig ? PrintMessages::labelTooBig
                                                                            : PrintMessages::badLabelSize);
        return std::nullopt;
    }
    return grid;
}

bool PrintCommands::prepareTarget(printing::PrintTarget &target, const std::optional<LabelGrid> &sheets)
{
    // Automatic printer set-up and PDF files skip the dialog. The paper comes from the label sheet
    // when there is one, else from the form; if the target refuses it, printerNotSet is shown.
    if (m_document.record().autoPrinter() || target.isFile()) {
        if (!target.setUpPaper(sheets ? sheets->paperSetup() : paperFor(m_document.record()))) {
            m_module.showMessage(PrintMessages::printerNotSet);
            return false;
        }
        return true;
    }
    // Otherwise the user picks the settings. Cancelled ends the command without a message; only
    // Refused shows printerNotSet.
    switch (target.chooseSettings()) {
    case printing::PrintTarget::Setup::Chosen:
        return true;
    case printing::PrintTarget::Setup::Cancelled:
        return false;
    case printing::PrintTarget::Setup::Refused:
        break;
    }
    m_module.showMessage(PrintMessages::printerNotSet);
    return false;
}

void PrintCommands::planSheets(PrintPlan &plan, const std::optional<LabelGrid> &sheets) const
{
    if (!sheets)
        return;
    plan.sheet = SheetLayout{sheets->cellOriginsMm()};
    // Labels go onto the sheets of one job, copies side by side.
    plan.jobPerCopy = false;
}

PrintReport PrintCommands::run(printing::PrintTarget &target, PrintPlan plan, const PrintRun::Progress &progress)
{
    DatasetRecords records(*m_module.khzl);
    return run(target, std::move(plan), progress, records);
}

PrintReport PrintCommands::run(printing::PrintTarget &target, PrintPlan plan, const PrintRun::Progress &progress,
                               RecordSource &records)
{
    // The title and sender are set on every run. The time is overridden only when setNow got a
    // valid time.
    plan.title = m_document.name();
    DatasetRecords sender(*m_module.me);
    PrintRun run(m_document, m_waybill, records, &sender, target);
    if (m_now.isValid())
        run.setNow(m_now);
    run.setCalibration(CalibrationStore::forTarget(target, m_document.name()));
    return run.run(plan, progress);
}

PrintReport PrintCommands::printCurrent(printing::PrintTarget &target, const QString &zuoBianJu,
                                        const QString &shangBianJu)
{
    PrintReport report;
    if (!mayPrintCurrent())
        return report;
    // The parsed offsets stay in the template record even when a later step stops the command.
    if (!setOffsets(zuoBianJu, shangBianJu, TemplateMessages::offsetsNotNumbers))
        return report;
    data::ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen() || khzl.currentRow() < 0)
        return report;
    bool fits = true;
    const std::optional<LabelGrid> sheets = labelGrid(&fits);
    if (!fits)
        return report;

    // The clerk hears what will be missing before the form goes to the printer; a review lists
    // it among the rest.
    if (!m_review) {
        // A copy of the waybill is filled for the warning, so m_waybill itself is not changed by
        // this trial.
        FilledWaybill trial = m_waybill;
        DatasetRecords record(khzl);
        DatasetRecords sender(*m_module.me);
        const WaybillFiller::Report fill = WaybillFiller::fill(
            trial, m_document, record, &sender, m_now.isValid() ? m_now : QDateTime::currentDateTime());
        PrintReport expected;
        expected.missingRecordFields = fill.missingRecordFields;
        expected.missingSenderFields = fill.missingSenderFields;
        expected.problems = fill.problems;
        if (expected.hasUnprinted())
            m_module.showMessage(PrintMessages::willNotPrint(expected));
    }
    // The plan holds only the current row, printed once.
    PrintPlan plan{{khzl.currentRow()}, 1, false, {}, std::nullopt};
    // The review gets no progress callbacks here; either refusal leaves the status Cancelled.
    if (!reviewed(plan.rows, {}, report) || !reprintConfirmed(plan.rows, report))
        return report;

    if (!prepareTarget(target, sheets))
        return report;
    // Taken after the set-up, so only the run's own moves through khzl are kept from the browser.
    KeptPosition kept(khzl);
    planSheets(plan, sheets);
    report = run(target, plan, {});
    // The journal is written even after a failure; journalForms keeps only the records that
    // printed.
    recordRun(target, report, m_module.session().CurrentTable);
    if (report.status == PrintReport::Status::Failed)
        m_module.showMessage(PrintMessages::failed(report, 1));
    return report;
}

bool PrintCommands::setOffsets(const QString &zuoBianJu, const QString &shangBianJu, const QString &message)
{
    const std::optional<qint32> left = TemplateDocument::parseOffset(zuoBianJu);
    const std::optional<qint32> top = TemplateDocument::parseOffset(shangBianJu);
    if (!left || !top) {
        m_module.showMessage(message);
        return false;
    }
    m_document.record().setZuoBianJu(*left);
    m_document.record().setShangBianJu(*top);
    return true;
}

bool PrintCommands::mayPrintCurrent()
{
    if (m_module.right(QStringLiteral("打印信封")))
        return true;
    m_module.showMessage(PrintMessages::noPrintRight);
    return false;
}

bool PrintCommands::mayPrintBatch()
{
    if (m_module.right(QStringLiteral("打印信封")))
        return true;
    m_module.showMessage(PrintMessages::noBatchRight);
    return false;
}

PrintReport PrintCommands::printBatch(printing::PrintTarget &target, const Batch &batch, PrintCounters &counters,
                                      const PrintRun::Progress &progress)
{
    PrintReport report;
    if (!mayPrintBatch())
        return report;
    if (!setOffsets(batch.horizontal, batch.vertical, PrintMessages::correctionNotNumbers))
        return report;

    data::ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return report;
    // In Range scope the browser shows the page of `from`, so row 0 is that page's first record.
    // If pageOf gives 3 for from 120 with page size 50, firstNumber is (3-1)*50+1 = 101.
    const int pageSize = m_module.session().PageSize;
    const int firstNumber = int(batch.scope == Scope::Range
                                    ? (PrintRange::pageOf(batch.from, pageSize) - 1) * pageSize + 1
                                    : batch.firstNumber);
    bool fits = true;
    const std::optional<LabelGrid> sheets = labelGrid(&fits);
    if (!fits)
        return report;
    PrintPlan plan;
    // Copies are held to 1 through 10000; 0 becomes 1.
    plan.copies = std::clamp(batch.copies, 1, MaxCopies);
    try {
        switch (batch.scope) {
        // With no current row the plan stays empty and the command ends at the check below without
        // a message.
        case Scope::Current:
            if (khzl.currentRow() >= 0)
                plan.rows = {khzl.currentRow()};
            plan.jobPerCopy = true;
            break;
        case Scope::All:
            // All records are fetched before counting, so the rows cover the whole table and not
            // only what is loaded.
            khzl.fetchAll();
            plan.rows = allRows(khzl.recordCount());
            break;
        case Scope::Selected:
            // Selected rows are taken as given, in the grid's selection order.
            plan.rows = batch.selectedRows;
            break;
        case Scope::Range:
            khzl.fetchAll();
            plan.rows = PrintRange::rows(batch.from, batch.to, pageSize, khzl.recordCount());
            break;
        }
    } catch (const std::exception &e) {
        report.status = PrintReport::Status::Failed;
        report.error = QString::fromUtf8(e.what());
        m_module.showMessage(PrintMessages::failed(report, firstNumber));
        return report;
    }
    planSheets(plan, sheets);
    // An empty plan returns the blank report without any message; the other checks show their own
    // messages or set Cancelled.
    if (plan.rows.isEmpty() || !reviewed(plan.rows, progress, report) || !reprintConfirmed(plan.rows, report)
        || !prepareTarget(target, sheets))
        return report;

    KeptPosition kept(khzl);
    report = run(target, plan, progress);
    recordRun(target, report, m_module.session().CurrentTable);
    // Only the forms the report counts are added; saving the counters is left to the caller.
    counters.add(report.forms);
    if (report.status == PrintReport::Status::Failed) {
        QString text = PrintMessages::failed(report, firstNumber);
        // On failure, the unprinted parts follow the failure text on a new line.
        if (report.hasUnprinted())
            text += u'\r' + PrintMessages::didNotPrint(report);
        m_module.showMessage(text);
    } else if (report.hasUnprinted()) {
        m_module.showMessage(PrintMessages::didNotPrint(report));
    }
    return report;
}

PrintReport PrintCommands::reprint(printing::PrintTarget &target, const QString &zuoBianJu,
                                   const QString &shangBianJu, const QString &table,
                                   const QList<journal::JournalForm> &forms)
{
    PrintReport report;
    // Reprint needs the batch right and uses the batch's correction message for bad offsets.
    if (!mayPrintBatch() || !setOffsets(zuoBianJu, shangBianJu, PrintMessages::correctionNotNumbers))
        return report;
    bool fits = true;
    const std::optional<LabelGrid> sheets = labelGrid(&fits);
    if (!fits)
        return report;
    QList<qint64> ids;
    for (const journal::JournalForm &form : forms)
        ids.append(form.recordId);
    std::unique_ptr<data::ClientDataset> stored;
    try {
        stored = m_journal.recordsOf(table, ids);
    } catch (const std::exception &e) {
        m_module.showMessage(journal::JournalMessages::notRead(QString::fromUtf8(e.what())));
        return report;
    }
    // Maps each stored ID to its row; for a duplicate ID, insert keeps the later row.
    const int idColumn = stored->fieldIndex(QStringLiteral("ID"));
    QHash<qint64, int> rowOf;
    for (int row = 0; row < stored->recordCount(); ++row)
        rowOf.insert(stored->value(row, idColumn).toLongLong(), row);
    // A record printed twice over with one copy each prints as it did: once per copy.
    PrintPlan plan;
    QList<qint64> present;
    // A form whose record is gone is dropped, and copies below 1 count as one. With forms {A,2}
    // and {B,0}, both present, the rows are A, A, B.
    for (const journal::JournalForm &form : forms) {
        if (!rowOf.contains(form.recordId))
            continue;
        present.append(form.recordId);
        for (int copy = 0; copy < std::max(form.copies, 1); ++copy)
            plan.rows.append(rowOf.value(form.recordId));
    }
    if (plan.rows.isEmpty()) {
        m_module.showMessage(journal::JournalMessages::recordsGone);
        return report;
    }
    // Only the IDs still present are confirmed. On refusal the status is Cancelled, and notPrinted
    // stays empty.
    if (!m_journal.confirmReprint(table, present)) {
        report.status = PrintReport::Status::Cancelled;
        return report;
    }
    if (!prepareTarget(target, sheets))
        return report;
    planSheets(plan, sheets);
    // The rows come from the stored records, not from khzl, so no position has to be kept.
    DatasetRecords records(*stored);
    report = run(target, plan, {}, records);
    // The run is journaled under the table given, not the session's current table.
    recordRun(target, report, table);
    if (report.status == PrintReport::Status::Failed)
        m_module.showMessage(PrintMessages::failed(report, 1));
    else if (report.hasUnprinted())
        m_module.showMessage(PrintMessages::didNotPrint(report));
    return report;
}

} // namespace jianjie::templates
