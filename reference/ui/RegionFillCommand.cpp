/*
 * Runs the 自动生成省市县市内容 command, registered as N58 in the reference command table. It checks the
 * user's right and the record table, then builds pairs from the open postal-code dataset.
 * RegionFill plans the change, and the clerk is asked with the number of records it will alter.
 * The run then goes under a cancellable progress dialog, the records are refreshed when something
 * was sent, and the outcome is reported.
 */
#include "RegionFillCommand.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "RecordPage.h"
#include "RegionFill.h"

#include <QApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace jianjie::reference::ui {

namespace {

// What keeps the command from starting, said to the clerk; empty when it may run.
QString refusal(data::DataModule &module, records::ui::RecordPage &records)
{
    const auto &session = module.session();
    if (!module.right(u"修改数据"_s))
        return u"无权修改数据！"_s;
    if (session.CurrentTable.isEmpty() || !module.khzl->isOpen())
        return u"请先选择数据表！"_s;
    const QStringList fields = records.browser().fieldNames();
    // Field names are matched case-insensitively against the record browser's fields.
    for (const QString &field : {u"公司地址"_s, u"省市"_s, u"县市"_s}) {
        if (!fields.contains(field, Qt::CaseInsensitive))
            return u"当前数据表没有公司地址、省市或县市字段，不能自动生成省市县市内容！"_s;
    }
    if (session.QueryMode && records.saver().multiTableResult)
        return u"多个数据表的查询结果不能自动生成省市县市内容！"_s;
    // Saving them afterwards would find the rows changed under them.
    if (records.hasUnsentChanges())
        return u"请先保存修改过的数据，再自动生成省市县市内容！"_s;
    return {};
}

QString outcomeText(const RegionFill::Report &report)
{
    const QString changed = u"已修改 %1 条记录的省市和县市。"_s.arg(report.records);
    // A failure is reported ahead of a cancellation; either way the number already changed
    // follows.
    if (report.failed)
        return u"自动生成省市县市内容失败！\r"_s + changed;
    if (report.cancelled)
        return u"已取消。\r"_s + changed;
    return changed;
}

} // namespace

void fillRegionsFromAddresses(data::DataModule &module, records::ui::RecordPage &records, QWidget *window)
{
    // Pending typing is settled first so that hasUnsentChanges in refusal sees it.
    records.settleTyping();
    if (const QString refused = refusal(module, records); !refused.isEmpty()) {
        module.showMessage(refused);
        return;
    }
    // A closed postal-code dataset counts as having no pairs.
    const QList<RegionFill::Pair> pairs = module.post->isOpen() ? RegionFill::pairsOf(*module.post) : QList<RegionFill::Pair>();
    if (pairs.isEmpty()) {
        module.showMessage(u"邮编编码里没有可用的省市和县市！"_s);
        return;
    }

    const auto &session = module.session();
    // In query mode the user's result table is a target too, so only the records shown change.
    RegionFill fill(module, {session.CurrentTable, session.QueryMode ? module.resultTable() : QString()});
    RegionFill::Plan plan;
    try {
        // The busy cursor lasts only for the read and ends before any message.
        const platform::BusyCursor busy;
        plan = fill.plan(pairs);
    } catch (const std::exception &) {
        module.showMessage(u"数据打开失败!"_s);
        return;
    }
    if (plan.records == 0) {
        module.showMessage(u"没有需要修改省市和县市的记录。"_s);
        return;
    }
    const QString where = session.QueryMode ? u"当前查询结果中"_s : QString();
    if (!module.confirm(u"将按公司地址修改%1 %2 条记录的省市和县市，是否继续?"_s.arg(where).arg(plan.records)))
        return;

    // The dialog's range is the number of planned pairs, the unit the progress callback reports.
    const int total = int(plan.pairs.size());
    QProgressDialog progress(u"正在生成省市县市内容……"_s, u"取消"_s, 0, total, window);
    progress.setWindowTitle(u"自动生成省市县市内容"_s);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the run lasts longer than 300 ms.
    progress.setMinimumDuration(300);
    progress.setValue(0);
    const RegionFill::Report report = fill.run({[&](int done) {
                                                    progress.setValue(done);
                                                    progress.setLabelText(u"正在生成省市县市内容…… %1/%2"_s.arg(done).arg(total));
                                                },
                                                [&] {
                                                    // Events are processed before each pair, so a click
                                                    // on 取消 is seen between pairs.
                                                    QApplication::processEvents();
                                                    return progress.wasCanceled();
                                                }});
    progress.reset();
    // The records are read again only when some pair was sent.
    if (report.pairsDone > 0) {
        const platform::BusyCursor busy;
        records.browser().refresh();
    }
    module.showMessage(outcomeText(report));
}

platform::ui::CommandTable referenceCommands(data::DataModule &module, records::ui::RecordPage &records, QWidget *window)
{
    // module and records are captured by reference and must outlive the returned table.
    return {{u"N58"_s, [&module, &records, window] { fillRegionsFromAddresses(module, records, window); }}};
}

} // namespace jianjie::reference::ui
