#include "SqliteBackend.h"

#include "SpilledRows.h"

#include "SqliteTableRebuild.h"
#include "WalCheckpointer.h"
#include "TsqlTranslator.h"

#include <QHash>
#include <QStringEncoder>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <set>
#include <utility>

namespace jianjie::server {

namespace {

constexpr int busyTimeoutMs = 15000;
constexpr qsizetype maxPreparedStatements = 64;

using Clock = std::chrono::steady_clock;

QString errorText(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

QByteArray utf8(const QString &s) { return s.toUtf8(); }

void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const Value &value)
{
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                rc = sqlite3_bind_null(stmt, index);
            } else if constexpr (std::is_same_v<T, qint64>) {
                rc = sqlite3_bind_int64(stmt, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                rc = sqlite3_bind_double(stmt, index, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray bytes = v.toUtf8();
                rc = sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, bool>) {
                rc = sqlite3_bind_int(stmt, index, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, DateTimeText>) {
                const QByteArray bytes = v.text.toUtf8();
                rc = sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                rc = sqlite3_bind_blob(stmt, index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
        },
        value);
    if (rc != SQLITE_OK)
        throw DatabaseError(errorText(db));
}

const QString *textOf(const Value &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return text;
    if (const auto *dateTime = std::get_if<DateTimeText>(&value))
        return &dateTime->text;
    return nullptr;
}

// Binds the parameters of a statement that runs at once, its text converted into `buffer`,
// where SQLite reads it in place: no copy per value. The statement must be reset and its
// bindings cleared before the buffer is used again.
void bindInPlace(sqlite3 *db, sqlite3_stmt *stmt, const ValueRow &parameters, QByteArray &buffer)
{
    qsizetype space = 1;
    for (const Value &value : parameters)
        if (const QString *text = textOf(value))
            space += text->size() * 3;  // UTF-8 bytes at most per UTF-16 unit
    if (buffer.size() < space)
        buffer.resize(space);
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    char *out = buffer.data();
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QString *text = textOf(parameters.at(i));
        if (!text) {
            bindValue(db, stmt, int(i + 1), parameters.at(i));
            continue;
        }
        char *end = encoder.appendToBuffer(out, *text);
        if (sqlite3_bind_text(stmt, int(i + 1), out, int(end - out), SQLITE_STATIC) != SQLITE_OK)
            throw DatabaseError(errorText(db));
        out = end;
    }
}

Value readValue(sqlite3_stmt *stmt, int index, FieldType type)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_NULL:
        return std::monostate{};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, index);
        if (type == FieldType::Boolean)
            return v != 0;
        if (type == FieldType::Real)
            return double(v);
        return v;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, index);
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, index));
        return QByteArray(data, sqlite3_column_bytes(stmt, index));
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, index));
        QString s = QString::fromUtf8(text, sqlite3_column_bytes(stmt, index));
        if (type == FieldType::DateTime)
            return DateTimeText{s};
        return s;
    }
    }
}

// The same as readValue, straight into a sink.
void writeCell(RowSink &sink, sqlite3_stmt *stmt, int index, FieldType type)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_NULL:
        sink.null();
        return;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, index);
        if (type == FieldType::Boolean)
            sink.boolean(v != 0);
        else if (type == FieldType::Real)
            sink.real(double(v));
        else
            sink.integer(v);
        return;
    }
    case SQLITE_FLOAT:
        sink.real(sqlite3_column_double(stmt, index));
        return;
    case SQLITE_BLOB:
        sink.blob(static_cast<const char *>(sqlite3_column_blob(stmt, index)), size_t(sqlite3_column_bytes(stmt, index)));
        return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, index));
        const auto size = size_t(sqlite3_column_bytes(stmt, index));
        if (type == FieldType::DateTime)
            sink.dateTime(text, size);
        else
            sink.text(text, size);
    }
    }
}

