#include "SqliteTableRebuild.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace jianjie::server {

namespace {

QString textOf(const Value &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return QString();
}

// Text that QString::toLongLong cannot parse gives 0, so a missing or NULL cell reads as 0.
qint64 numberOf(const Value &value)
{
    if (const auto *number = std::get_if<qint64>(&value))
        return *number;
    return textOf(value).toLongLong();
}

// SQLite's affinity of a declared type: what its values are stored as.
QChar affinityOf(const QString &declaredType)
{
    // The tests run in SQLite's order, so "BIGINT" gives 'i', "DOUBLE" gives 'r', and
    // "DECIMAL(10,2)" falls through to 'n'.
    const QString type = declaredType.toUpper();
    if (type.contains(u"INT"))
        return u'i';
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return u't';
    if (type.isEmpty() || type.contains(u"BLOB"))
        return u'b';
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB"))
        return u'r';
    return u'n';
}

bool containsWord(const QString &sql, const QString &word)
{
    // The \b boundaries keep a name such as "checked" from matching "check". The word goes into
    // the pattern unescaped, so callers pass plain letters only.
    return sql.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word),
                                           QRegularExpression::CaseInsensitiveOption));
}

} // namespace

QList<ValueRow> SqliteTableRebuild::rows(const QString &sql, const ValueRow &parameters)
{
    QList<ValueRow> result;
    m_connection.queryNative(sql, parameters)->fetch(0, result);
    return result;
}

QList<SqliteTableRebuild::TableColumn> SqliteTableRebuild::columnsOf(const QString &table)
{
    QList<TableColumn> columns;
    // table_info rows are (cid, name, type, notnull, dflt_value, pk), so cells 1 to 5 fill the
    // struct in that order.
    for (const ValueRow &row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(m_connection.quoteIdentifier(table))))
        columns.append({textOf(row.at(1)), textOf(row.at(2)), numberOf(row.at(3)) != 0, textOf(row.at(4)),
                        int(numberOf(row.at(5)))});
    return columns;
}

QStringList SqliteTableRebuild::uniqueConstraints(const QString &table)
{
    QStringList constraints;
    for (const ValueRow &index : rows(QStringLiteral("PRAGMA index_list(%1)").arg(m_connection.quoteIdentifier(table)))) {
        // index_list's cell 3 is the origin. Only 'u' indexes come from UNIQUE constraints; CREATE
        // INDEX ones are 'c' and come back through their stored SQL instead.
        if (textOf(index.at(3)) != u"u")
            continue;
        QStringList columns;
        // index_info gives (seqno, cid, name) per key column in key order, so cell 2 is the column
        // name.
        for (const ValueRow &part :
             rows(QStringLiteral("PRAGMA index_info(%1)").arg(m_connection.quoteIdentifier(textOf(index.at(1))))))
            columns << m_connection.quoteIdentifier(textOf(part.at(2)));
        constraints << QStringLiteral("UNIQUE (%1)").arg(columns.join(u", "));
    }
    return constraints;
}

void SqliteTableRebuild::refuseTooLong(const QString &table, const QString &column, int width)
{
    const QString name = m_connection.quoteIdentifier(column);
    // Fetches only the single longest value above the width, so the message can quote it. For
    // example, width 10 and a longest value of 14 characters gives "holds a text of 14 characters,
    // longer than the new width 10".
    const QList<ValueRow> longest =
        rows(QStringLiteral("SELECT %1, length(%1) FROM %2 WHERE length(%1) > ?1 ORDER BY length(%1) DESC LIMIT 1")
                 .arg(name, m_connection.quoteIdentifier(table)),
             {qint64(width)});
    if (!longest.isEmpty())
        throw DatabaseError(QStringLiteral("column %1 holds a text of %2 characters, longer than the new width %3: %4")
                                .arg(column)
                                .arg(numberOf(longest.constFirst().at(1)))
                                .arg(width)
                                .arg(textOf(longest.constFirst().at(0))));
}

