/*
 * Runs the listing export of the main window. exportListing checks the right 导出数据 and an open
 * table, offers to save unsent edits, and lets the clerk pick fields and a file. It then drives
 * ExportJob under a modal progress dialog and reports in the status text or a message.
 * exportingCommands binds "Excel2" to it, with one ExportChoices kept for every run of the
 * command.
 */
#include "ExportingCommands.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "ExportChoices.h"
#include "ExportFieldWindow.h"
#include "ExportJob.h"
#include "ExportReportText.h"
#include "Prompter.h"
#include "RecordPage.h"
#include "SearchCondition.h"
#include "SqlText.h"

#include <QApplication>
#include <QProgressDialog>

#include <climits>
#include <memory>

using namespace Qt::StringLiterals;

namespace jianjie::exporting::ui {

namespace {

// Unsent edits are offered for saving, so the export reads what the clerk sees. False when
// the save failed; the saver has said why.
bool settleEdits(data::DataModule &module, records::ui::RecordPage &records)
{
    // No unsent changes, or a clerk who declines the save, lets the export go on with the stored
    // rows.
    if (!records.hasUnsentChanges() || !module.confirm(u"名录数据已经修改，是否保存再继续?"_s))
        return true;
    const platform::BusyCursor busy;
    const records::RecordSaver::Save saved = records.saver().saveRecords();
    // Only Refused and Failed stop the export; any other save result lets it go on.
    return saved != records::RecordSaver::Save::Refused && saved != records::RecordSaver::Save::Failed;
}

ExportJob::Request requestFor(data::DataModule &module, records::ui::RecordPage &records, const ExportChoices &choices,
                              const QString &path)
{
    const auto &session = module.session();
    ExportJob::Request request;
    request.table = session.CurrentTable;
    // In query mode the job reads the module's result table; otherwise it reads the current table
    // by its field reference.
    request.source = session.QueryMode ? module.resultTable() : search::fieldReference(session.CurrentTable);
    request.fields = choices.fields;
    request.limit = choices.limit;
    request.path = path;
    request.listing = data::SqlText::lines(records.browser().baseQuery());
    return request;
}

} // namespace

void exportListing(data::DataModule &module, records::ui::RecordPage &records, ExportChoices &choices,
                   QWidget *window, const StatusText &status)
{
    if (!module.right(u"导出数据"_s)) {
        module.showMessage(u"无权导出数据！"_s);
        return;
    }
    if (module.session().CurrentTable.isEmpty() || !module.khzl->isOpen()) {
        module.showMessage(u"请先选择数据表！"_s);
        return;
    }
    if (!settleEdits(module, records))
        return;
    // The window works on choices in place, so whatever it leaves there is what the export uses.
    ExportFieldWindow(records.browser().fieldNames(), choices, window).exec();
    if (choices.fields.isEmpty()) {
        module.showMessage(u"请选择导出字段！"_s);
        return;
    }
    const QString path = platform::Prompter::instance().saveFileName(
        u"请输入新生成的Excel文件名称"_s, QString(), u"Microsoft文件(*.xlsx)|*.xlsx|CSV文件(*.csv)|*.csv"_s, u"xlsx"_s);
    if (path.isEmpty())
        return;

    const qint64 total = module.session().RecordTotal;
    // The range is clamped to int for QProgressDialog: a RecordTotal of 3,000,000,000 gives a
    // maximum of 2,147,483,647.
    QProgressDialog progress(ExportReportText::writing(0), u"取消"_s, 0, int(std::min<qint64>(total, INT_MAX)), window);
    progress.setWindowTitle(u"导出数据"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setValue(0);
    const ExportJob::Report report = ExportJob(module).run(
        requestFor(module, records, choices, path),
        {[&](qint64 written) {
             // written can pass the range, so it is capped at the dialog's maximum before being
             // shown.
             progress.setValue(int(std::min<qint64>(written, progress.maximum())));
             progress.setLabelText(ExportReportText::writing(written));
             status(ExportReportText::writing(written));
         },
         [&] {
             // Events are pumped on each check so the dialog repaints and its cancel button can be
             // pressed.
             QApplication::processEvents();
             return progress.wasCanceled();
         }});
    progress.reset();
    if (report.outcome == ExportJob::Outcome::Done) {
        status(ExportReportText::done(report.records)
               + (report.accessRecordFailed ? u"，访问记录保存失败！"_s : QString()));
        return;
    }
    status(QString());
    module.showMessage(ExportReportText::failure(report));
}

platform::ui::CommandTable exportingCommands(data::DataModule &module, records::ui::RecordPage &records,
                                             QWidget *window, StatusText status)
{
    auto choices = std::make_shared<ExportChoices>();
    // module, records and window are held by reference and must outlive the command table.
    return {{u"Excel2"_s, [&module, &records, window, choices, status] {
                 exportListing(module, records, *choices, window, status);
             }}};
}

} // namespace jianjie::exporting::ui
