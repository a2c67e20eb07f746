#include "RecordSaver.h"

#include "CarryOverSql.h"
#include "PageQuery.h"
#include "RecordBrowser.h"
#include "SqlText.h"
#include "DataModule.h"
#include "ServiceConnection.h"

namespace jianjie::records {

using data::ClientDataset;

namespace {

bool isEmptyValue(const QVariant &value) { return value.isNull() || value.toString().isEmpty(); }

// A business field the table may lack reads as empty text.
QString textOf(const ClientDataset &dataset, const QString &field)
{
    return dataset.fieldIndex(field) < 0 ? QString() : dataset.fieldValue(field).toString();
}

} // namespace

RecordSaver::RecordSaver(data::DataModule &module, RecordBrowser &browser) : m_module(module), m_browser(browser) {}

bool RecordSaver::chooseTable(const QString &table)
{
    const RecordBrowser::Open open = m_browser.openTable(table);
    if (open != RecordBrowser::Open::Stayed)
        forgetCarryOver();
    return open == RecordBrowser::Open::Opened;
}

bool RecordSaver::readOnlyResult()
{
    // Several tables' rows share IDs; a change could not be told which record it meant.
    if (!multiTableResult || !m_module.session().QueryMode)
        return false;
    m_module.showMessage(QStringLiteral("查询多表时，不能修改数据！"));
    return true;
}

bool RecordSaver::add()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen() || readOnlyResult())
        return false;
    try {
        return khzl.append();
    } catch (const std::exception &) {
        return false;
    }
}

bool RecordSaver::deleteCurrent()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen() || (khzl.isEmpty() && khzl.state() != ClientDataset::State::Insert) || readOnlyResult())
        return false;
    try {
        return khzl.deleteRecord();
    } catch (const std::exception &) {
        return false;
    }
}

bool RecordSaver::deleteCurrentRecord()
{
    m_module.refreshServerClock();
    return deleteCurrent();
}

int RecordSaver::deleteSelected(const QList<int> &rows)
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen() || rows.isEmpty() || readOnlyResult())
        return 0;
    m_module.refreshServerClock();
    if (!m_module.confirm(QStringLiteral("删除当前选中的%1条记录?").arg(rows.size())))
        return 0;
    // Rows move up as others go; bookmarks keep naming the ones selected.
    QList<ClientDataset::Bookmark> marks;
    for (int row : rows)
        if (row >= 0 && row < khzl.recordCount())
            marks << khzl.bookmarkAt(row);
    const auto suspended = m_module.suspendDeleteRule();
    const qint64 tempMaxId = m_module.session().TempMaxID;
    int deleted = 0;
    try {
        for (const ClientDataset::Bookmark mark : marks) {
            const int row = khzl.rowOfBookmark(mark);
            if (row < 0 || !khzl.moveTo(row))
                continue;
            m_module.appendAccessRecord(QStringLiteral("删除数据记录:") + textOf(khzl, QStringLiteral("公司名称")) + u' '
                                        + textOf(khzl, QStringLiteral("联系人")));
            const QVariant id = khzl.fieldValue(QStringLiteral("ID"));
            if (!isEmptyValue(id) && id.toLongLong() <= tempMaxId)
                m_module.deletedResultIds << QString::number(id.toLongLong());
            if (khzl.deleteRecord())
                ++deleted;
        }
    } catch (const std::exception &) {
        // The rows deleted so far stay deleted in the change log, each with its access record.
    }
    return deleted;
}

bool RecordSaver::deleteAll(bool tableSelected)
{
    m_module.refreshServerClock();
    if (!m_module.right(QStringLiteral("清空数据")) || m_module.session().CurrentTable.isEmpty() || readOnlyResult())
        return false;
    if (!tableSelected) {
        m_browser.openFirstPage();
        return false;
    }
    if (!m_module.confirm(QStringLiteral("删除当前表所有数据吗?")))
        return false;
    const QString table = m_module.session().CurrentTable;
    QStringList lines = m_browser.baseQuery();
    if (lines.isEmpty())
        lines << QString();
    lines.first() = QStringLiteral("DELETE   FROM ") + table;
    if (lines.last().contains(QStringLiteral("order by"), Qt::CaseInsensitive))
        lines.last().clear();
    const QString sql = data::SqlText::lines(lines);
    bool deleted = true;
    try {
        ClientDataset &khzl = *m_module.khzl;
        khzl.close();
        khzl.setCommandText(sql);
        khzl.execute();
        m_module.appendAccessRecord(QStringLiteral("清空数据:") + table, sql);
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("删除所有数据失败！"));
        deleted = false;
    }
    m_browser.openFirstPage();
    return deleted;
}

RecordSaver::Advance RecordSaver::nextRecordOrAdd()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return Advance::Stayed;
    try {
        // At the end of a page that is not the last, the browser turns to the next one.
        if (!khzl.next())
            return Advance::Stayed;
    } catch (const std::exception &) {
        return Advance::Stayed;
    }
    if (!khzl.eof())
        return Advance::NextRecord;
    return add() ? Advance::NewRecord : Advance::Stayed;
}

