#pragma once

#include "PrintCalibration.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace jianjie::printing {
class PrintTarget;
}

namespace jianjie::templates {

class FieldSource;
class FilledWaybill;
class RecordSource;
class TemplateDocument;

// Forms side by side on one page, as labels on a sheet: the top-left corner of each cell in
// millimetres, in the order the cells fill. Each form is drawn as a label cell is, at
// LabelGrid::LabelScale, and its 标签序号 prints "01".
struct SheetLayout
{
    QList<QPointF> cellsMm;
};

// What one run prints: the rows of the record source in order, the copies of each (each copy a
// form on its own page, or a cell of the sheet), and whether every copy is a print job of its
// own.
struct PrintPlan
{
    QList<int> rows;
    int copies = 1;
    bool jobPerCopy = false;
    QString title;
    // None: one form per page.
    std::optional<SheetLayout> sheet = std::nullopt;
};

struct PrintedRecord
{
    int row = 0;
    int copies = 0;
    bool operator==(const PrintedRecord &) const = default;
};

// How a run went. Only pages of documents that the target finished count as printed.
struct PrintReport
{
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    // Forms printed, each copy counted: what the statistics add.
    int forms = 0;
    // Pages printed: sheets when forms lie side by side.
    int pages = 0;
    // Rows of which at least one copy printed, in the order they printed.
    QList<PrintedRecord> printed;
    // Rows of the plan of which no copy printed, in plan order.
    QList<int> notPrinted;
    // The ID field of each row that was filled, read while it was current: what the print
    // journal keeps of a record.
    QHash<int, QVariant> ids;
    // The target's reason when the run failed.
    QString error;
    // What the fills could not put on the forms, each once: fields the record or the sender
    // lacks, pictures that could not be read, amounts too large for their boxes.
    QStringList missingRecordFields;
    QStringList missingSenderFields;
    QStringList problems;

    QList<int> printedRows() const;
    // Something of the template did not print on some form.
    bool hasUnprinted() const;
};

// Prints records onto a print target, one form per page or many to a sheet: for each row of a
// plan it makes the row current, fills the template and draws it with the units of the target's
// resolution. Asks whether to stop before each form; a target that fails ends the run, and the
// report tells which rows printed. The target's paper is set up before. UI thread only.
class PrintRun
{
public:
    struct Progress
    {
        // After each form drawn, with the number drawn so far in this run.
        std::function<void(int forms)> formDrawn;
        // Asked before each form; true stops the run there.
        std::function<bool()> cancelRequested;
        // After each record the check before the run filled, with the number checked so far.
        std::function<void(int records)> recordChecked;
    };

    PrintRun(const TemplateDocument &document, FilledWaybill &waybill, RecordSource &records, const FieldSource *sender,
             printing::PrintTarget &target);

    // The time 年 月 日 时 分 show; the clock's time at each fill when not set.
    void setNow(const QDateTime &now);

    // How the target's printer misplaces forms; none when not set.
    void setCalibration(const PrintCalibration &calibration);

    PrintReport run(const PrintPlan &plan, const Progress &progress = {});

private:
    const TemplateDocument &m_document;
    FilledWaybill &m_waybill;
    RecordSource &m_records;
    const FieldSource *m_sender;
    printing::PrintTarget &m_target;
    QDateTime m_now;
    PrintCalibration m_calibration;
};

} // namespace jianjie::templates
