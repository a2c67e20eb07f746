/*
 * Runs a listing update from the record page in a fixed order: refuse when the page cannot take
 * it, count the records reached, ask the clerk with that count, send, log, reload. Each server
 * step that throws ends with the same failure message and false.
 */
#include "CurrentListingUpdate.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "RecordPage.h"
#include "SqlText.h"

using namespace Qt::StringLiterals;

namespace jianjie::tables::ui {

namespace {

const QString failed = u"修改失败！"_s;

// What keeps the change from starting, said to the clerk; empty when it may run.
QString refusal(data::DataModule &module, records::ui::RecordPage &records, const QString &field)
{
    const auto &session = module.session();
    // The checks run in this order, so the clerk hears the first rule that fails: no table, a
    // search over several tables, a field the listing lacks, then unsaved edits.
    if (session.CurrentTable.isEmpty() || !module.khzl->isOpen())
        return u"请先选择数据表！"_s;
    if (session.QueryMode && records.saver().multiTableResult)
        return u"多个数据表的查询结果不能批量修改！"_s;
    if (!records.browser().fieldNames().contains(field, Qt::CaseInsensitive))
        return u"当前数据表没有“%1”字段！"_s.arg(field);
    // They would be sent after the change and write the old values back.
    if (records.hasUnsentChanges())
        return u"请先保存修改过的数据，再批量修改！"_s;
    return {};
}

} // namespace

bool updateCurrentListing(data::DataModule &module, records::ui::RecordPage &records,
                          const ListingUpdate::Change &change, const QString &accessContent)
{
    records.settleTyping();
    if (const QString refused = refusal(module, records, change.field); !refused.isEmpty()) {
        module.showMessage(refused);
        return false;
    }
    // ListingUpdate::current reads the listing the browser shows, so count, run and the logged
    // statements all use that same listing.
    ListingUpdate update(module, ListingUpdate::current(module, records.browser()));
    qint64 reached = 0;
    try {
        const platform::BusyCursor busy;
        reached = update.count(change);
    } catch (const std::exception &) {
        module.showMessage(failed);
        return false;
    }
    // A count of zero stops before the clerk is asked.
    if (reached == 0) {
        module.showMessage(u"没有符合条件的记录，没有修改。"_s);
        return false;
    }
    const QString where = change.wholeTable ? u"整个表中"_s : u"当前显示数据中"_s;
    if (!module.confirm(u"将修改%1 %2 条记录的“%3”字段内容。数据修改后，不可恢复！是否继续?"_s.arg(where)
                            .arg(reached)
                            .arg(change.field)))
        return false;
    // The final message reports the count from run, which may differ from the count the clerk
    // confirmed.
    qint64 changed = 0;
    try {
        const platform::BusyCursor busy;
        changed = update.run(change);
    } catch (const std::exception &) {
        module.showMessage(failed);
        return false;
    }
    try {
        module.appendAccessRecord(accessContent, data::SqlText::lines(update.statements(change)));
    } catch (const std::exception &) {
        // The records are changed; a lost access record must not report it as failed.
    }
    {
        // Reloads so the page shows the new values instead of the old rows.
        const platform::BusyCursor busy;
        records.browser().refresh();
    }
    module.showMessage(u"修改成功！\r共修改 %1 条记录。"_s.arg(changed));
    return true;
}

} // namespace jianjie::tables::ui