QString SqliteTableRebuild::createStatement(const QString &name, const QList<TableColumn> &columns,
                                            const QStringList &uniques, bool autoincrement)
{
    QList<TableColumn> key;
    std::copy_if(columns.cbegin(), columns.cend(), std::back_inserter(key),
                 [](const TableColumn &column) { return column.keyPosition > 0; });
    // Sorting by keyPosition restores the declared key order, so a key of (b, a) stays (b, a).
    std::sort(key.begin(), key.end(), [](const TableColumn &a, const TableColumn &b) { return a.keyPosition < b.keyPosition; });
    // Only a single INTEGER PRIMARY KEY is the rowid that AUTOINCREMENT counts on.
    const bool rowidKey = key.size() == 1 && key.constFirst().type.compare(u"INTEGER", Qt::CaseInsensitive) == 0;

    QStringList definitions;
    for (const TableColumn &column : columns) {
        QString definition = m_connection.quoteIdentifier(column.name) + u' ' + column.type;
        if (rowidKey && column.keyPosition == 1)
            definition += autoincrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
        if (column.notNull)
            definition += QStringLiteral(" NOT NULL");
        if (!column.defaultValue.isEmpty())
            definition += QStringLiteral(" DEFAULT ") + column.defaultValue;
        definitions << definition;
    }
    // A composite key, or one not typed INTEGER, becomes a table constraint. For example, keys
    // a(1) and b(2) give PRIMARY KEY ("a", "b").
    if (!key.isEmpty() && !rowidKey) {
        QStringList names;
        for (const TableColumn &column : std::as_const(key))
            names << m_connection.quoteIdentifier(column.name);
        definitions << QStringLiteral("PRIMARY KEY (%1)").arg(names.join(u", "));
    }
    definitions += uniques;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(m_connection.quoteIdentifier(name), definitions.join(u", "));
}

std::optional<qint64> SqliteTableRebuild::sequence(const QString &table)
{
    // sqlite_sequence exists once some table has AUTOINCREMENT.
    if (rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
        return std::nullopt;
    // Both the missing sequence table and a table without a row in it give nullopt, and copy then
    // leaves sqlite_sequence alone.
    const QList<ValueRow> found = rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {table});
    if (found.isEmpty())
        return std::nullopt;
    return numberOf(found.constFirst().at(0));
}

void SqliteTableRebuild::run(const dialect::TranslatedStatement::ColumnChange &change)
{
    const QList<ValueRow> tables = rows(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
        {change.table});
    if (tables.isEmpty())
        throw DatabaseError(QStringLiteral("no such table: %1").arg(change.table));
    const QString table = textOf(tables.constFirst().at(0));
    const QString tableSql = textOf(tables.constFirst().at(1));
    if (containsWord(tableSql, QStringLiteral("check")) || containsWord(tableSql, QStringLiteral("references")))
        throw DatabaseError(QStringLiteral("ALTER COLUMN: table %1 has CHECK or FOREIGN KEY constraints that a copy "
                                           "would not keep")
                                .arg(table));

    QList<TableColumn> columns = columnsOf(table);
    const auto changed = std::find_if(columns.begin(), columns.end(), [&](const TableColumn &column) {
        return column.name.compare(change.column, Qt::CaseInsensitive) == 0;
    });
    if (changed == columns.end())
        throw DatabaseError(QStringLiteral("no such column: %1.%2").arg(table, change.column));
    // Refused before anything is written, like every check above, so run throws with the schema
    // untouched.
    if (changed->keyPosition > 0)
        throw DatabaseError(QStringLiteral("ALTER COLUMN: the key column %1 keeps its type").arg(changed->name));
    // Only a positive textWidth is checked; 0 means the change carries no width to enforce.
    if (change.textWidth > 0)
        refuseTooLong(table, changed->name, change.textWidth);
    // Stored values stay as they are when the affinity does and no new NOT NULL needs checking.
    const bool inPlace = affinityOf(changed->type) == affinityOf(change.type) && (changed->notNull || !change.notNull);
    // inPlace must be computed before the type is overwritten. For example, VARCHAR(50) to
    // VARCHAR(20) keeps 't' and stays in place, while INTEGER to TEXT changes affinity and is
    // copied.
    changed->type = change.type;
    changed->notNull = change.notNull;
    const bool autoincrement = containsWord(tableSql, QStringLiteral("autoincrement"));
    const QStringList uniques = uniqueConstraints(table);
    // Any UNIQUE constraint sends the change down the copy path, even when the values themselves
    // stay.
    if (inPlace && uniques.isEmpty()) {
        declare(table, createStatement(table, columns, uniques, autoincrement));
        return;
    }

    QStringList names;
    for (const TableColumn &column : std::as_const(columns))
        names << m_connection.quoteIdentifier(column.name);
    QStringList schemaSql;
    // Indexes and triggers are read before the DROP deletes them. Auto-indexes have NULL sql and
    // are skipped, since the UNIQUE constraints recreate them. Ordering by type puts indexes
    // before triggers.
    for (const ValueRow &row : rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                   "AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY type, rowid"),
                                    {table}))
        schemaSql << textOf(row.at(0));
    // The columns list is reused as both the INSERT and the SELECT list, so values land in the
    // same columns by name.
    copy(table, createStatement(table + QStringLiteral("_rebuild"), columns, uniques, autoincrement),
         names, schemaSql, sequence(table));
}

