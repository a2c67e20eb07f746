#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jianjie::printing {
class PrintTarget;
}

namespace jianjie::templates {

class FieldSource;
class FilledWaybill;
class RecordSource;
class TemplateDocument;

// What one run prints: the rows of the record source in order, the copies of each (each copy a
// form on its own page), and whether every copy is a print job of its own.
struct PrintPlan
{
    QList<int> rows;
    int copies = 1;
    bool jobPerCopy = false;
    QString title;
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
    // Rows of which at least one copy printed, in the order they printed.
    QList<PrintedRecord> printed;
    // Rows of the plan of which no copy printed, in plan order.
    QList<int> notPrinted;
    // The target's reason when the run failed.
    QString error;
    // Gathered from the fills, each once.
    QStringList missingFields;
    QStringList problems;

    QList<int> printedRows() const;
};

// Prints records onto a print target, one form per page: for each row of a plan it makes the
// row current, fills the template and draws it with the units of the target's resolution. Asks
// whether to stop before each form; a target that fails ends the run, and the report tells which
// rows printed. The target's paper is set up before. UI thread only.
class PrintRun
{
public:
    struct Progress
    {
        // After each form drawn, with the number drawn so far in this run.
        std::function<void(int forms)> formDrawn;
        // Asked before each form; true stops the run there.
        std::function<bool()> cancelRequested;
    };

    PrintRun(const TemplateDocument &document, FilledWaybill &waybill, RecordSource &records, const FieldSource *sender,
             printing::PrintTarget &target);

    // The time 年 月 日 时 分 show; the clock's time at each fill when not set.
    void setNow(const QDateTime &now);

    PrintReport run(const PrintPlan &plan, const Progress &progress = {});

private:
    const TemplateDocument &m_document;
    FilledWaybill &m_waybill;
    RecordSource &m_records;
    const FieldSource *m_sender;
    printing::PrintTarget &m_target;
    QDateTime m_now;
};

} // namespace jianjie::templates