FieldType typeOfValue(sqlite3_stmt *stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return FieldType::Integer;
    case SQLITE_FLOAT: return FieldType::Real;
    case SQLITE_BLOB: return FieldType::Blob;
    case SQLITE_TEXT: return FieldType::Text;
    default: return FieldType::Unknown;
    }
}

class SqliteConnection;

// A prepared statement stepped in packets; detach() buffers the rest so the
// connection can write (SQLite refuses to drop a table a pending read uses).
class SqliteCursor : public Cursor {
public:
    SqliteCursor(SqliteConnection *owner, sqlite3_stmt *stmt, QList<Column> columns, QList<ValueRow> firstRows, bool done);
    ~SqliteCursor() override;

    const QList<Column> &columns() const override { return m_columns; }
    bool fetchInto(int maxRows, RowSink &sink, int *taken) override;
    void detach() override;

private:
    void finalize();
    // Steps to the next row; false at the end. Throws on a failed read.
    bool step();

    SqliteConnection *m_owner;
    sqlite3_stmt *m_stmt;
    QList<Column> m_columns;
    QList<ValueRow> m_buffered;  // the first row, read to learn the columns' types
    qsizetype m_bufferedPos = 0;
    SpilledRows m_spilled;       // what detach() took off the statement
    QString m_detachError;  // a read that failed while detaching, reported after the rows before it
};

