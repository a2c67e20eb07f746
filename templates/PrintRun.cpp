/*
 * Runs one print plan: for each planned row it makes the row current, fills the waybill and draws
 * each copy, either as a whole page or into the next cell of a sheet. It opens documents and pages
 * on the target as they are needed. Forms drawn since a document began are held in pending lists
 * and counts. They move into the report only when the target ends that document successfully, so a
 * failed end discards them. At the end, notPrinted is worked out from the plan rows and the rows
 * that were actually committed.
 */
#include "PrintRun.h"

#include "FieldSource.h"
#include "FilledWaybill.h"
#include "LabelGrid.h"
#include "PrintUnits.h"
#include "TemplateDocument.h"
#include "WaybillFiller.h"
#include "WaybillPainter.h"

#include "PrintTarget.h"

namespace jianjie::templates {

namespace {

// Appends each item that the list does not hold yet and keeps the order in which items were first
// seen, so the fill reports of many rows merge into one list without duplicates.
void addOnce(QStringList &list, const QStringList &items)
{
    for (const QString &item : items) {
        if (!list.contains(item))
            list.append(item);
    }
}

// Adds to the existing entry for the row, or appends a new one, so each row has a single entry
// placed where it first printed.
void addCopies(QList<PrintedRecord> &records, int row, int copies)
{
    for (PrintedRecord &record : records) {
        if (record.row == row) {
            record.copies += copies;
            return;
        }
    }
    records.append({row, copies});
}

} // namespace

QList<int> PrintReport::printedRows() const
{
    QList<int> rows;
    for (const PrintedRecord &record : printed)
        rows.append(record.row);
    return rows;
}

bool PrintReport::hasUnprinted() const
{
    return !missingRecordFields.isEmpty() || !missingSenderFields.isEmpty() || !problems.isEmpty();
}

PrintRun::PrintRun(const TemplateDocument &document, FilledWaybill &waybill, RecordSource &records,
                   const FieldSource *sender, printing::PrintTarget &target)
    : m_document(document)
    , m_waybill(waybill)
    , m_records(records)
    , m_sender(sender)
    , m_target(target)
{
}

void PrintRun::setNow(const QDateTime &now)
{
    m_now = now;
}

void PrintRun::setCalibration(const PrintCalibration &calibration)
{
    m_calibration = calibration;
}

PrintReport PrintRun::run(const PrintPlan &plan, const Progress &progress)
{
    PrintReport report;
    const TemplateRecord &record = m_document.record();
    // A missing sheet and a sheet with no cells both mean one form per page.
    const QList<QPointF> cells = plan.sheet ? plan.sheet->cellsMm : QList<QPointF>();
    const bool onSheet = !cells.isEmpty();
    // Sheet labels are drawn at LabelGrid::LabelScale instead of the waybill's own scale.
    // Calibration is applied after the printer factors are set, so it divides those factors.
    const PrintUnits units = PrintUnits::forPrinter(onSheet ? LabelGrid::LabelScale : m_waybill.scale,
                                                    m_target.resolution(), record.zuoBianJu(), record.shangBianJu())
                                 .calibrated(m_calibration);
    const qsizetype perPage = onSheet ? cells.size() : 1;
    // A copy count of zero or less still prints one copy of each row.
    const int copies = qMax(plan.copies, 1);

    // Forms and pages of the open document: printed only once it ends well.
    QList<PrintedRecord> pending;
    int pendingForms = 0;
    int pendingPages = 0;
    bool documentOpen = false;
    qsizetype onPage = 0;
    int drawn = 0;

    // Ends the open document. Only when the target reports success are the pending rows and counts
    // added to the report; on failure they are dropped and the run is marked Failed. Returns
    // whether the end succeeded.
    const auto endDocument = [&] {
        documentOpen = false;
        if (!m_target.endDocument()) {
            report.status = PrintReport::Status::Failed;
            report.error = m_target.errorString();
            pending.clear();
            pendingForms = 0;
            pendingPages = 0;
            return false;
        }
        for (const PrintedRecord &done : std::as_const(pending))
            addCopies(report.printed, done.row, done.copies);
        report.forms += pendingForms;
        report.pages += pendingPages;
        pending.clear();
        pendingForms = 0;
        pendingPages = 0;
        return true;
    };

    bool stopped = false;
    for (const int row : plan.rows) {
        if (stopped)
            break;
        // A row the source cannot move to is skipped without a fill and later lands in notPrinted.
        if (!m_records.moveTo(row))
            continue;
        // The ID is read while this row is current and keyed by the row, so later rows do not
        // overwrite it.
        report.ids.insert(row, m_records.value(QStringLiteral("ID")));
        const WaybillFiller::Report fill = WaybillFiller::fill(
            m_waybill, m_document, m_records, m_sender, m_now.isValid() ? m_now : QDateTime::currentDateTime());
        addOnce(report.missingRecordFields, fill.missingRecordFields);
        addOnce(report.missingSenderFields, fill.missingSenderFields);
        addOnce(report.problems, fill.problems);

        for (int copy = 0; copy < copies; ++copy) {
            // Checked before every copy, not only every row, so a cancel can stop partway through
            // a row's copies. The copies already drawn stay pending and the final endDocument
            // commits them.
            if (progress.cancelRequested && progress.cancelRequested()) {
                report.status = PrintReport::Status::Cancelled;
                stopped = true;
                break;
            }
            // A new page is needed when no document is open or every cell of the page is used;
            // with perPage 1 that is every copy. Example: with 4 cells, the 5th form triggers
            // newPage.
            if (!documentOpen || onPage == perPage) {
                const bool started = documentOpen ? m_target.newPage() : m_target.beginDocument(plan.title);
                if (!started) {
                    report.status = PrintReport::Status::Failed;
                    report.error = m_target.errorString();
                    // After a failed begin or newPage, documentOpen follows whether the target is
                    // still active, so the final step ends the document only if there is one to
                    // end.
                    documentOpen = m_target.isActive();
                    stopped = true;
                    break;
                }
                documentOpen = true;
                onPage = 0;
                ++pendingPages;
            }
            if (onSheet)
                WaybillPainter::paintLabel(m_target.painter(), m_waybill, units.withOrigin(cells.at(onPage)), 1);
            else
                WaybillPainter::paint(m_target.painter(), m_waybill, units, WaybillPainter::Mode::Print);
            ++onPage;
            addCopies(pending, row, 1);
            ++pendingForms;
            ++drawn;
            if (progress.formDrawn)
                progress.formDrawn(drawn);
            // A file holds every copy: a document per copy would write each over the last.
            if (plan.jobPerCopy && !m_target.isFile() && !endDocument()) {
                stopped = true;
                break;
            }
        }
    }
    // After a failed page the pages before it are still worth keeping.
    if (documentOpen)
        endDocument();

    const QList<int> printedRows = report.printedRows();
    // Lists each plan row that has no committed copy, once and in plan order, including rows that
    // were skipped, cancelled or lost with a failed document.
    for (const int row : plan.rows) {
        if (!printedRows.contains(row) && !report.notPrinted.contains(row))
            report.notPrinted.append(row);
    }
    return report;
}

} // namespace jianjie::templates
