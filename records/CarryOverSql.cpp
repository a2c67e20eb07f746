/*
 * Builds SQL statements, as lists of lines, that write a query result back to a record table.
 * changeStep copies the changed rows into a second table and updates the record table from it.
 * newRowStep inserts the result's new rows, and deleteStep deletes rows by ID. ID lists are cut
 * into chunks of idsPerStatement so each condition stays short enough to parse.
 */
#include "CarryOverSql.h"

#include <QRegularExpression>

namespace jianjie::records::CarryOverSql {

namespace {

// IDs per statement: a longer chain of "or ID=" lines is deeper than the database
// parses (SQLite stops at 1000), so longer lists take several statements.
constexpr qsizetype idsPerStatement = 500;

// Slices of at most idsPerStatement IDs: 1200 IDs give 500, 500 and 200; an empty list gives no
// chunks.
QList<QStringList> chunksOf(const QStringList &ids)
{
    QList<QStringList> chunks;
    for (qsizetype i = 0; i < ids.size(); i += idsPerStatement)
        chunks << ids.mid(i, idsPerStatement);
    return chunks;
}

// "first", "or ID=" + the others: the condition lines of an ID list.
void appendIdLines(QStringList &sql, const QString &first, const QString &further, const QStringList &ids)
{
    for (qsizetype i = 0; i < ids.size(); ++i)
        sql << (i == 0 ? first : further) + ids.at(i);
}

// Comma-separated names; with a prefix each becomes name=prefix+name, the form the update's set
// list needs.
void appendFieldLines(QStringList &sql, const QStringList &fields, const QString &prefix = QString())
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            sql << QStringLiteral(",");
        const QString name = fieldName(fields.at(i));
        sql << (prefix.isEmpty() ? name : name + u'=' + prefix + name);
    }
}

} // namespace

// Letters, digits and underscores, not starting with a digit, pass unchanged; anything else is
// bracketed with each ] doubled, so "a]b" becomes [a]]b].
QString fieldName(const QString &field)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_]*$)"));
    if (plain.match(field).hasMatch())
        return field;
    return u'[' + QString(field).replace(QStringLiteral("]"), QStringLiteral("]]")) + u']';
}

QStringList changeStep(const QString &result, const QString &copy, const QString &table, const QStringList &fields,
                       const QStringList &ids)
{
    const QList<QStringList> chunks = chunksOf(ids);
    // The first chunk creates copy with select into; with no IDs, value(0) is empty and no where
    // line is written.
    QStringList sql{QStringLiteral("select  *  into ") + copy + QStringLiteral(" from"), QStringLiteral("(select * from ") + result};
    appendIdLines(sql, QStringLiteral("where ID="), QStringLiteral("or ID="), chunks.value(0));
    sql << QStringLiteral(") as t");
    // Each further chunk appends into the copy the first one created.
    for (qsizetype i = 1; i < chunks.size(); ++i) {
        sql << QStringLiteral("insert into ") + copy << QStringLiteral("select * from ") + result;
        appendIdLines(sql, QStringLiteral("where ID="), QStringLiteral("or ID="), chunks.at(i));
    }
    sql << QStringLiteral("update ") + table + QStringLiteral(" set ");
    appendFieldLines(sql, fields, copy + u'.');
    // The update joins on ID, so only rows copied above are overwritten.
    sql << QStringLiteral(" from ") << table + u',' + copy
        << QStringLiteral("where ") + table + QStringLiteral(".ID=") + copy + QStringLiteral(".id");
    return sql;
}

QStringList newRowStep(const QString &result, const QString &table, const QStringList &fields, qint64 tempMaxId)
{
    QStringList sql{QStringLiteral("insert  into ") + table, QStringLiteral("(")};
    appendFieldLines(sql, fields);
    sql << QStringLiteral(")") << QStringLiteral("(select ");
    appendFieldLines(sql, fields);
    sql << QStringLiteral(" from ") + result << QStringLiteral("where ID > %1)").arg(tempMaxId);
    return sql;
}

QStringList deleteStep(const QString &table, const QStringList &ids)
{
    QStringList sql;
    // One delete statement per chunk, none for an empty list.
    for (const QStringList &chunk : chunksOf(ids)) {
        sql << QStringLiteral("delete from ") + table;
        appendIdLines(sql, QStringLiteral("where id="), QStringLiteral("or  id="), chunk);
    }
    return sql;
}

} // namespace jianjie::records::CarryOverSql