class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(const QString &path, std::shared_ptr<WalCheckpointer> checkpointer = {})
        : m_checkpointer(std::move(checkpointer))
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) {
            const QString message = m_db ? errorText(m_db) : QStringLiteral("out of memory");
            sqlite3_close(m_db);
            m_db = nullptr;
            throw DatabaseError(QStringLiteral("cannot open database %1: %2").arg(path, message));
        }
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        // A double-quoted name that is no column must be an error, not a text literal.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_progress_handler(m_db, 10000, &SqliteConnection::progress, this);
        try {
            runPlain(QStringLiteral("PRAGMA journal_mode=WAL"));
            runPlain(QStringLiteral("PRAGMA synchronous=NORMAL"));
            if (m_checkpointer)
                m_checkpointer->attach(m_db);
        } catch (const DatabaseError &error) {
            sqlite3_close(m_db);
            throw DatabaseError(QStringLiteral("cannot open database %1: %2").arg(path, error.message()));
        }
    }

    ~SqliteConnection() override
    {
        for (SqliteCursor *cursor : std::set<SqliteCursor *>(m_cursors))
            cursor->detach();
        dropPrepared();
        sqlite3_close(m_db);
    }

    sqlite3 *db() const { return m_db; }
    void registerCursor(SqliteCursor *cursor) { m_cursors.insert(cursor); }
    void unregisterCursor(SqliteCursor *cursor) { m_cursors.erase(cursor); }

    void setStatementTimeout(int milliseconds) override { m_timeoutMs = milliseconds; }
    void setCancelled(bool cancelled) override { m_cancelled = cancelled; }
    bool isCancelled() const { return m_cancelled; }

    std::unique_ptr<Cursor> query(const QString &tsql) override
    {
        const dialect::Translation translation = translate(tsql);
        if (translation.statements.isEmpty())
            throw DatabaseError(QStringLiteral("no statement: %1").arg(tsql));
        const auto &last = translation.statements.constLast();
        if (last.kind != dialect::TranslatedStatement::Kind::Query)
            throw DatabaseError(QStringLiteral("the last statement returns no rows: %1").arg(last.original));
        runAtomically(translation.statements.mid(0, translation.statements.size() - 1));
        return openCursor(last.sql, {}, last.original);
    }

    qint64 execute(const QString &tsql) override
    {
        return runAtomically(translate(tsql).statements);
    }

    qint64 executeNative(const QString &sql, const ValueRow &parameters) override
    {
        detachCursors();
        return runStatement(sql, parameters, sql);
    }

    std::unique_ptr<Cursor> queryNative(const QString &sql, const ValueRow &parameters) override
    {
        return openCursor(sql, parameters, sql);
    }

    ValueRow runPrepared(const QString &sql, const ValueRow &parameters, qint64 *changed) override
    {
        detachCursors();
        sqlite3_stmt *stmt = preparedStatement(sql);
        // Reset however it ends: a statement left stepping would keep its read open.
        struct Reset {
            sqlite3_stmt *stmt;
            ~Reset()
            {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
        } reset{stmt};
        bindInPlace(m_db, stmt, parameters, m_parameterText);
        startClock();
        ValueRow first;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                first << readValue(stmt, i, FieldType::Unknown);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
        }
        if (rc != SQLITE_DONE)
            fail(sql);
        if (changed)
            *changed = sqlite3_changes64(m_db);
        return first;
    }

    bool isRowKey(const QString &nativeTable, const QString &column) override
    {
        // Only a column declared INTEGER PRIMARY KEY, as the whole key, names the rowid.
        auto cursor = queryNative(QStringLiteral("PRAGMA table_info(%1)").arg(nativeTable), {});
        QList<ValueRow> rows;
        cursor->fetch(0, rows);
        int keyColumns = 0;
        bool named = false;
        for (const ValueRow &row : rows) {
            const auto *key = std::get_if<qint64>(&row.at(5));
            if (!key || *key == 0)
                continue;
            ++keyColumns;
            const auto *name = std::get_if<QString>(&row.at(1));
            const auto *type = std::get_if<QString>(&row.at(2));
            named = named
                    || (name && type && name->compare(column, Qt::CaseInsensitive) == 0
                        && type->compare(u"INTEGER", Qt::CaseInsensitive) == 0);
        }
        return named && keyColumns == 1;
    }

    qint64 insertedKey() override { return sqlite3_last_insert_rowid(m_db); }

    dialect::Target dialect() const override { return dialect::Target::Sqlite; }

    void begin() override
    {
        detachCursors();
        runPlain(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void commit() override { runPlain(QStringLiteral("COMMIT")); }
    void rollback() override
    {
        if (!sqlite3_get_autocommit(m_db))
            runPlain(QStringLiteral("ROLLBACK"));
    }

    void createTable(const TableDef &table) override
    {
        QStringList columns;
        for (const ColumnDef &column : table.columns) {
            if (column.name.compare(u"ID", Qt::CaseInsensitive) == 0)
                columns << quoteIdentifier(column.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            else
                columns << quoteIdentifier(column.name) + QLatin1Char(' ') + column.declaredType;
        }
        executeNative(QStringLiteral("CREATE TABLE %1 (%2)").arg(nativeTableName(table.name), columns.join(u", ")), {});
    }

    bool tableExists(const QString &name) override
    {
        const bool temporary = name.startsWith(u'#');
        auto cursor = queryNative(QStringLiteral("SELECT 1 FROM %1 WHERE type='table' AND name = ?1 COLLATE NOCASE")
                                      .arg(temporary ? QStringLiteral("sqlite_temp_master") : QStringLiteral("sqlite_master")),
                                  {name});
        QList<ValueRow> rows;
        cursor->fetch(1, rows);
        return !rows.isEmpty();
    }

    QStringList tableNames() override
    {
        auto cursor = queryNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                                 "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid"),
                                  {});
        QList<ValueRow> rows;
        cursor->fetch(0, rows);
        QStringList names;
        for (const ValueRow &row : rows)
            names << std::get<QString>(row.at(0));
        return names;
    }

    QString nativeTableName(const QString &tsqlName) override
    {
        return dialect::targetIdentifier(tsqlName, dialect::Target::Sqlite);
    }

    QString quoteIdentifier(const QString &name) override
    {
        QString quoted = name;
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }

    QString parameter(int n) override { return QStringLiteral("?%1").arg(n); }

    QString nullSafeEquals(const QString &left, const QString &right) override
    {
        return left + QStringLiteral(" IS ") + right;
    }

    void detachCursors()
    {
        for (SqliteCursor *cursor : std::set<SqliteCursor *>(m_cursors))
            cursor->detach();
    }

    [[noreturn]] void fail(const QString &statement)
    {
        const int code = sqlite3_errcode(m_db);
        if (code == SQLITE_INTERRUPT)
            throw DatabaseError(QStringLiteral("%1: %2").arg(interruptReason(), statement), DatabaseError::Cause::Interrupted);
        throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(errorText(m_db), statement));
    }

    QString interruptReason() const
    {
        return m_cancelled ? QStringLiteral("statement cancelled, the client gave up") : QStringLiteral("statement timed out");
    }

    void startClock() { m_deadline = m_timeoutMs > 0 ? Clock::now() + std::chrono::milliseconds(m_timeoutMs) : Clock::time_point::max(); }

