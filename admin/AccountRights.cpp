/*
 * Works on three datasets of the data module: `ygzm` holds the group rows, `ygzh` holds the
 * accounts, and `s1` is used for one-off reads that are closed again. openGroups should run before
 * openAccounts, because the account query filters on the current group only while `ygzm` is open.
 * Rights change through setGroupValue, which edits, sets and posts one field to the change log.
 * save settles pending edits and forces 管理员 on a lone group. It then checks that some named
 * account stays in an administrator group, using the server rows merged with the edited ones, and
 * only then sends the change logs.
 */
#include "AccountRights.h"

#include "SqlText.h"
#include "DataModule.h"

#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace jianjie::admin {

using data::ClientDataset;

namespace {

const QString groupName = u"组名"_s;
const QString accountName = u"用户名称"_s;
const QString accountGroup = u"所属组名"_s;
const QString administrator = u"管理员"_s;

} // namespace

AccountRights::AccountRights(data::DataModule &module)
    : m_module(module)
{
}

const QStringList &AccountRights::rightColumns()
{
    // The order of this list is the order of the check boxes: the rights window puts the first on
    // the group bar and lays out the rest five to a column.
    static const QStringList columns{
        u"管理员"_s,   u"录入数据"_s, u"查询数据"_s,     u"修改数据"_s,     u"打印信封"_s,
        u"修改一列字段内容"_s,        u"打印名录列表"_s, u"导入数据"_s,     u"导出数据"_s,
        u"删除数据"_s, u"清空数据"_s, u"创建新表"_s,     u"修改结构"_s,     u"合并去重"_s,
        u"删除旧表"_s, u"限制查询"_s, u"修改他人数据"_s, u"删除他人数据"_s, u"组内共享"_s,
        u"修改行业代码"_s,
    };
    return columns;
}

QString AccountRights::message(Save outcome)
{
    // Nothing, Saved and Stopped have no text and give an empty string, which callers then leave
    // unshown.
    switch (outcome) {
    case Save::LastAdministrator:
        return u"至少要保留一个管理员账号！"_s;
    case Save::Conflict:
        return u"您要保存的数据已被他人修改！\r请刷新数据后再修改！"_s;
    case Save::Nothing:
    case Save::Saved:
    case Save::Stopped:
        break;
    }
    return {};
}

void AccountRights::openGroups() { m_module.openQuery(*m_module.ygzm, {u"Select * from 组权限"_s}); }

void AccountRights::openAccounts()
{
    QStringList lines{u"Select * from 员工账号"_s};
    // While `ygzm` is closed no where line is added, so every account is read.
    if (m_module.ygzm->isOpen())
        lines << u"where 所属组名="_s + data::SqlText::quoted(currentGroup());
    m_module.openQuery(*m_module.ygzh, lines);
}

QString AccountRights::currentGroup() const
{
    const ClientDataset &groups = *m_module.ygzm;
    if (!groups.isOpen() || groups.isEmpty())
        return {};
    return groups.fieldValue(groupName).toString();
}

int AccountRights::groupCount() const { return m_module.ygzm->recordCount(); }

int AccountRights::accountCount() const { return m_module.ygzh->recordCount(); }

QString AccountRights::groupPosition() const
{
    const ClientDataset &groups = *m_module.ygzm;
    return u"%1/%2"_s.arg(groups.recordNumber()).arg(groups.recordCount());
}

QStringList AccountRights::groupNames() const
{
    const ClientDataset &groups = *m_module.ygzm;
    QStringList names;
    if (!groups.isOpen())
        return names;
    const int column = groups.fieldIndex(groupName);
    for (int row = 0; row < groups.recordCount(); ++row)
        names << groups.value(row, column).toString();
    return names;
}

QStringList AccountRights::serverGroupNames() { return columnOf(u"Select * from 组权限"_s, groupName); }

QStringList AccountRights::serverAccountNames() { return columnOf(u"Select * from 员工账号"_s, accountName); }

// Runs the query on the scratch dataset, copies one column of every row and closes `s1` again, so
// `ygzm` and `ygzh` and their edits stay untouched.
QStringList AccountRights::columnOf(const QString &sql, const QString &column)
{
    ClientDataset &scratch = *m_module.s1;
    m_module.openQuery(scratch, {sql});
    QStringList values;
    const int index = scratch.fieldIndex(column);
    for (int row = 0; row < scratch.recordCount(); ++row)
        values << scratch.value(row, index).toString();
    scratch.close();
    return values;
}

namespace {

// Scans rows in order and moves to the first whose text equals the value, so with duplicate names
// only the first can be chosen. A refused moveTo is reported the same as not found.
bool moveToFirst(ClientDataset &dataset, const QString &column, const QString &value)
{
    if (!dataset.isOpen())
        return false;
    const int index = dataset.fieldIndex(column);
    for (int row = 0; row < dataset.recordCount(); ++row) {
        if (dataset.value(row, index).toString() == value)
            return dataset.moveTo(row);
    }
    return false;
}

} // namespace

bool AccountRights::chooseGroup(const QString &name) { return moveToFirst(*m_module.ygzm, groupName, name); }

bool AccountRights::chooseAccount(const QString &name) { return moveToFirst(*m_module.ygzh, accountName, name); }

bool AccountRights::setGroupValue(const QString &column, const QVariant &value)
{
    ClientDataset &groups = *m_module.ygzm;
    // Nothing is set when the dataset is closed or empty or refuses to enter edit.
    if (!groups.isOpen() || groups.isEmpty() || !groups.edit())
        return false;
    try {
        groups.setFieldValue(column, value);
    } catch (const std::exception &) {
        groups.cancel();
        throw;
    }
    // Posting puts the change into the change log; false means a rule refused it.
    return groups.post();
}

