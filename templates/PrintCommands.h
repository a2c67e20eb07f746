#pragma once

#include "LabelGrid.h"
#include "PrintCheck.h"
#include "PrintRun.h"

#include "PrintJournal.h"
#include "PrintTarget.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::templates {

class FilledWaybill;
class PrintCounters;
class TemplateRecord;
class TemplateDocument;

// The print commands "打印当前快递单" and the batch dialog's "开始打印" without their windows:
// the right "打印信封", the offsets, the printer's calibration (none for a PDF), the paper set-up
// (or the printer set-up dialog; a PDF always gets the form's paper), the run over the chosen
// records of khzl with the current sender of me, and the statistics. A label template prints its records side by side on sheets of the default
// paper. What the user must be told, also what of the form does not print, goes to the data
// module's message window. UI thread only.
class PrintCommands
{
public:
    static constexpr int MaxCopies = 10000;

    enum class Scope { All, Current, Selected, Range };

    struct Batch
    {
        Scope scope = Scope::Current;
        // The dialog's "位置校正" fields, as typed.
        QString horizontal = QStringLiteral("0");
        QString vertical = QStringLiteral("0");
        int copies = 1;
        // Rows of khzl in the grid's selection order.
        QList<int> selectedRows;
        // Record numbers over the whole table; the browser already shows the page of `from`.
        qint64 from = 1;
        qint64 to = 1;
        // The record number of row 0 of the page shown, for the report.
        qint64 firstNumber = 1;
    };

    // Shown the problems of the records about to print; the clerk's choice decides the run.
    using ProblemReview = std::function<ProblemChoice(const QList<PrintProblem> &problems)>;

    PrintCommands(data::DataModule &module, TemplateDocument &document, FilledWaybill &waybill);

    // With a review, both print commands check their records before the first form and show
    // what they find; without one they print at once.
    void setProblemReview(ProblemReview review);

    // The time 年 月 日 时 分 print; the clock's when not set.
    void setNow(const QDateTime &now);

    // "打印当前快递单" before a printer or file is chosen: false, with "无权打印信封！", without the right.
    bool mayPrintCurrent();
    // "打印当前快递单" with the designer's "左边距" and "上边距" as typed.
    PrintReport printCurrent(printing::PrintTarget &target, const QString &zuoBianJu, const QString &shangBianJu);

    // "批量打印快递单" before its dialog opens: false, with "无权打印单据！", without the right.
    bool mayPrintBatch();
    // "开始打印": forms that printed are added to `counters`.
    PrintReport printBatch(printing::PrintTarget &target, const Batch &batch, PrintCounters &counters,
                           const PrintRun::Progress &progress = {});

    // "重新打印" of the print journal: the records of a past run that still exist, each with the
    // copies it had, from `table` onto the open template, after a batch's right, correction,
    // label-fit and reprint checks (the records were checked when the run first printed).
    PrintReport reprint(printing::PrintTarget &target, const QString &zuoBianJu, const QString &shangBianJu,
                        const QString &table, const QList<journal::JournalForm> &forms);

    // The paper "自动设置打印机" asks for: feed 水平 is portrait with the paper GaoDu long and
    // ChangDu wide, 垂直 landscape with the paper ChangDu long and GaoDu wide; both as the
    // designer shows them (10.0 to 999.9 mm).
    static printing::PaperSetup paperFor(const TemplateRecord &record);
    // zdse.cfg in the program folder, first line "1": the batch dialog starts with
    // "自动设置打印机" checked.
    static bool autoPrinterPreset();

    // What the print journal keeps of a run: the records that printed with their copies, and
    // the printer, "PDF" for a file.
    static QList<journal::JournalForm> journalForms(const PrintReport &report);
    static QString journalPrinter(const printing::PrintTarget &target);

private:
    // The sheets a label template prints on; nullopt for other templates, and, after telling
    // the user, for labels that do not fit the paper.
    std::optional<LabelGrid> labelGrid(bool *fits) const;
    bool prepareTarget(printing::PrintTarget &target, const std::optional<LabelGrid> &sheets);
    void planSheets(PrintPlan &plan, const std::optional<LabelGrid> &sheets) const;
    PrintReport run(printing::PrintTarget &target, PrintPlan plan, const PrintRun::Progress &progress);
    PrintReport run(printing::PrintTarget &target, PrintPlan plan, const PrintRun::Progress &progress,
                    RecordSource &records);
    bool setOffsets(const QString &zuoBianJu, const QString &shangBianJu, const QString &message);
    // Checks the rows and asks the review; false when nothing is to print. Skipped rows leave
    // `rows`.
    bool reviewed(QList<int> &rows, const PrintRun::Progress &progress, PrintReport &report);
    // Records printed before are printed again only when the clerk says so.
    bool reprintConfirmed(const QList<int> &rows, PrintReport &report);
    void recordRun(const printing::PrintTarget &target, const PrintReport &report, const QString &table);

    data::DataModule &m_module;
    TemplateDocument &m_document;
    FilledWaybill &m_waybill;
    QDateTime m_now;
    ProblemReview m_review;
    journal::PrintJournal m_journal;
};

} // namespace jianjie::templates
