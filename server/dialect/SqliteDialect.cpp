/*
 * Supplies SQLite's text for each SQL fragment a TargetDialect is asked for: reserved-word lookup,
 * paging clauses, concatenation, date and null functions, and the DDL for tables, indexes and
 * columns. Each method only builds a string from its arguments. It runs nothing and quotes nothing
 * it is given, except index names, which indexName quotes. Temporary objects reach SQLite's temp
 * schema in two ways: CREATE TABLE uses the TEMP keyword, while DROP TABLE and the index
 * statements prefix the name with "temp.". alterColumnType answers with an empty string when no
 * single statement can make the change.
 */
#include "SqliteDialect.h"

#include <QSet>

namespace jianjie::dialect {

bool SqliteDialect::isReservedWord(const QString &lowerWord) const
{
    // The set is built once, by the lambda, on the first call, and C++ initialises a
    // function-local static only once even if first calls overlap. The lookup is case-sensitive,
    // so the caller must pass the word already lowercased: "SELECT" would not be found, "select"
    // would.
    static const QSet<QString> words = [] {
        static const char *const list[] = {
            "abort", "action", "add", "after", "all", "alter", "always", "analyze", "and", "as", "asc",
            "attach", "autoincrement", "before", "begin", "between", "by", "cascade", "case", "cast",
            "check", "collate", "column", "commit", "conflict", "constraint", "create", "cross",
            "current", "current_date", "current_time", "current_timestamp", "database", "default",
            "deferrable", "deferred", "delete", "desc", "detach", "distinct", "do", "drop", "each",
            "else", "end", "escape", "except", "exclude", "exclusive", "exists", "explain", "fail",
            "filter", "first", "following", "for", "foreign", "from", "full", "generated", "glob",
            "group", "groups", "having", "if", "ignore", "immediate", "in", "index", "indexed",
            "initially", "inner", "insert", "instead", "intersect", "into", "is", "isnull", "join",
            "key", "last", "left", "like", "limit", "match", "materialized", "natural", "no", "not",
            "nothing", "notnull", "null", "nulls", "of", "offset", "on", "or", "order", "others",
            "outer", "over", "partition", "plan", "pragma", "preceding", "primary", "query", "raise",
            "range", "recursive", "references", "regexp", "reindex", "release", "rename", "replace",
            "restrict", "returning", "right", "rollback", "row", "rows", "savepoint", "select", "set",
            "table", "temp", "temporary", "then", "ties", "to", "transaction", "trigger", "unbounded",
            "union", "unique", "update", "using", "vacuum", "values", "view", "virtual", "when",
            "where", "window", "with", "without"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words.contains(lowerWord);
}

// The count is inserted as given, so it may be a number or an expression: "10" gives "LIMIT 10".
QString SqliteDialect::limitClause(const QString &count) const
{
    return QStringLiteral("LIMIT ") + count;
}

// Examples: count "" and offset "20" give "LIMIT -1 OFFSET 20"; count "5" and offset "10" give
// "LIMIT 5 OFFSET 10". Both values are substituted in one arg() call, so a '%' inside the count is
// not read as a placeholder for the offset.
QString SqliteDialect::offsetClause(const QString &count, const QString &offset) const
{
    // SQLite has no OFFSET without LIMIT; -1 is its "no limit".
    return QStringLiteral("LIMIT %1 OFFSET %2").arg(count.isEmpty() ? QStringLiteral("-1") : count, offset);
}

QString SqliteDialect::concatenationOperator() const
{
    return QStringLiteral("||");
}

QString SqliteDialect::currentDateTime() const
{
    // The 'localtime' modifier turns SQLite's UTC "now" into the server's local time. The value
    // comes back as text of the form YYYY-MM-DD HH:MM:SS.
    return QStringLiteral("datetime('now','localtime')");
}

QString SqliteDialect::ifNullFunction() const
{
    return QStringLiteral("ifnull");
}

// rtrim with ' ' removes only trailing spaces, not tabs or newlines: 'ab  ' gives 2 and '   '
// gives 0.
QString SqliteDialect::lengthWithoutTrailingBlanks(const QString &argument) const
{
    return QStringLiteral("length(rtrim(%1,' '))").arg(argument);
}

QString SqliteDialect::createTableHead(const QString &table, bool temporary) const
{
    // The name is left unqualified here. TEMP already puts the table in the temp schema, unlike
    // dropTable, which has to name that schema.
    return (temporary ? QStringLiteral("CREATE TEMP TABLE ") : QStringLiteral("CREATE TABLE ")) + table;
}

// The type name is ignored because SQLite accepts AUTOINCREMENT only on a column declared INTEGER
// PRIMARY KEY. The column therefore always becomes INTEGER and becomes the table's primary key,
// whatever type the source gave.
QString SqliteDialect::identityColumn(const QString &column, const QString &) const
{
    return column + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
}

// Example: dropTable("t", true, true) gives "DROP TABLE IF EXISTS temp.t".
QString SqliteDialect::dropTable(const QString &table, bool temporary, bool ifExists) const
{
    // The temp schema named outright, so `drop table #x` can never reach a file table.
    return QStringLiteral("DROP TABLE ") + (ifExists ? QStringLiteral("IF EXISTS ") : QString())
           + (temporary ? QStringLiteral("temp.") : QString()) + table;
}

// SQLite index names share one namespace per schema, so the table name is joined in front to keep
// same-named indexes on different tables apart. For table Orders and index ix, the result is
// quoteName("Orders_ix"), with "temp." placed outside the quotes when the index is temporary.
QString SqliteDialect::indexName(const QString &tableName, const QString &indexName, bool temporary) const
{
    return (temporary ? QStringLiteral("temp.") : QString()) + quoteName(tableName + u'_' + indexName);
}

QString SqliteDialect::createIndex(bool unique, const QString &table, const QString &tableName,
                                   const QString &indexName, bool temporary, const QString &columns) const
{
    // The table after ON stays unqualified; the index name's "temp." prefix gives the schema.
    // Example: unique, temporary, table "t", index "ix", columns "a, b" give "CREATE UNIQUE INDEX
    // temp.<quoted t_ix> ON t(a, b)".
    return QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), this->indexName(tableName, indexName, temporary),
             table, columns);
}

QString SqliteDialect::dropIndex(const QString &tableName, const QString &indexName, bool temporary,
                                 bool ifExists) const
{
    // Uses the same indexName as createIndex, so a drop finds exactly the index that the create
    // made. The table appears only inside that composed name.
    return QStringLiteral("DROP INDEX ") + (ifExists ? QStringLiteral("IF EXISTS ") : QString())
           + this->indexName(tableName, indexName, temporary);
}

QString SqliteDialect::addColumn(const QString &table, const QString &definition) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition);
}

QString SqliteDialect::dropColumn(const QString &table, const QString &column) const
{
    // The table and column go into the text as given, with no quoting, so the caller must pass
    // them already spelled.
    return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column);
}

// The caller reads an empty result as "rebuild the column another way", so this must stay empty
// and not become an error string.
QString SqliteDialect::alterColumnType(const QString &, const QString &, const QString &, bool) const
{
    // SQLite cannot change a column's type in place.
    return QString();
}

} // namespace jianjie::dialect
