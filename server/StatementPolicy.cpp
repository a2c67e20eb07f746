/*
 * Checks each statement of a T-SQL text against the session's rights and rewrites the text into
 * what may run. permitted analyzes the text, lets check refuse each statement or collect edits for
 * it, and then applies all edits from the end of the text backwards. check gathers the row
 * conditions that writeConditions demands for written tables, and swaps each read table for the
 * subquery readSource builds from readCondition. writeConditions requires rights by table kind and
 * statement kind, and hands record tables to recordWriteConditions. m_madeInText carries the
 * tables made earlier in the same text to later CREATE INDEX checks.
 */
#include "StatementPolicy.h"

#include "RightsRefusal.h"
#include "VisibleRows.h"

#include <algorithm>

namespace jianjie::server {

namespace {

using dialect::StatementFacts;
using dialect::stringLiteral;
using Kind = StatementFacts::Kind;


// True when the statement can put a value in 密码 of 员工账号.
bool writesPassword(const StatementFacts &facts, const QString &table)
{
    if (!TableKinds::same(table, TableKinds::accounts))
        return false;
    // An insert without a column list fills every column, 密码 included.
    if (facts.kind == Kind::Insert && facts.allColumns)
        return true;
    return (facts.kind == Kind::Insert || facts.kind == Kind::Update)
           && facts.assignedColumns.contains(TableKinds::password, Qt::CaseInsensitive);
}

} // namespace

QString StatementPolicy::permitted(const QString &tsql)
{
    const dialect::StatementAnalysis analysis = dialect::analyzeStatements(tsql);
    if (!analysis.ok()) {
        // The translator fails on it the same way; only an administrator hears its reason.
        if (m_rights.isAdministrator())
            return tsql;
        throw RightsRefusal(RefusalText::unknown);
    }
    QList<Edit> edits;
    // Only tables made within this text count, so the list starts empty on each call.
    m_madeInText.clear();
    for (const StatementFacts &facts : analysis.statements) {
        check(facts, &edits);
        // Added after the statement is checked, so only later statements of the same text see the
        // table as made here.
        if (facts.kind == Kind::CreateTable || facts.kind == Kind::SelectInto)
            m_madeInText += facts.written;
    }
    // Applying edits from the highest offset down keeps earlier offsets valid: with edits at 10
    // and 30, replacing at 30 first leaves position 10 where it was.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.begin > b.begin; });
    QString text = tsql;
    for (const Edit &edit : std::as_const(edits))
        text.replace(edit.begin, edit.end - edit.begin, edit.text);
    return text;
}

void StatementPolicy::check(const StatementFacts &facts, QList<Edit> *edits)
{
    // A statement that reaches beyond the catalog is refused even for an administrator.
    if (!facts.unreachable.isEmpty())
        throw RightsRefusal(RefusalText::catalog);
    // An administrator's unclassified statement passes with no edits at all; its read tables are
    // not replaced.
    if (facts.kind == Kind::Other) {
        if (m_rights.isAdministrator())
            return;
        throw RightsRefusal(RefusalText::unknown);
    }
    QStringList conditions;
    for (qsizetype i = 0; i < facts.written.size(); ++i)
        conditions += writeConditions(facts, i);
    if (!conditions.isEmpty()) {
        const QString narrowing = conditions.join(QStringLiteral(" and "));
        // The statement's own condition is wrapped in parentheses, so an "or" in it cannot reach
        // past the added narrowing.
        if (facts.hasWhere) {
            edits->append({facts.whereEnd, facts.whereEnd, QStringLiteral(" (")});
            edits->append({facts.end, facts.end, QStringLiteral(") and ") + narrowing});
        } else {
            edits->append({facts.end, facts.end, QStringLiteral(" where ") + narrowing});
        }
    }
    // Edits for read tables cover each mention's span, while the write edits above only insert at
    // a point.
    for (const dialect::TableMention &mention : facts.read) {
        const QString source = readSource(mention);
        if (!source.isNull())
            edits->append({mention.begin, mention.end, source});
    }
}

QString StatementPolicy::readSource(const dialect::TableMention &mention)
{
    const QString condition = readCondition(mention.name);
    const bool accounts = TableKinds::same(mention.name, TableKinds::accounts);
    // A null result leaves the mention untouched in the text.
    if (condition.isNull() && !accounts)
        return QString();
    // 密码 is blank before any condition or expression of the statement sees it.
    QString columns = QStringLiteral("*");
    // 员工账号 is always wrapped, for administrators too, so no reader ever sees its password column.
    if (accounts) {
        QStringList list;
        for (const QString &column : m_tables.columnsOf(mention.name)) {
            const QString name = dialect::spelledName(column);
            // For example, columns 用户名称 and 密码 give "用户名称, '' as 密码".
            list << (TableKinds::same(column, TableKinds::password) ? QStringLiteral("'' as ") + name : name);
        }
        columns = list.join(QStringLiteral(", "));
    }
    QString source = QStringLiteral("(select %1 from %2").arg(columns, mention.spelling);
    if (!condition.isNull())
        source += QStringLiteral(" where ") + condition;
    source += u')';
    // Without an alias, the subquery takes the table's own spelling as its name, so the
    // statement's qualified column references still resolve.
    if (!mention.hasAlias)
        source += QStringLiteral(" as ") + mention.spelling;
    return source;
}

QStringList StatementPolicy::writeConditions(const StatementFacts &facts, qsizetype index)
{
    const QString &table = facts.written.at(index);
    const QString qualifier = facts.writtenSpelling.at(index) + u'.';
    // Passwords are written by the password methods alone, which hash them.
    if (writesPassword(facts, table))
        throw RightsRefusal(RefusalText::password);
    const TableKinds::Kind kind = m_tables.kindOf(table);
    // The password check above comes first, so administrators are refused too; temporary tables
    // and administrators get no further checks.
    if (kind == TableKinds::Kind::Temporary || m_rights.isAdministrator())
        return {};
    switch (kind) {
    case TableKinds::Kind::Accounts: {
        // Only an update of the user's own 员工账号 row that sets nothing but own settings passes; 组权限
        // and 表权限 are always refused here.
        const bool ownSettings = TableKinds::same(table, TableKinds::accounts) && facts.kind == Kind::Update
                                 && std::all_of(facts.assignedColumns.cbegin(), facts.assignedColumns.cend(), TableKinds::isOwnSetting);
        if (!ownSettings)
            throw RightsRefusal(RefusalText::accounts);
        // The update is narrowed to the row of the session's own user.
        return {qualifier + QStringLiteral("用户名称 = ") + stringLiteral(m_rights.user())};
    }
    case TableKinds::Kind::AccessLog:
    case TableKinds::Kind::PrintLog:
        // Statements cannot be held to who wrote a row; the desk appends through a change log,
        // where the server checks that name.
        throw RightsRefusal(kind == TableKinds::Kind::PrintLog ? RefusalText::printLog : RefusalText::accessLog);
    case TableKinds::Kind::IndustryCodes:
        // Every write to them, rows or structure, is the right's; the structure also needs its own.
        m_rights.require(TableKinds::industryCodesRight, RefusalText::industryCodes);
        break;
    case TableKinds::Kind::Records:
    case TableKinds::Kind::Other:
        break;
    case TableKinds::Kind::Temporary:
        return {};
    }
    switch (facts.kind) {
    case Kind::CreateTable:
    case Kind::SelectInto:
        m_rights.require(QStringLiteral("创建新表"), RefusalText::createTable);
        return {};
    case Kind::CreateIndex:
        // The indexes of a table made by the same text belong to making it.
        if (m_madeInText.contains(table, Qt::CaseInsensitive)) {
            m_rights.require(QStringLiteral("创建新表"), RefusalText::createTable);
            return {};
        }
        m_rights.require(QStringLiteral("修改结构"), RefusalText::alterTable);
        return {};
    case Kind::AlterTable:
    case Kind::DropIndex:
        m_rights.require(QStringLiteral("修改结构"), RefusalText::alterTable);
        return {};
    case Kind::DropTable:
        m_rights.require(QStringLiteral("删除旧表"), RefusalText::dropTable);
        return {};
    case Kind::Insert:
    case Kind::Update:
    case Kind::Delete:
        // Row writes are narrowed only on record tables; on other kinds this returns no
        // conditions.
        return kind == TableKinds::Kind::Records ? recordWriteConditions(facts, qualifier) : QStringList();
    case Kind::Select:
    case Kind::Other:
        break;
    }
    return {};
}

QStringList StatementPolicy::recordWriteConditions(const StatementFacts &facts, const QString &qualifier)
{
    // Inserts add rows, so they carry no condition on existing ones and need only the right to
    // enter data.
    if (facts.kind == Kind::Insert) {
        m_rights.require(QStringLiteral("录入数据"), RefusalText::insert);
        return {};
    }
    QStringList conditions;
    if (facts.kind == Kind::Update) {
        m_rights.require(QStringLiteral("修改数据"), RefusalText::update);
        if (!m_rights.has(QStringLiteral("修改他人数据")))
            conditions << qualifier + TableKinds::owner + QStringLiteral(" = ") + stringLiteral(m_rights.user());
    } else {
        // A delete without a where clause empties the table and needs 清空数据 rather than 删除数据.
        if (facts.hasWhere)
            m_rights.require(QStringLiteral("删除数据"), RefusalText::remove);
        else
            m_rights.require(QStringLiteral("清空数据"), RefusalText::empty);
        if (!m_rights.has(QStringLiteral("删除他人数据")))
            conditions << qualifier + TableKinds::owner + QStringLiteral(" = ") + stringLiteral(m_rights.user());
    }
    // When viewing is restricted, rows outside the visible set cannot be changed either, even with
    // the rights to change others' data.
    if (m_rights.restrictsViewing())
        conditions << visibleRowsCondition(m_rights.user(), m_rights.group(), m_rights.sharesInGroup(),
                                           m_rights.secrecyLevel(), qualifier);
    return conditions;
}

QString StatementPolicy::readCondition(const QString &table)
{
    if (m_rights.isAdministrator())
        return QString();
    // Without a group, "1 = 0" matches no row, so group-bound account tables show nothing.
    const QString ownGroup = m_rights.group().isEmpty() ? QStringLiteral("1 = 0")
                                                        : QStringLiteral("组名 = ") + stringLiteral(m_rights.group());
    switch (m_tables.kindOf(table)) {
    // 员工账号 shows only the user's own row; 组权限 and 表权限 show only the rows of the user's group.
    case TableKinds::Kind::Accounts:
        if (TableKinds::same(table, TableKinds::accounts))
            return QStringLiteral("用户名称 = ") + stringLiteral(m_rights.user());
        return ownGroup;
    case TableKinds::Kind::AccessLog:
        // Reading the log is the administrator's; the clerk's desk only appends to it.
        return QStringLiteral("1 = 0");
    case TableKinds::Kind::PrintLog:
        // Every desk counts what was printed before, whoever printed it.
        return QString();
    case TableKinds::Kind::Records:
        if (m_rights.restrictsViewing())
            return visibleRowsCondition(m_rights.user(), m_rights.group(), m_rights.sharesInGroup(),
                                        m_rights.secrecyLevel());
        return QString();
    case TableKinds::Kind::Temporary:
    case TableKinds::Kind::IndustryCodes:
    case TableKinds::Kind::Other:
        return QString();
    }
    return QString();
}


} // namespace jianjie::server