private:
    static int progress(void *self)
    {
        const auto *connection = static_cast<SqliteConnection *>(self);
        return connection->m_cancelled || Clock::now() > connection->m_deadline ? 1 : 0;
    }

    dialect::Translation translate(const QString &tsql)
    {
        dialect::Translation translation = dialect::translate(tsql, dialect::Target::Sqlite);
        if (!translation.ok())
            throw DatabaseError(translation.error);
        return translation;
    }

    void runPlain(const QString &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QString::fromUtf8(message ? message : "");
            sqlite3_free(message);
            throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(text, sql));
        }
    }

    sqlite3_stmt *preparedStatement(const QString &sql)
    {
        if (sqlite3_stmt *kept = m_prepared.value(sql))
            return kept;
        // The statements of a save differ by the fields changed; a long-lived session
        // that saved many tables starts afresh rather than growing without end.
        if (m_prepared.size() >= maxPreparedStatements)
            dropPrepared();
        sqlite3_stmt *stmt = nullptr;
        const QByteArray bytes = utf8(sql);
        if (sqlite3_prepare_v3(m_db, bytes.constData(), int(bytes.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
            != SQLITE_OK)
            fail(sql);
        m_prepared.insert(sql, stmt);
        return stmt;
    }

    void dropPrepared()
    {
        for (sqlite3_stmt *stmt : std::as_const(m_prepared))
            sqlite3_finalize(stmt);
        m_prepared.clear();
    }

    sqlite3_stmt *prepare(const QString &sql, const ValueRow &parameters, const QString &original)
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray bytes = utf8(sql);
        if (sqlite3_prepare_v2(m_db, bytes.constData(), int(bytes.size()), &stmt, nullptr) != SQLITE_OK)
            fail(original);
        try {
            for (qsizetype i = 0; i < parameters.size(); ++i)
                bindValue(m_db, stmt, int(i + 1), parameters.at(i));
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        return stmt;
    }

    qint64 runStatement(const QString &sql, const ValueRow &parameters, const QString &original)
    {
        startClock();
        sqlite3_stmt *stmt = prepare(sql, parameters, original);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(original);
        return sqlite3_changes64(m_db);
    }

    // Several statements of one text stand or fall together, so a text that fails
    // half-way (a carry-over, a table change) leaves nothing half done.
    qint64 runAtomically(const QList<dialect::TranslatedStatement> &statements)
    {
        if (statements.size() == 1)
            return runTranslated(statements.constFirst());
        qint64 changed = 0;
        if (statements.isEmpty())
            return changed;
        detachCursors();
        runPlain(QStringLiteral("SAVEPOINT statements"));
        try {
            for (const auto &statement : statements)
                changed = runTranslated(statement);
        } catch (...) {
            sqlite3_exec(m_db, "ROLLBACK TO statements", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE statements", nullptr, nullptr, nullptr);
            throw;
        }
        runPlain(QStringLiteral("RELEASE statements"));
        return changed;
    }

    qint64 runTranslated(const dialect::TranslatedStatement &statement)
    {
        detachCursors();
        if (statement.kind == dialect::TranslatedStatement::Kind::SelectInto)
            return selectInto(statement);
        if (statement.kind == dialect::TranslatedStatement::Kind::ColumnRebuild) {
            SqliteTableRebuild(*this).run(statement.columnChange);
            return 0;
        }
        return runStatement(statement.sql, {}, statement.original);
    }

    // Makes the target from the select's columns with ID as the ascending key that
    // keeps the copied values and continues above them, as T-SQL's identity does.
    qint64 selectInto(const dialect::TranslatedStatement &statement)
    {
        sqlite3_stmt *stmt = prepare(statement.sql, {}, statement.original);
        QStringList keyed;
        QStringList plain;
        QStringList names;
        const int count = sqlite3_column_count(stmt);
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char *declared = sqlite3_column_decltype(stmt, i);
            const QString definition = quoteIdentifier(name) + QLatin1Char(' ') + QString::fromUtf8(declared ? declared : "");
            names << quoteIdentifier(name);
            if (name.compare(u"ID", Qt::CaseInsensitive) == 0) {
                keyed << quoteIdentifier(name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
                plain << quoteIdentifier(name) + QStringLiteral(" INTEGER");
            } else {
                keyed << definition;
                plain << definition;
            }
        }
        sqlite3_finalize(stmt);
        auto create = [&](const QStringList &definitions) {
            runStatement(QStringLiteral("CREATE %1TABLE %2 (%3)")
                             .arg(statement.intoTemporary ? QStringLiteral("TEMP ") : QString(), statement.intoTable,
                                  definitions.join(u", ")),
                         {}, statement.original);
        };
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) %3").arg(statement.intoTable, names.join(u", "), statement.sql);
        const bool ownTransaction = sqlite3_get_autocommit(m_db);
        if (ownTransaction)
            runPlain(QStringLiteral("SAVEPOINT select_into"));
        try {
            create(keyed);
            qint64 rows = 0;
            try {
                rows = runStatement(insert, {}, statement.original);
            } catch (const DatabaseError &) {
                if (sqlite3_extended_errcode(m_db) != SQLITE_CONSTRAINT_PRIMARYKEY || keyed == plain)
                    throw;
                // Rows of several tables may share an ID (a search over several tables).
                // T-SQL copies them all; then the ID is kept, but cannot be the key.
                runStatement(QStringLiteral("DROP TABLE %1%2")
                                 .arg(statement.intoTemporary ? QStringLiteral("temp.") : QString(), statement.intoTable),
                             {}, statement.original);
                create(plain);
                rows = runStatement(insert, {}, statement.original);
            }
            if (ownTransaction)
                runPlain(QStringLiteral("RELEASE select_into"));
            return rows;
        } catch (...) {
            if (ownTransaction) {
                sqlite3_exec(m_db, "ROLLBACK TO select_into", nullptr, nullptr, nullptr);
                sqlite3_exec(m_db, "RELEASE select_into", nullptr, nullptr, nullptr);
            }
            throw;
        }
    }

    std::unique_ptr<Cursor> openCursor(const QString &sql, const ValueRow &parameters, const QString &original)
    {
        startClock();
        sqlite3_stmt *stmt = prepare(sql, parameters, original);
        const int count = sqlite3_column_count(stmt);
        QList<Column> columns;
        for (int i = 0; i < count; ++i) {
            const char *declared = sqlite3_column_decltype(stmt, i);
            columns << columnFromDeclaredType(QString::fromUtf8(sqlite3_column_name(stmt, i)),
                                              QString::fromUtf8(declared ? declared : ""));
        }
        // Expressions have no declared type; the first row tells.
        QList<ValueRow> first;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < count; ++i)
                if (columns[i].type == FieldType::Unknown)
                    columns[i].type = typeOfValue(stmt, i);
            ValueRow row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row << readValue(stmt, i, columns.at(i).type);
            first << row;
        } else if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            fail(original);
        }
        for (Column &column : columns)
            if (column.type == FieldType::Unknown)
                column.type = FieldType::Text;
        return std::make_unique<SqliteCursor>(this, stmt, columns, first, rc != SQLITE_ROW);
    }

    std::shared_ptr<WalCheckpointer> m_checkpointer;
    sqlite3 *m_db = nullptr;
    std::set<SqliteCursor *> m_cursors;
    QHash<QString, sqlite3_stmt *> m_prepared;
    QByteArray m_parameterText;  // the text parameters of the prepared statement running
    int m_timeoutMs = 0;
    Clock::time_point m_deadline = Clock::time_point::max();
    std::atomic<bool> m_cancelled = false;
};

