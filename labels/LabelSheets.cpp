/*
 * Draws and prints label sheets. The grid gives the record numbers of each sheet. Each record is
 * reached through the record source, the waybill is filled from it and painted at its label's
 * cell. drawSheet serves the preview, and print hands PrintRun a plan of record numbers and cell
 * origins. Every path that moves the records first notes the current row and returns there
 * afterwards.
 */
#include "LabelSheets.h"

#include "FieldSource.h"
#include "FilledWaybill.h"
#include "PrintCalibration.h"
#include "PrintUnits.h"
#include "TemplateDocument.h"
#include "WaybillFiller.h"
#include "WaybillPainter.h"

#include "PrintTarget.h"

#include <algorithm>

namespace jianjie::labels {

using templates::PrintUnits;

LabelSheets::LabelSheets(const templates::TemplateDocument &document, templates::FilledWaybill &waybill,
                         templates::RecordSource &records, qint64 total, const templates::FieldSource *sender,
                         const LabelGrid &grid)
    : m_document(document)
    , m_waybill(waybill)
    , m_records(records)
    , m_total(std::max<qint64>(total, 0))
    , m_sender(sender)
    , m_grid(grid)
{
}

void LabelSheets::setNow(const QDateTime &now)
{
    m_now = now;
}

void LabelSheets::returnTo(int record)
{
    // Moves only when the row differs; a negative row, where the source stood on no record, leaves
    // it where drawing ended.
    if (record >= 0 && m_records.currentRow() != record)
        m_records.moveTo(record);
}

int LabelSheets::drawSheet(QPainter &painter, const PrintUnits &units, qint64 sheet, Counter counter)
{
    const int before = m_records.currentRow();
    const int labels = m_grid.labelsOn(sheet, m_total);
    const qint64 first = m_grid.firstRecord(sheet);
    int drawn = 0;
    for (; drawn < labels; ++drawn) {
        if (!m_records.moveTo(int(first + drawn)))
            break;
        templates::WaybillFiller::fill(m_waybill, m_document, m_records, m_sender,
                                       m_now.isValid() ? m_now : QDateTime::currentDateTime());
        // OverSheet numbers the cells from 1, so the third label drawn shows 3; PerRecord always
        // passes 1.
        templates::WaybillPainter::paintLabel(painter, m_waybill, units.withOrigin(m_grid.cellOriginMm(drawn)),
                                              counter == Counter::OverSheet ? drawn + 1 : 1);
    }
    returnTo(before);
    return drawn;
}

int LabelSheets::previewSheet(QPainter &painter, double zoom, qint64 sheet)
{
    const templates::TemplateRecord &record = m_document.record();
    return drawSheet(painter, PrintUnits::forPreview(LabelScale, zoom, record.zuoBianJu(), record.shangBianJu()),
                     sheet, Counter::OverSheet);
}

LabelSheets::Report LabelSheets::print(printing::PrintTarget &target, qint64 first, qint64 last, const QString &title)
{
    Report report;
    templates::PrintPlan plan;
    // An empty range returns the default report, status Nothing, without moving the records or
    // touching the target.
    plan.rows = recordsOn(first, last);
    if (plan.rows.isEmpty())
        return report;
    plan.title = title;
    plan.sheet = templates::SheetLayout{m_grid.cellOriginsMm()};

    const int before = m_records.currentRow();
    templates::PrintRun run(m_document, m_waybill, m_records, m_sender, target);
    if (m_now.isValid())
        run.setNow(m_now);
    // The calibration is looked up by target and template name.
    run.setCalibration(templates::CalibrationStore::forTarget(target, m_document.name()));
    report.run = run.run(plan);
    returnTo(before);

    report.sheets = report.run.pages;
    report.labels = report.run.forms;
    report.error = report.run.error;
    // Done needs at least one printed page; a run that neither failed nor printed a page stays
    // Nothing.
    if (report.run.status == templates::PrintReport::Status::Failed)
        report.status = Report::Status::Failed;
    else if (report.run.pages > 0)
        report.status = Report::Status::Done;
    return report;
}

QList<int> LabelSheets::recordsOn(qint64 first, qint64 last) const
{
    QList<int> records;
    // The range is clipped to 1..sheetCount: first 2, last 9 with 3 sheets walks sheets 2 and 3
    // only.
    for (qint64 sheet = std::max<qint64>(first, 1); sheet <= std::min(last, sheetCount()); ++sheet) {
        const qint64 firstRecord = m_grid.firstRecord(sheet);
        for (int cell = 0; cell < m_grid.labelsOn(sheet, m_total); ++cell)
            records.append(int(firstRecord + cell));
    }
    return records;
}

QList<qint64> LabelSheets::recordIds(qint64 first, qint64 last)
{
    const int before = m_records.currentRow();
    QList<qint64> ids;
    for (const int record : recordsOn(first, last)) {
        // Records that cannot be reached and records whose ID is null are skipped, so the list can
        // be shorter than the labels.
        if (!m_records.moveTo(record))
            continue;
        if (const QVariant id = m_records.value(QStringLiteral("ID")); !id.isNull())
            ids.append(id.toLongLong());
    }
    returnTo(before);
    return ids;
}

} // namespace jianjie::labels
