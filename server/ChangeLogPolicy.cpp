/*
 * Checks a client's change log against the session's rights before anything is written, and builds
 * the stored-row conditions that ChangeApplier must then test. check finds the table the query
 * updates, refuses catalog tables, and dispatches on the table's kind: temporary and other tables
 * pass, accounts go to accountRules, access and print logs to logRules, industry codes need one
 * right, and records go to recordRules unless the session is an administrator. A refusal is thrown
 * as RightsRefusal, so the log is stopped before it is applied. The returned rules carry the
 * conditions for modified and deleted rows, and the columns whose before-values must not be
 * compared.
 */
#include "ChangeLogPolicy.h"

#include "RightsRefusal.h"
#include "StatementAnalysis.h"
#include "TsqlTranslator.h"
#include "VisibleRows.h"

namespace jianjie::server {

namespace {

using dialect::stringLiteral;

// Returns false for an empty log.
bool has(const QList<RowChange> &changes, RowChange::Kind kind)
{
    return std::any_of(changes.cbegin(), changes.cend(), [kind](const RowChange &c) { return c.kind == kind; });
}

// A null or an empty string is blank; a zero number is not.
bool isBlank(const Value &value)
{
    const auto *text = std::get_if<QString>(&value);
    return isNull(value) || (text && text->isEmpty());
}

// Whether any change sets the field at `position`: an insert giving it a value, a
// modification changing it.
bool setsField(const QList<RowChange> &changes, qsizetype position)
{
    // A row too short for the position counts as not setting it, and deletes never set anything.
    return std::any_of(changes.cbegin(), changes.cend(), [position](const RowChange &change) {
        if (change.kind == RowChange::Kind::Insert)
            return position < change.after.size() && !isBlank(change.after.at(position));
        if (change.kind == RowChange::Kind::Modify)
            return position < change.after.size() && position < change.before.size()
                   && change.before.at(position) != change.after.at(position);
        return false;
    });
}


} // namespace

StoredRowRules ChangeLogPolicy::check(const QString &querySql, const QStringList &fields, const QList<RowChange> &changes)
{
    StoredRowRules rules;
    rules.table = dialect::updateTableNameOfQuery(querySql, nullptr);
    // Without a table the applier refuses the log by itself.
    if (rules.table.isEmpty())
        return rules;
    // Catalog tables are refused before their kind is looked at, whoever the session is.
    if (dialect::isCatalogName(rules.table))
        throw RightsRefusal(RefusalText::catalog);
    switch (m_tables.kindOf(rules.table)) {
    case TableKinds::Kind::Temporary:
    case TableKinds::Kind::Other:
        return rules;
    case TableKinds::Kind::Accounts:
        return accountRules(rules.table, fields, changes);
    case TableKinds::Kind::AccessLog:
    case TableKinds::Kind::PrintLog:
        return logRules(rules, fields, changes);
    case TableKinds::Kind::IndustryCodes:
        // A non-administrator needs the right only when the log holds at least one change; an
        // empty log passes.
        if (!m_rights.isAdministrator() && !changes.isEmpty())
            m_rights.require(TableKinds::industryCodesRight, RefusalText::industryCodes);
        return rules;
    case TableKinds::Kind::Records:
        // An administrator gets rules with empty conditions, so any stored row may be touched.
        return m_rights.isAdministrator() ? rules : recordRules(rules.table, changes);
    }
    return rules;
}

StoredRowRules ChangeLogPolicy::logRules(const StoredRowRules &rules, const QStringList &fields,
                                         const QList<RowChange> &changes)
{
    // Non-administrators may only insert into logs; an administrator may also modify and delete.
    if (!m_rights.isAdministrator()
        && (has(changes, RowChange::Kind::Modify) || has(changes, RowChange::Kind::Delete)))
        throw RightsRefusal(TableKinds::isPrintLog(rules.table) ? RefusalText::printLog : RefusalText::accessLog);
    // Who wrote a row is the session's account, whatever the desk put there.
    const QString author = TableKinds::authorColumn(rules.table);
    qsizetype position = -1;
    // Takes the first field that names the author column; the loop stops as soon as one is found.
    for (qsizetype i = 0; i < fields.size() && position < 0; ++i) {
        if (TableKinds::same(fields.at(i), author))
            position = i;
    }
    for (const RowChange &change : changes) {
        if (change.kind != RowChange::Kind::Insert)
            continue;
        // Without an author field, or with a short row, the value is a default Value, and the
        // insert passes only if that is a string equal to the user.
        const Value named = position >= 0 && position < change.after.size() ? change.after.at(position) : Value();
        const auto *text = std::get_if<QString>(&named);
        // The comparison is exact and case-sensitive, and it is applied to every insert, an
        // administrator's too.
        if (!text || *text != m_rights.user())
            throw RightsRefusal(RefusalText::authorOnly(author));
    }
    return rules;
}

StoredRowRules ChangeLogPolicy::accountRules(const QString &table, const QStringList &fields,
                                             const QList<RowChange> &changes)
{
    StoredRowRules rules;
    rules.table = table;
    const QStringList columns = m_tables.columnsOf(table);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A joined table's fields (the rights beside the account in the login row) are not written.
        if (!columns.contains(fields.at(i), Qt::CaseInsensitive))
            continue;
        const bool password = TableKinds::same(fields.at(i), TableKinds::password);
        // Refused even for an administrator: a modify with before "" and after "x" sets the field,
        // so the whole log is refused.
        if (password && TableKinds::same(table, TableKinds::accounts)) {
            // Sessions read it blank, so its before-value says nothing of the stored one.
            rules.uncompared << fields.at(i);
            if (setsField(changes, i))
                throw RightsRefusal(RefusalText::password);
        }
        // On the accounts table a non-administrator may set the own-setting fields and the
        // password field; any other field they set, apart from ID, is refused.
        const bool ownSetting =
            TableKinds::same(table, TableKinds::accounts) && (TableKinds::isOwnSetting(fields.at(i)) || password);
        if (!m_rights.isAdministrator() && !ownSetting && fields.at(i).compare(u"ID", Qt::CaseInsensitive) != 0
            && setsField(changes, i))
            throw RightsRefusal(RefusalText::accounts);
    }
    if (m_rights.isAdministrator())
        return rules;
    // A non-administrator may only modify rows of the accounts table itself, never insert or
    // delete.
    if (!TableKinds::same(table, TableKinds::accounts) || has(changes, RowChange::Kind::Insert)
        || has(changes, RowChange::Kind::Delete))
        throw RightsRefusal(RefusalText::accounts);
    // Limits the modification to the stored row whose user name equals the session's user, quoted
    // as a literal.
    rules.modify = {QStringLiteral("用户名称 = ") + stringLiteral(m_rights.user()), RefusalText::accounts};
    return rules;
}