RecordSaver::Save RecordSaver::saveRecords()
{
    ClientDataset &khzl = *m_module.khzl;
    m_savedRows = 0;
    if (!khzl.isOpen())
        return Save::NothingToSave;
    try {
        khzl.checkBrowseMode();
        if (!khzl.hasChanges())
            return Save::NothingToSave;
        const int sent = khzl.changeCount();
        const int refused = m_module.saveDataset(khzl);
        m_savedRows = sent - khzl.changeCount();
        if (refused > 0) {
            m_module.showMessage(RecordBrowser::refusedMessage(refused));
            return Save::Refused;
        }
        m_browser.pageSaved();
    } catch (const data::ServiceException &e) {
        // The server names the right it holds the save to, in the desk's own words.
        m_module.showMessage(e.error().kind == data::ServiceErrorKind::NotPermitted ? e.error().message
                                                                                   : QStringLiteral("保存数据失败！"));
        return Save::Failed;
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("保存数据失败！"));
        return Save::Failed;
    }
    return Save::Saved;
}

bool RecordSaver::checkSave()
{
    auto &session = m_module.session();
    if (!session.DataChanged)
        return true;
    // Outside a query result only the page's own change log is left to save; once it is
    // saved or dropped there is nothing to ask about.
    if (!session.QueryMode && !pageHoldsChanges()) {
        session.DataChanged = false;
        return true;
    }
    if (!m_module.confirm(QStringLiteral("是否保存修改过的数据到正式数据库中?")))
        return true;
    const CarryOver result = carryOver();
    return result == CarryOver::Done || result == CarryOver::MultiTable;
}

bool RecordSaver::returnToTable()
{
    ClientDataset &khzl = *m_module.khzl;
    // An edit still open is posted first, so the carry-over question covers it too.
    pageHoldsChanges();
    if (!checkSave())
        return false;
    khzl.close();
    return chooseTable(m_module.session().CurrentTable);
}

bool RecordSaver::pageHoldsChanges()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return false;
    try {
        khzl.checkBrowseMode();
    } catch (const std::exception &) {
        // An edit that cannot be posted is not a change the server could take.
    }
    return khzl.hasChanges();
}

void RecordSaver::forgetCarryOver()
{
    m_browser.deletedIds.clear();
    m_module.changedResultIds.clear();
    m_module.session().DataChanged = false;
}

RecordSaver::CarryOver RecordSaver::carryOver()
{
    if (multiTableResult) {
        m_module.showMessage(QStringLiteral("查询多表时，不能保存修改数据到正式数据库中！"));
        return CarryOver::MultiTable;
    }
    const Save save = saveRecords();
    if (save == Save::Refused || save == Save::Failed)
        return CarryOver::SaveFailed;
    auto &session = m_module.session();
    // Without a query result there is nothing beyond the page to carry; an old result
    // table must not leak its rows into whatever table is open now.
    if (!session.QueryMode) {
        session.DataChanged = false;
        return CarryOver::Done;
    }

    const QStringList &pending = m_browser.deletedIds;
    QStringList changed;
    for (const QString &id : std::as_const(m_module.changedResultIds))
        if (!pending.contains(id) && !changed.contains(id))
            changed << id;
    m_module.changedResultIds = changed;

    QStringList fields = m_browser.fieldNames();
    fields.removeIf([](const QString &field) { return field.compare(u"ID", Qt::CaseInsensitive) == 0; });
    const QString result = m_module.resultTable();
    const QString copy = m_module.secondResultTable();
    const QString table = session.CurrentTable;

    // One text: the server writes all three steps or none, so a failure leaves the record
    // table untouched and every step it carried keeps its list for another try.
    QStringList sql;
    QStringList failures;
    if (!changed.isEmpty()) {
        try {
            m_module.runStatement(PageQuery::drop(copy));
        } catch (const std::exception &) {
            // No copy left from an earlier carry-over.
        }
        sql << CarryOverSql::changeStep(result, copy, table, fields, changed);
        failures << QStringLiteral("更新修改记录失败！");
    }
    sql << CarryOverSql::newRowStep(result, table, fields, session.TempMaxID);
    failures << QStringLiteral("保存新增记录数据失败！");
    if (!pending.isEmpty()) {
        sql << CarryOverSql::deleteStep(table, pending);
        failures << QStringLiteral("保存删除记录数据失败！");
    }
    try {
        m_module.runStatement(sql);
    } catch (const std::exception &) {
        for (const QString &message : std::as_const(failures))
            m_module.showMessage(message);
        return CarryOver::StepsFailed;
    }
    m_module.changedResultIds.clear();
    m_browser.deletedIds.clear();
    try {
        session.TempMaxID = m_module.queryNumber(PageQuery::maxId(result));
    } catch (const std::exception &) {
        // Only a lost connection fails here, and the result table went with it.
    }
    session.DataChanged = false;
    return CarryOver::Done;
}

} // namespace jianjie::records
