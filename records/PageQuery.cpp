#include "PageQuery.h"

namespace jianjie::records {

QStringList PageQuery::lines(const QString &table, qint64 page, int pageSize)
{
    QStringList sql{QStringLiteral("select top %1 * from %2").arg(pageSize).arg(table)};
    if (page < 2) {
        sql << QStringLiteral("where id>=") << QStringLiteral("(select max(ID) from ")
            << QStringLiteral("(select top 1 ID from %1  order by ID) as T)").arg(table);
    } else {
        sql << QStringLiteral("where id>") << QStringLiteral("(select max(ID) from ")
            << QStringLiteral("(select top %1 ID from %2  order by ID) as T)").arg((page - 1) * pageSize).arg(table);
    }
    sql << QStringLiteral(" order by id");
    return sql;
}

QStringList PageQuery::count(const QString &table) { return {QStringLiteral("Select  count(*) as count1 from ") + table}; }

QStringList PageQuery::maxId(const QString &table) { return {QStringLiteral("Select  max(ID) as count1 from ") + table}; }

QStringList PageQuery::base(const QString &table) { return {QStringLiteral("select * from ") + table}; }

QStringList PageQuery::drop(const QString &table) { return {QStringLiteral("drop table ") + table}; }

} // namespace jianjie::records
