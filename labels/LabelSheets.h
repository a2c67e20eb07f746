#pragma once

#include "LabelGrid.h"
#include "PrintRun.h"

#include <QDateTime>
#include <QString>

class QPainter;

namespace jianjie::printing {
class PrintTarget;
}
namespace jianjie::templates {
class FieldSource;
class FilledWaybill;
class PrintUnits;
class RecordSource;
class TemplateDocument;
}

namespace jianjie::labels {

using LabelGrid = templates::LabelGrid;

// The label sheets of the open label template: records numbered from 0 over the whole scope,
// one label each, laid out by the grid. Draws a sheet on the preview or prints sheets onto a
// print target, filling the template from each record just before its label is drawn. Labels
// are drawn at the label scale 3.78 pixels per millimetre, moved by their cell and by the
// template's whole-print offsets. The records stand where they stood once a sheet is drawn or
// printed. UI thread only.
class LabelSheets
{
public:
    static constexpr double LabelScale = LabelGrid::LabelScale;

    // How the label counter of the 标签序号 item runs.
    enum class Counter {
        PerRecord,  // restarts with every record: each label prints 01
        OverSheet,  // counts the labels of the sheet: 01, 02, …
    };

    struct Report
    {
        enum class Status { Done, Nothing, Failed };
        Status status = Status::Nothing;
        int sheets = 0;
        int labels = 0;
        QString error;
        // The run itself: which records printed and what of the labels did not.
        templates::PrintReport run;
    };

    LabelSheets(const templates::TemplateDocument &document, templates::FilledWaybill &waybill,
                templates::RecordSource &records, qint64 total, const templates::FieldSource *sender,
                const LabelGrid &grid);

    // The time 年 月 日 时 分 show; the clock's at each fill when not set.
    void setNow(const QDateTime &now);

    const LabelGrid &grid() const { return m_grid; }
    // Another paper was chosen.
    void setGrid(const LabelGrid &grid) { m_grid = grid; }
    qint64 total() const { return m_total; }
    qint64 sheetCount() const { return m_grid.sheetCount(m_total); }

    // Draws sheet `sheet` (from 1) with `units` as the sheet's own units; returns the labels
    // drawn. Stops early when a record cannot be reached.
    int drawSheet(QPainter &painter, const templates::PrintUnits &units, qint64 sheet, Counter counter);
    // The preview: `zoom` pixels per millimetre, the counter running over the sheet.
    int previewSheet(QPainter &painter, double zoom, qint64 sheet);
    // Sheets first..last in one document, a page each; nothing when the range holds no sheet.
    Report print(printing::PrintTarget &target, qint64 first, qint64 last, const QString &title);
    // The ID fields of the records on sheets first..last, for the print journal.
    QList<qint64> recordIds(qint64 first, qint64 last);

private:
    // The records on sheets first..last, in the order their labels fill.
    QList<int> recordsOn(qint64 first, qint64 last) const;
    void returnTo(int record);

    const templates::TemplateDocument &m_document;
    templates::FilledWaybill &m_waybill;
    templates::RecordSource &m_records;
    qint64 m_total;
    const templates::FieldSource *m_sender;
    LabelGrid m_grid;
    QDateTime m_now;
};

} // namespace jianjie::labels
