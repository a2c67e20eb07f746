#pragma once

#include "TsqlTranslator.h"
#include "Value.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace jianjie::server {

// Any failure of the database or of a statement; what() names the statement.
class DatabaseError : public std::runtime_error {
public:
    // Conflict: another session's work ended this transaction (a deadlock victim, a
    // serialization failure); the same work, done again, may well succeed.
    // Interrupted: the statement was stopped, its time up or its client gone; nothing of
    // the work it belonged to may go on.
    enum class Cause { Other, Conflict, Interrupted };

    using std::runtime_error::runtime_error;
    explicit DatabaseError(const QString &message, Cause cause = Cause::Other)
        : std::runtime_error(message.toStdString()), m_cause(cause)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    bool isConflict() const { return m_cause == Cause::Conflict; }
    bool isInterrupted() const { return m_cause == Cause::Interrupted; }

private:
    Cause m_cause = Cause::Other;
};

// Receives the cells of result rows in order, row after row; text as UTF-8 as the
// database holds it, so a result can be passed on without converting each cell.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void null() = 0;
    virtual void integer(qint64 value) = 0;
    virtual void real(double value) = 0;
    virtual void boolean(bool value) = 0;
    virtual void text(const char *utf8, size_t size) = 0;
    virtual void dateTime(const char *utf8, size_t size) = 0;
    virtual void blob(const char *data, size_t size) = 0;
    // About this many bytes of cells are coming; lets a sink allocate once.
    virtual void expect(size_t) {}
    // The cells of one row are all passed.
    virtual void endRow() {}
};

// Passes one value to a sink.
void writeValue(RowSink &sink, const Value &value);

// Rows of an open query, read in packets. Belongs to one Connection.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const QList<Column> &columns() const = 0;
    // Passes up to maxRows rows (all when maxRows <= 0) to the sink; sets *taken to
    // the number passed; returns true when no row is left.
    virtual bool fetchInto(int maxRows, RowSink &sink, int *taken) = 0;
    // Reads every remaining row into memory so the connection is free for writes.
    virtual void detach() = 0;

    // Appends up to maxRows rows as values; returns true when no row is left.
    bool fetch(int maxRows, QList<ValueRow> &rows);
};

// Column of a table to create: name, declared T-SQL type ("varchar(50)", "int", "bit"…).
// The column named ID is always the database-assigned ascending key.
struct ColumnDef {
    QString name;
    QString declaredType;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
};

// One database connection, used by one thread at a time. Statements come as T-SQL
// and are translated before they run; `#` tables live as long as the connection.
class Connection {
public:
    virtual ~Connection() = default;

    // Runs the text; every statement but the last must be a command, the last a query.
    virtual std::unique_ptr<Cursor> query(const QString &tsql) = 0;
    // Runs every statement of the text (one or more lines); returns rows changed by the last.
    virtual qint64 execute(const QString &tsql) = 0;

    // Native statements with bound parameters, used by the server's own writes.
    virtual qint64 executeNative(const QString &sql, const ValueRow &parameters) = 0;
    virtual std::unique_ptr<Cursor> queryNative(const QString &sql, const ValueRow &parameters) = 0;
    // A native statement the server runs again and again (the writes of a save), kept
    // prepared under its text while the connection lives. Returns the first row it yields,
    // empty when none; *changed, unless null, gets the rows it inserted, changed or deleted.
    virtual ValueRow runPrepared(const QString &sql, const ValueRow &parameters, qint64 *changed) = 0;
    // Whether `column` of the table is the key the database files its rows under, so that
    // insertedKey() tells what an insert gave it without the insert returning it.
    virtual bool isRowKey(const QString & /*nativeTable*/, const QString & /*column*/) { return false; }
    // The row key the last insert on this connection gave.
    virtual qint64 insertedKey() { return 0; }

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual void createTable(const TableDef &table) = 0;
    virtual bool tableExists(const QString &name) = 0;
    // Names of the tables of the database in the order they were made.
    virtual QStringList tableNames() = 0;
    // The table's name spelled for native statements, from its T-SQL spelling (`#x`, `[a b]`).
    virtual QString nativeTableName(const QString &tsqlName) = 0;
    virtual QString quoteIdentifier(const QString &name) = 0;
    // Placeholder for parameter n (1-based) in native statements.
    virtual QString parameter(int n) = 0;
    // A native condition true when both sides hold the same value or both are null, so
    // that one statement text serves whatever the values are.
    virtual QString nullSafeEquals(const QString &left, const QString &right) = 0;

    // Any statement running longer is stopped with an error; 0 means no limit.
    virtual void setStatementTimeout(int milliseconds) = 0;
    // Called from another thread while a call runs: true stops what the connection is running
    // (and, on some databases, what it starts next) with an error; false, before a call,
    // lets statements run again.
    virtual void setCancelled(bool cancelled) = 0;

    // The SQL the connection's native statements are written in.
    virtual dialect::Target dialect() const = 0;
    // True once the link to the database is gone; such a connection stays unusable.
    virtual bool isLost() const { return false; }
};

// A database that hands out connections; safe to call from any thread.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<Connection> connect() = 0;
};

// The backend named by a database argument: "sqlite:PATH" (or a plain path),
// "postgresql:CONNINFO" or a "postgresql://…" URI. Throws DatabaseError with a
// one-line reason when it cannot be reached or used.
std::unique_ptr<Backend> openBackend(const QString &database);

} // namespace jianjie::server
