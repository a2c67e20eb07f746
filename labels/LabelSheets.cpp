#include "LabelSheets.h"

#include "FieldSource.h"
#include "FilledWaybill.h"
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

int LabelSheets::drawSheet(QPainter &painter, const PrintUnits &units, qint64 sheet, Counter counter)
{
    const int labels = m_grid.labelsOn(sheet, m_total);
    const qint64 first = m_grid.firstRecord(sheet);
    for (int cell = 0; cell < labels; ++cell) {
        if (!m_records.moveTo(int(first + cell)))
            return cell;
        templates::WaybillFiller::fill(m_waybill, m_document, m_records, m_sender,
                                       m_now.isValid() ? m_now : QDateTime::currentDateTime());
        templates::WaybillPainter::paintLabel(painter, m_waybill, units.withOrigin(m_grid.cellOriginMm(cell)),
                                              counter == Counter::OverSheet ? cell + 1 : 1);
    }
    return labels;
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
    first = std::max<qint64>(first, 1);
    last = std::min(last, sheetCount());
    if (first > last)
        return report;
    const templates::TemplateRecord &record = m_document.record();
    const PrintUnits units
        = PrintUnits::forPrinter(LabelScale, target.resolution(), record.zuoBianJu(), record.shangBianJu());
    int labels = 0;
    int sheets = 0;
    for (qint64 sheet = first; sheet <= last; ++sheet) {
        // Records that are gone by now would only give empty pages.
        if (!m_records.moveTo(int(m_grid.firstRecord(sheet))))
            break;
        const bool started = sheets == 0 ? target.beginDocument(title) : target.newPage();
        if (!started) {
            report.status = Report::Status::Failed;
            report.error = target.errorString();
            if (target.isActive())
                target.endDocument();
            return report;
        }
        labels += drawSheet(target.painter(), units, sheet, Counter::PerRecord);
        ++sheets;
    }
    if (sheets == 0)
        return report;
    if (!target.endDocument()) {
        report.status = Report::Status::Failed;
        report.error = target.errorString();
        return report;
    }
    report.status = Report::Status::Done;
    report.sheets = sheets;
    report.labels = labels;
    return report;
}

} // namespace jianjie::labels
