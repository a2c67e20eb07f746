/*
 * Builds the SQL lines of a page: a "select top pageSize" whose lowest ID comes from a subquery
 * that walks the ID index with offset/fetch from the start, the end or an anchor ID. It also holds
 * single statements for the row count, the highest ID, the plain table query and dropping a table.
 */
#include "PageQuery.h"

namespace jianjie::records {

QStringList PageQuery::lines(const QString &table, qint64 page, int pageSize)
{
    // A page below 1 counts as 1. Page 3 of 50 rows skips 100 rows from the start.
    return lines(table, PageSeek{PageSeek::From::Start, (std::max<qint64>(page, 1) - 1) * pageSize, 0}, pageSize);
}

QStringList PageQuery::lines(const QString &table, const PageSeek &seek, int pageSize)
{
    QStringList sql{QStringLiteral("select top %1 * from %2").arg(pageSize).arg(table)};
    // The first ID of the page, one row taken from the ID index after skipping.
    auto startId = [&](const QString &where, const char *direction, qint64 skip) {
        return QStringLiteral("(select ID from %1%2 order by ID %3 offset %4 rows fetch next 1 rows only)")
            .arg(table, where, QLatin1String(direction))
            .arg(skip);
    };
    const QString anchor = QString::number(seek.anchorId);
    switch (seek.from) {
    case PageSeek::From::Start:
        // Nothing to skip means the page starts at the first row, so no where clause is added.
        if (seek.rows > 0)
            sql << QStringLiteral("where id>=") << startId(QString(), "asc", seek.rows);
        break;
    case PageSeek::From::Anchor:
        if (seek.rows > 0)
            sql << QStringLiteral("where id>=") << startId(QStringLiteral(" where ID>=") + anchor, "asc", seek.rows);
        else
            sql << QStringLiteral("where id>=") + anchor;
        break;
    case PageSeek::From::BeforeAnchor:
        sql << QStringLiteral("where id>=")
            << startId(QStringLiteral(" where ID<") + anchor, "desc", std::max<qint64>(seek.rows, 1) - 1);
        break;
    case PageSeek::From::End:
        sql << QStringLiteral("where id>=") << startId(QString(), "desc", std::max<qint64>(seek.rows, 1) - 1);
        break;
    }
    sql << QStringLiteral(" order by id");
    return sql;
}

QStringList PageQuery::count(const QString &table) { return {QStringLiteral("Select  count(*) as count1 from ") + table}; }

QStringList PageQuery::maxId(const QString &table) { return {QStringLiteral("Select  max(ID) as count1 from ") + table}; }

QStringList PageQuery::base(const QString &table) { return {QStringLiteral("select * from ") + table}; }

QStringList PageQuery::drop(const QString &table) { return {QStringLiteral("drop table ") + table}; }

} // namespace jianjie::records
