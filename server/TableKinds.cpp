/*
 * Sorts tables into the kinds the rights treat differently, and lists a table's columns. kindOf
 * tests in order: a leading '#', the fixed account, log and industry-code names, and then whether
 * the table has the owner column 录入. columnsOf reads the column names from the connection once per
 * lowercase name and keeps them for the object's life.
 */
#include "TableKinds.h"

namespace jianjie::server {

bool TableKinds::isAccountTable(const QString &table)
{
    return same(table, accounts) || same(table, groups) || same(table, tableRights);
}

bool TableKinds::isAccessLog(const QString &table) { return same(table, accessLog); }

bool TableKinds::isPrintLog(const QString &table) { return same(table, printLog); }

QString TableKinds::authorColumn(const QString &table)
{
    if (isAccessLog(table))
        return QStringLiteral("访问人");
    if (isPrintLog(table))
        return QStringLiteral("打印人");
    return QString();
}

bool TableKinds::isOwnSetting(const QString &column)
{
    return same(column, QStringLiteral("查询输入")) || same(column, QStringLiteral("查询宽度"))
           || same(column, QStringLiteral("下载速度"));
}

TableKinds::Kind TableKinds::kindOf(const QString &table)
{
    if (table.startsWith(u'#'))
        return Kind::Temporary;
    if (isAccountTable(table))
        return Kind::Accounts;
    if (isAccessLog(table))
        return Kind::AccessLog;
    if (isPrintLog(table))
        return Kind::PrintLog;
    if (same(table, industryCodes))
        return Kind::IndustryCodes;
    // A table with the owner column is a record table, whatever its name.
    return columnsOf(table).contains(owner, Qt::CaseInsensitive) ? Kind::Records : Kind::Other;
}

QStringList TableKinds::columnsOf(const QString &table)
{
    // The cache key is lowercase because table names are compared without regard to case.
    const QString key = table.toLower();
    if (const auto it = m_columns.constFind(key); it != m_columns.cend())
        return *it;
    QStringList names;
    try {
        auto cursor = m_connection.queryNative(
            QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(m_connection.nativeTableName(table)), {});
        for (const Column &column : cursor->columns())
            names << column.name;
    } catch (const DatabaseError &) {
        // No such table: the statement naming it fails by itself.
    }
    // An empty list for a missing table is cached too, so the query is not repeated for it.
    m_columns.insert(key, names);
    return names;
}

} // namespace jianjie::server