StoredRowRules ChangeLogPolicy::recordRules(const QString &table, const QList<RowChange> &changes)
{
    StoredRowRules rules;
    rules.table = table;
    // Each kind of change present in the log needs its own right, and a missing right throws.
    if (has(changes, RowChange::Kind::Insert))
        m_rights.require(QStringLiteral("录入数据"), RefusalText::insert);
    if (has(changes, RowChange::Kind::Modify))
        m_rights.require(QStringLiteral("修改数据"), RefusalText::update);
    if (has(changes, RowChange::Kind::Delete))
        m_rights.require(QStringLiteral("删除数据"), RefusalText::remove);
    const QString own = TableKinds::owner + QStringLiteral(" = ") + stringLiteral(m_rights.user());
    const QString visible = m_rights.restrictsViewing()
                                ? visibleRowsCondition(m_rights.user(), m_rights.group(), m_rights.sharesInGroup(),
                                                       m_rights.secrecyLevel())
                                : QString();
    // Without the right over others' rows the condition keeps the row to its owner; a viewing
    // restriction adds the visible-rows test in parentheses. Both together give "own and
    // (visible)", and neither gives an empty condition, which allows any row.
    auto condition = [&](const QString &othersRight) {
        QStringList parts;
        if (!m_rights.has(othersRight))
            parts << own;
        if (!visible.isEmpty())
            parts << u'(' + visible + u')';
        return parts.join(QStringLiteral(" and "));
    };
    rules.modify = {condition(QStringLiteral("修改他人数据")), RefusalText::updateOthers};
    rules.remove = {condition(QStringLiteral("删除他人数据")), RefusalText::removeOthers};
    return rules;
}


} // namespace jianjie::server