SqliteCursor::SqliteCursor(SqliteConnection *owner, sqlite3_stmt *stmt, QList<Column> columns, QList<ValueRow> firstRows, bool done)
    : m_owner(owner), m_stmt(stmt), m_columns(std::move(columns)), m_buffered(std::move(firstRows))
{
    if (done)
        finalize();
    else
        m_owner->registerCursor(this);
}

SqliteCursor::~SqliteCursor() { finalize(); }

void SqliteCursor::finalize()
{
    if (!m_stmt)
        return;
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_owner->unregisterCursor(this);
}

bool SqliteCursor::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        finalize();
        return false;
    }
    const QString sql = QString::fromUtf8(sqlite3_sql(m_stmt));
    const bool interrupted = rc == SQLITE_INTERRUPT;
    const QString message = interrupted ? m_owner->interruptReason() : errorText(m_owner->db());
    finalize();
    throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(message, sql),
                        interrupted ? DatabaseError::Cause::Interrupted : DatabaseError::Cause::Other);
}

bool SqliteCursor::fetchInto(int maxRows, RowSink &sink, int *taken)
{
    const bool all = maxRows <= 0;
    *taken = 0;
    while (m_bufferedPos < m_buffered.size() && (all || *taken < maxRows)) {
        for (const Value &value : std::as_const(m_buffered.at(m_bufferedPos)))
            writeValue(sink, value);
        sink.endRow();
        ++m_bufferedPos;
        ++*taken;
    }
    if (m_bufferedPos == m_buffered.size()) {
        m_buffered.clear();
        m_bufferedPos = 0;
        if (all || *taken < maxRows)
            *taken += m_spilled.readInto(all ? 0 : maxRows - *taken, sink);
        if (!m_spilled.hasUnread() && !m_detachError.isEmpty() && (all || *taken < maxRows))
            throw DatabaseError(std::exchange(m_detachError, QString()));
    }
    if (m_stmt)
        m_owner->startClock();
    const int count = int(m_columns.size());
    while (m_stmt && (all || *taken < maxRows) && step()) {
        for (int i = 0; i < count; ++i)
            writeCell(sink, m_stmt, i, m_columns.at(i).type);
        sink.endRow();
        ++*taken;
    }
    return !m_stmt && m_buffered.isEmpty() && !m_spilled.hasUnread() && m_detachError.isEmpty();
}

void SqliteCursor::detach()
{
    if (!m_stmt)
        return;
    m_owner->startClock();
    try {
        ValueRow row;
        row.reserve(m_columns.size());
        while (m_stmt && step()) {
            row.clear();
            for (int i = 0; i < m_columns.size(); ++i)
                row << readValue(m_stmt, i, m_columns.at(i).type);
            m_spilled.append(row);
        }
    } catch (const DatabaseError &error) {
        m_detachError = error.message();
    }
}

} // namespace

SqliteBackend::SqliteBackend(const QString &path) : m_path(path)
{
    SqliteConnection probe(m_path);
    m_checkpointer = std::make_shared<WalCheckpointer>(m_path);
}

std::unique_ptr<Connection> SqliteBackend::connect()
{
    return std::make_unique<SqliteConnection>(m_path, m_checkpointer);
}

} // namespace jianjie::server
