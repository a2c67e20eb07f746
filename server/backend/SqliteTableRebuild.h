#pragma once

#include "Backend.h"

#include <optional>

namespace jianjie::server {

// Changes a column's type on SQLite, which has no statement for it. Where the stored values
// stay as they are (a text widened or narrowed), only the table's declaration changes, so
// the table keeps its place among the tables. Otherwise the table is copied to one of the
// new shape, dropped and the copy renamed, in one savepoint, keeping the rows, the ID key
// with its sequence (IDs go on rising above the highest ever given), the indexes and
// triggers. A text too long for the new width is refused, naming it, instead of kept beyond
// the width. Used by the thread that holds the connection.
class SqliteTableRebuild {
public:
    explicit SqliteTableRebuild(Connection &connection) : m_connection(connection) {}

    // Throws DatabaseError, with nothing changed, when the column cannot change.
    void run(const dialect::TranslatedStatement::ColumnChange &change);

private:
    struct TableColumn {
        QString name;
        QString type;
        bool notNull = false;
        QString defaultValue;  // as SQLite keeps it, an expression; empty for none
        int keyPosition = 0;   // 1-based place in the primary key, 0 outside it
    };

    QList<ValueRow> rows(const QString &sql, const ValueRow &parameters = {});
    QList<TableColumn> columnsOf(const QString &table);
    QStringList uniqueConstraints(const QString &table);
    void refuseTooLong(const QString &table, const QString &column, int width);
    QString createStatement(const QString &name, const QList<TableColumn> &columns, const QStringList &uniques,
                            bool autoincrement);
    // The highest ID ever given, kept so that IDs of deleted rows are never given again.
    std::optional<qint64> sequence(const QString &table);
    // Writes the new declaration over the old one.
    void declare(const QString &table, const QString &createSql);
    void copy(const QString &table, const QString &createSql, const QStringList &columns,
              const QStringList &schemaSql, std::optional<qint64> sequence);

    Connection &m_connection;
};

} // namespace jianjie::server