void SqliteTableRebuild::declare(const QString &table, const QString &createSql)
{
    // The current version is read before the savepoint so the new one is exactly one higher.
    const qint64 version = numberOf(rows(QStringLiteral("PRAGMA schema_version")).constFirst().at(0));
    m_connection.executeNative(QStringLiteral("SAVEPOINT column_declaration"), {});
    try {
        m_connection.executeNative(QStringLiteral("PRAGMA writable_schema = ON"), {});
        m_connection.executeNative(QStringLiteral("UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2"),
                                   {createSql, table});
        // Every connection reads the schema again before its next statement.
        m_connection.executeNative(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1), {});
        m_connection.executeNative(QStringLiteral("PRAGMA writable_schema = OFF"), {});
        m_connection.executeNative(QStringLiteral("RELEASE column_declaration"), {});
    } catch (...) {
        // writable_schema is switched off first so the connection never stays able to write
        // sqlite_master after a failure. ROLLBACK TO keeps the savepoint open, so RELEASE follows.
        m_connection.executeNative(QStringLiteral("PRAGMA writable_schema = OFF"), {});
        m_connection.executeNative(QStringLiteral("ROLLBACK TO column_declaration"), {});
        m_connection.executeNative(QStringLiteral("RELEASE column_declaration"), {});
        throw;
    }
}

void SqliteTableRebuild::copy(const QString &table, const QString &createSql, const QStringList &columns,
                              const QStringList &schemaSql, std::optional<qint64> sequence)
{
    // The copy is named after the table plus "_rebuild", matching the name createStatement was
    // given in run.
    const QString copyName = m_connection.quoteIdentifier(table + QStringLiteral("_rebuild"));
    const QString quoted = m_connection.quoteIdentifier(table);
    m_connection.executeNative(QStringLiteral("SAVEPOINT column_rebuild"), {});
    try {
        m_connection.executeNative(createSql, {});
        // INSERT ... SELECT checks each row against the new declaration, so a NULL under a new NOT
        // NULL fails here and rolls everything back.
        m_connection.executeNative(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                                       .arg(copyName, columns.join(u", "), quoted),
                                   {});
        m_connection.executeNative(QStringLiteral("DROP TABLE %1").arg(quoted), {});
        // Views naming the table would make a checking rename fail while it is gone.
        m_connection.executeNative(QStringLiteral("PRAGMA legacy_alter_table = ON"), {});
        m_connection.executeNative(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(copyName, quoted), {});
        m_connection.executeNative(QStringLiteral("PRAGMA legacy_alter_table = OFF"), {});
        // Recreated only after the rename, so they attach to the table under its old name.
        for (const QString &sql : schemaSql)
            m_connection.executeNative(sql, {});
        if (sequence) {
            // Whatever sqlite_sequence row now sits under the table's name is replaced by one row.
            // Its seq is the larger of the old seq and the highest rowid. For example, an old seq
            // of 120 with rows now ending at 95 keeps 120.
            m_connection.executeNative(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?1"), {table});
            m_connection.executeNative(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) "
                                                      "SELECT ?1, max(?2, coalesce(max(rowid), 0)) FROM %1")
                                           .arg(quoted),
                                       {table, *sequence});
        }
        m_connection.executeNative(QStringLiteral("RELEASE column_rebuild"), {});
    } catch (...) {
        // The ROLLBACK TO also undoes the DROP, so the original table and its rows come back.
        m_connection.executeNative(QStringLiteral("PRAGMA legacy_alter_table = OFF"), {});
        m_connection.executeNative(QStringLiteral("ROLLBACK TO column_rebuild"), {});
        m_connection.executeNative(QStringLiteral("RELEASE column_rebuild"), {});
        throw;
    }
}

} // namespace jianjie::server