bool AccountRights::accountsChanged() const
{
    const ClientDataset &accounts = *m_module.ygzh;
    // A row still in edit or insert counts as changed before it is posted.
    return accounts.isOpen() && (accounts.hasChanges() || accounts.state() != ClientDataset::State::Browse);
}

QString AccountRights::currentAccount() const
{
    const ClientDataset &accounts = *m_module.ygzh;
    if (!accounts.isOpen() || accounts.isEmpty())
        return {};
    return accounts.fieldValue(accountName).toString();
}

bool AccountRights::currentAccountIsNew() const
{
    const ClientDataset &accounts = *m_module.ygzh;
    if (!accounts.isOpen() || accounts.isEmpty())
        return false;
    // The server gives a row its ID when it stores it.
    return accounts.state() == ClientDataset::State::Insert || accounts.fieldValue(u"ID"_s).isNull();
}

AccountRights::Save AccountRights::save()
{
    ClientDataset &groups = *m_module.ygzm;
    ClientDataset &accounts = *m_module.ygzh;
    // Pending edits on each open dataset are brought back to browse mode first; a refusal stops
    // before either dataset is sent.
    for (ClientDataset *dataset : {&groups, &accounts}) {
        if (dataset->isOpen() && !dataset->checkBrowseMode())
            return Save::Stopped;
    }
    const bool groupsChanged = groups.isOpen() && groups.hasChanges();
    if (!groupsChanged && !accountsChanged())
        return Save::Nothing;
    // A single group is everybody's group, so it keeps every right to this window.
    if (groupsChanged && groups.recordCount() == 1 && !setGroupValue(administrator, true))
        return Save::Stopped;
    try {
        // The check reads the server, so a service failure there becomes Conflict instead of
        // escaping save.
        if (!keepsAdministrator())
            return Save::LastAdministrator;
    } catch (const std::exception &) {
        return Save::Conflict;
    }
    bool sent = true;
    if (groupsChanged)
        sent = send(groups);
    // `send(accounts)` is written first so it still runs when the group send failed;
    // accountsChanged is asked again at this point instead of using an earlier value.
    if (accountsChanged())
        sent = send(accounts) && sent;
    return sent ? Save::Saved : Save::Conflict;
}

bool AccountRights::send(ClientDataset &dataset)
{
    try {
        // Only a zero result counts as sent; an exception counts as not sent and leaves the change
        // log in place.
        return m_module.saveDataset(dataset) == 0;
    } catch (const std::exception &) {
        return false;
    }
}

bool AccountRights::keepsAdministrator()
{
    const QStringList groups = administratorGroups();
    const QList<Account> accounts = accountsAfterSave();
    // Accounts with an empty name are ignored, so a blank row in an administrator group does not
    // satisfy the rule.
    return std::any_of(accounts.cbegin(), accounts.cend(), [&](const Account &account) {
        return !account.name.isEmpty() && groups.contains(account.group);
    });
}

QStringList AccountRights::administratorGroups()
{
    // When `ygzm` is open its edited rows are read, so unsent rights count; otherwise the server
    // rows are read into `s1`, and `s1` is closed again afterwards.
    const bool edited = m_module.ygzm->isOpen();
    ClientDataset &groups = edited ? *m_module.ygzm : *m_module.s1;
    if (!edited)
        m_module.openQuery(groups, {u"Select * from 组权限"_s});
    QStringList names;
    const int name = groups.fieldIndex(groupName);
    const int admin = groups.fieldIndex(administrator);
    for (int row = 0; row < groups.recordCount(); ++row) {
        if (groups.value(row, admin).toBool())
            names << groups.value(row, name).toString();
    }
    if (!edited)
        groups.close();
    return names;
}

QList<AccountRights::Account> AccountRights::accountsAfterSave()
{
    ClientDataset &scratch = *m_module.s1;
    const ClientDataset &accounts = *m_module.ygzh;
    // The accounts `ygzh` was opened on are replaced by what it holds now; the others stay.
    QSet<qint64> shown;
    if (accounts.isOpen()) {
        // Re-running the command `ygzh` was opened with finds the server IDs it covers. For
        // example, with server accounts 1, 2 and 3 and `ygzh` opened on 2 and 3, row 1 is kept
        // from the server and 2 and 3 are replaced by whatever `ygzh` holds now, new rows
        // included.
        m_module.openQuery(scratch, {accounts.commandText()});
        const int id = scratch.fieldIndex(u"ID"_s);
        for (int row = 0; row < scratch.recordCount(); ++row)
            shown << scratch.value(row, id).toLongLong();
    }
    QList<Account> result;
    const auto take = [&result](const ClientDataset &rows, const std::function<bool(int)> &kept) {
        const int name = rows.fieldIndex(accountName);
        const int group = rows.fieldIndex(accountGroup);
        for (int row = 0; row < rows.recordCount(); ++row) {
            if (kept(row))
                result << Account{rows.value(row, name).toString(), rows.value(row, group).toString()};
        }
    };
    // `s1` is reopened on every account; the IDs from the first query are already held in `shown`.
    m_module.openQuery(scratch, {u"Select * from 员工账号"_s});
    const int id = scratch.fieldIndex(u"ID"_s);
    take(scratch, [&](int row) { return !shown.contains(scratch.value(row, id).toLongLong()); });
    scratch.close();
    if (accounts.isOpen())
        take(accounts, [](int) { return true; });
    return result;
}

} // namespace jianjie::admin
