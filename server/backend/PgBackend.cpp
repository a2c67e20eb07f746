/*
 * Runs the server's database interface on PostgreSQL through libpq. PgBackend pools idle PGconn
 * handles and holds a mutex-guarded map from folded names to declared spellings. Each PgConnection
 * borrows one handle for its lifetime and gives it back, reset by DISCARD ALL, only when it is
 * still connected and outside a transaction. PgConnection translates T-SQL to PostgreSQL, runs the
 * statements singly or inside a transaction or savepoint, and turns each failed result into a
 * DatabaseError via check and fail. Query rows come through PgCursor, which reads text-format
 * results of a held cursor in chunks and writes each cell into a RowSink by column type.
 */
#include "PgBackend.h"

#include "PostgresDialect.h"

#include <libpq-fe.h>

#include <QHash>
#include <QLocale>

#include <charconv>
#include <cstring>
#include <string>

namespace jianjie::server {

namespace {

// Type OIDs of PostgreSQL's built-in types; they are fixed in its catalog.
enum TypeOid : Oid {
    BoolOid = 16, ByteaOid = 17, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25,
    OidOid = 26, Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082,
    TimeOid = 1083, TimestampOid = 1114, TimestamptzOid = 1184, NumericOid = 1700,
};

// Rows fetched from a cursor at a time: a whole record page comes in one go.
constexpr int fetchChunk = 5000;
// Connections kept for reuse; more than this are closed when given back.
constexpr size_t maxIdleConnections = 32;
// Prepared statements a connection keeps at most.
constexpr qsizetype maxPreparedStatements = 64;

// Where the declared spellings of names are kept, beside the tables.
const char *const spellingTable = "jianjie_spelling";

// Settings every session relies on, whatever the server's defaults.
const char *const sessionSettings =
    "SET standard_conforming_strings = on; SET datestyle = 'ISO, YMD'; SET extra_float_digits = 1; "
    "SET client_min_messages = warning";

// Lets Result own a PGresult, so every exit path, including a thrown DatabaseError, frees it with
// PQclear.
struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Installed as the notice processor so server notices are dropped rather than printed by libpq's
// default processor to stderr.
void quietNotices(void *, const char *) {}

// simplified() trims and collapses whitespace, line breaks included, so a libpq error text reads
// as one line; a null pointer becomes an empty string.
QString oneLine(const char *text)
{
    return QString::fromUtf8(text ? text : "").simplified();
}

// The statement as a message quotes it: one line, cut when long.
QString excerpt(const QString &statement)
{
    // Example: a 500-character statement becomes its first 300 characters followed by an ellipsis;
    // runs of whitespace, line breaks included, collapse to one space first.
    QString line = statement.simplified();
    if (line.size() > 300)
        line = line.left(300) + u'…';
    return line;
}

// Opens a new session or throws DatabaseError; the caller owns the returned handle and must end it
// with PQfinish or hand it to giveBack.
PGconn *openConnection(const QString &conninfo)
{
    const QByteArray info = conninfo.toUtf8();
    // The given string may override the time-out; the encoding is ours to choose.
    const char *keywords[] = {"connect_timeout", "dbname", "client_encoding", "fallback_application_name", nullptr};
    const char *values[] = {"10", info.constData(), "UTF8", "jianjie-server", nullptr};
    // expand_dbname is 1, so a full connection string given as dbname is parsed into its own
    // keywords rather than taken as a database name.
    PGconn *connection = PQconnectdbParams(keywords, values, 1);
    // libpq returns null here only when it could not allocate the connection object.
    if (!connection)
        throw DatabaseError(QStringLiteral("cannot connect to PostgreSQL: out of memory"));
    // A failed handle is still allocated, so it is finished before the throw.
    if (PQstatus(connection) != CONNECTION_OK) {
        const QString message = oneLine(PQerrorMessage(connection));
        PQfinish(connection);
        throw DatabaseError(QStringLiteral("cannot connect to PostgreSQL: %1").arg(message));
    }
    PQsetNoticeProcessor(connection, quietNotices, nullptr);
    return connection;
}

// Maps a result column's type OID to a FieldType; any type not listed, text and name included,
// falls back to Text with no size.
Column columnOf(const PGresult *result, int index)
{
    Column column;
    column.name = QString::fromUtf8(PQfname(result, index));
    const int modifier = PQfmod(result, index);
    switch (PQftype(result, index)) {
    case BoolOid:
        column.type = FieldType::Boolean;
        break;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        column.type = FieldType::Integer;
        break;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        column.type = FieldType::Real;
        break;
    case DateOid:
    case TimeOid:
    case TimestampOid:
    case TimestamptzOid:
        column.type = FieldType::DateTime;
        break;
    case ByteaOid:
        column.type = FieldType::Blob;
        break;
    // Example: varchar(50) arrives with modifier 54 and gives size 50; a varchar without a
    // declared length has modifier -1 and gives 0.
    case BpcharOid:
    case VarcharOid:
        column.type = FieldType::Text;
        // The declared length travels in the modifier, after a 4-byte header.
        column.size = modifier >= 4 ? modifier - 4 : 0;
        break;
    default:
        column.type = FieldType::Text;
        break;
    }
    return column;
}

// Reported names are folded, so each is replaced by its declared spelling when the backend knows
// one; other names pass through unchanged.
QList<Column> columnsOf(const PGresult *result, const PgBackend &backend)
{
    QList<Column> columns;
    const int count = PQnfields(result);
    columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        columns << columnOf(result, i);
        columns.last().name = backend.spelling(columns.last().name);
    }
    return columns;
}

// One cell of a text-format result, straight into the sink.
void writeCell(RowSink &sink, const PGresult *result, int row, int column, FieldType type)
{
    // Null is checked first because PQgetvalue gives an empty string for a null cell, which would
    // look like an empty text.
    if (PQgetisnull(result, row, column)) {
        sink.null();
        return;
    }
    const char *text = PQgetvalue(result, row, column);
    const auto size = size_t(PQgetlength(result, row, column));
    switch (type) {
    case FieldType::Boolean:
        // PostgreSQL's text form of a boolean is 't' or 'f'.
        sink.boolean(text[0] == 't');
        return;
    case FieldType::Integer: {
        qint64 value = 0;
        // If the text does not parse, from_chars leaves value as it was, so the sink receives 0.
        std::from_chars(text, text + size, value);
        sink.integer(value);
        return;
    }
    case FieldType::Real: {
        double value = 0;
        std::from_chars(text, text + size, value);
        sink.real(value);
        return;
    }
    case FieldType::DateTime: {
        // A time stamp at midnight is a date, as the client writes dates.
        static const char midnight[] = " 00:00:00";
        const size_t midnightSize = sizeof midnight - 1;
        // Only timestamp without time zone is trimmed: a value ending in " 00:00:00" loses those
        // nine characters so the sink gets the date part, while any other time, fractional seconds
        // included, passes whole.
        if (PQftype(result, column) == TimestampOid && size > midnightSize
            && std::memcmp(text + size - midnightSize, midnight, midnightSize) == 0)
            sink.dateTime(text, size - midnightSize);
        else
            sink.dateTime(text, size);
        return;
    }
    case FieldType::Blob: {
        size_t length = 0;
        // A bytea cell arrives escaped in text form; PQunescapeBytea decodes it into new memory
        // released by PQfreemem, and if it returns null the sink gets zero bytes.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        sink.blob(reinterpret_cast<const char *>(bytes), bytes ? length : 0);
        PQfreemem(bytes);
        return;
    }
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    // Text, Unknown and every type mapped to Text by default are passed as raw bytes, UTF-8
    // because the connection sets that client encoding.
    sink.text(text, size);
}

// Parameters of a native statement in libpq's form: text, typed by their place in
// the statement, except bytes, which go as binary bytea.
class Parameters {
public:
    // Every vector is sized once before any value is set: m_values holds c_str pointers into
    // m_storage, which must not reallocate afterwards. A null keeps a null pointer, length 0, text
    // format and type 0, so the server infers its type.
    explicit Parameters(const ValueRow &values)
    {
        const auto count = size_t(values.size());
        m_storage.resize(count);
        m_values.resize(count, nullptr);
        m_lengths.resize(count, 0);
        m_formats.resize(count, 0);
        m_types.resize(count, 0);
        for (size_t i = 0; i < count; ++i)
            set(i, values.at(qsizetype(i)));
    }

    int count() const { return int(m_values.size()); }
    const Oid *types() const { return m_types.data(); }
    const char *const *values() const { return m_values.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }

private:
    // Writes value's libpq form into m_storage[i]. Example: qint64 42 becomes "42", and the double
    // 0.1 becomes "0.1" rather than a longer expansion because of FloatingPointShortest.
    void set(size_t i, const Value &value)
    {
        std::string &text = m_storage[i];
        bool isNull = false;
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    isNull = true;
                } else if constexpr (std::is_same_v<T, qint64>) {
                    text = std::to_string(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    text = QString::number(v, 'g', QLocale::FloatingPointShortest).toStdString();
                } else if constexpr (std::is_same_v<T, QString>) {
                    text = v.toStdString();
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Read as a boolean by boolean columns and as a number by number columns.
                    text = v ? "1" : "0";
                } else if constexpr (std::is_same_v<T, DateTimeText>) {
                    text = v.text.toStdString();
                } else if constexpr (std::is_same_v<T, QByteArray>) {
                    text.assign(v.constData(), size_t(v.size()));
                    // Bytes go as binary with the bytea type, so no escaping is needed and zero
                    // bytes survive; m_lengths carries their size.
                    m_formats[i] = 1;
                    m_types[i] = ByteaOid;
                }
            },
            value);
        // A null leaves m_values[i] as nullptr, which libpq sends as SQL NULL.
        if (isNull)
            return;
        m_values[i] = text.c_str();
        m_lengths[i] = int(text.size());
    }

    std::vector<std::string> m_storage;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    std::vector<Oid> m_types;
};

class PgConnection;

// Rows of a query. Client queries read through a held cursor in chunks, so a large
// result stays in the database and no transaction stays open between calls; the
// server's own queries come whole in one result.
class PgCursor : public Cursor {
public:
    PgCursor(PgConnection *owner, QByteArray portal, Result first, bool atEnd);
    ~PgCursor() override;

    const QList<Column> &columns() const override { return m_columns; }
    bool fetchInto(int maxRows, RowSink &sink, int *taken) override;
    void detach() override {}

private:
    PgConnection *m_owner;
    QByteArray m_portal;  // empty when every row came with the first result
    Result m_result;
    // Index of the next row of m_result to hand out; reset to 0 whenever a new chunk replaces
    // m_result.
    int m_row = 0;
    // True once a fetch returned fewer rows than asked for, so the portal holds nothing more.
    bool m_portalAtEnd;
    QList<Column> m_columns;
    // Column types copied out of m_columns so writeCell can switch on them per cell.
    std::vector<FieldType> m_types;
};

class PgConnection : public Connection {
public:
    // Takes ownership of connection: if the session settings fail, it finishes the handle before
    // throwing, so the caller must not finish it again.
    PgConnection(PgBackend *backend, PGconn *connection) : m_backend(backend), m_db(connection)
    {
        Result result(PQexec(m_db, sessionSettings));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            const QString message = oneLine(PQerrorMessage(m_db));
            PQfinish(m_db);
            throw DatabaseError(QStringLiteral("cannot prepare the PostgreSQL session: %1").arg(message));
        }
        // Made once while the connection is good; setCancelled uses it and the destructor frees
        // it.
        m_cancel = PQgetCancel(m_db);
    }

    // A lost session, or one still inside a transaction (an aborted one included), is closed; only
    // an idle, connected one goes back to the pool, where giveBack resets it.
    ~PgConnection() override
    {
        PQfreeCancel(m_cancel);
        if (isLost() || PQtransactionStatus(m_db) != PQTRANS_IDLE)
            PQfinish(m_db);
        else
            m_backend->giveBack(m_db);
    }

    dialect::Target dialect() const override { return dialect::Target::Postgres; }
    bool isLost() const override { return PQstatus(m_db) != CONNECTION_OK; }

    // A negative value becomes 0, which PostgreSQL reads as no time-out; 1500 sends SET
    // statement_timeout = 1500, in milliseconds.
    void setStatementTimeout(int milliseconds) override
    {
        run(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, milliseconds)));
    }

    void setCancelled(bool cancelled) override
    {
        // The request goes to the database over a connection of its own; the statement
        // running then ends with an error, and the transaction with it.
        char reason[256];
        // Clearing the flag does nothing, and a null cancel object skips the request. The reason
        // buffer receives libpq's error text, which goes unread.
        if (cancelled && m_cancel)
            PQcancel(m_cancel, reason, int(sizeof reason));
    }

    // Only the last translated statement may return rows. The ones before it run first through
    // runAtomically and, outside a caller's transaction, are committed before the cursor is
    // declared, so a failing query leaves their effects in place.
    std::unique_ptr<Cursor> query(const QString &tsql) override
    {
        const dialect::Translation translation = translate(tsql);
        const auto &last = translation.statements.constLast();
        if (last.kind != dialect::TranslatedStatement::Kind::Query)
            throw DatabaseError(QStringLiteral("the last statement returns no rows: %1").arg(excerpt(last.original)));
        runAtomically(translation.statements.mid(0, translation.statements.size() - 1));
        return openCursor(last.sql, last.original);
    }

    // Returns the affected-row count of the last statement only; statements touching 2, 5 and 1
    // rows return 1.
    qint64 execute(const QString &tsql) override { return runAtomically(translate(tsql).statements); }

    qint64 executeNative(const QString &sql, const ValueRow &parameters) override
    {
        // Native SQL skips translation and spelling memory; PostgreSQL's $n placeholders bind the
        // parameters in order.
        return affectedRows(runParams(sql, parameters, sql).get());
    }

    std::unique_ptr<Cursor> queryNative(const QString &sql, const ValueRow &parameters) override
    {
        // The whole result arrives in one PGresult, so the cursor has no portal and is already at
        // its end.
        return std::make_unique<PgCursor>(this, QByteArray(), runParams(sql, parameters, sql), true);
    }

    // Prepares each distinct statement text once per connection and executes it with the values.
    // Only the first row of any result is returned, and changed receives the affected-row count,
    // e.g. 3 for a command tag of UPDATE 3.
    ValueRow runPrepared(const QString &sql, const ValueRow &values, qint64 *changed) override
    {
        const QByteArray name = preparedStatement(sql);
        const Parameters parameters(values);
        Result result(PQexecPrepared(m_db, name.constData(), parameters.count(), parameters.values(),
                                     parameters.lengths(), parameters.formats(), 0));
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // A statement keeps the parameter types it was prepared with, even after another
            // session changed the table's columns; it is prepared afresh next time.
            m_stalePrepared << m_prepared.take(sql);
            fail(result.get(), sql);
        }
        if (changed)
            *changed = affectedRows(result.get());
        QList<ValueRow> rows;
        // A temporary PgCursor with no portal converts the row by the same cell rules as queries,
        // and its destructor queues nothing to close.
        PgCursor(this, QByteArray(), std::move(result), true).fetch(1, rows);
        return rows.isEmpty() ? ValueRow() : rows.first();
    }

    void begin() override { run(QStringLiteral("BEGIN")); }
    void commit() override { run(QStringLiteral("COMMIT")); }
    // Does nothing when no transaction is open or the connection is gone, so it can be called
    // without knowing whether a transaction is open.
    void rollback() override
    {
        if (!isLost() && PQtransactionStatus(m_db) != PQTRANS_IDLE)
            run(QStringLiteral("ROLLBACK"));
    }

    // Example: a column named id, ID or Id becomes an identity primary key whatever its declared
    // type, and a name such as a]b is written [a]]b]. Going through execute also records declared
    // spellings.
    void createTable(const TableDef &table) override
    {
        // Written as T-SQL, so the types map as they do for the client's own tables.
        auto name = [](const QString &n) { return u'[' + QString(n).replace(u']', QStringLiteral("]]")) + u']'; };
        QStringList columns;
        for (const ColumnDef &column : table.columns) {
            if (column.name.compare(u"ID", Qt::CaseInsensitive) == 0)
                columns << name(column.name) + QStringLiteral(" int identity(1,1) primary key");
            else
                columns << name(column.name) + u' ' + column.declaredType;
        }
        execute(QStringLiteral("create table %1 (%2)").arg(name(table.name), columns.join(u", ")));
    }

    bool tableExists(const QString &name) override
    {
        // A leading # marks a session temporary table, looked up in this session's temporary
        // schema; other names are looked up among ordinary and partitioned tables (relkind r and
        // p) of the current schema. Names are folded first because pg_class stores them folded.
        const bool temporary = name.startsWith(u'#');
        const QString sql = temporary
                                ? QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE relname = $1 "
                                                 "AND relnamespace = pg_catalog.pg_my_temp_schema()")
                                : QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE relname = $1 "
                                                 "AND relnamespace = current_schema()::regnamespace AND relkind IN ('r', 'p')");
        Result result = runParams(sql, {dialect::PostgresDialect::foldName(name)}, sql);
        return PQntuples(result.get()) > 0;
    }

    QStringList tableNames() override
    {
        // The spelling table is excluded so it is not listed as a user table; names come ordered
        // by oid and shown with their declared spelling.
        const QString sql = QStringLiteral("SELECT relname FROM pg_catalog.pg_class WHERE relnamespace = "
                                           "current_schema()::regnamespace AND relkind IN ('r', 'p') "
                                           "AND relname <> $1 ORDER BY oid");
        Result result = runParams(sql, {QString::fromLatin1(spellingTable)}, sql);
        QStringList names;
        for (int row = 0; row < PQntuples(result.get()); ++row)
            names << m_backend->spelling(QString::fromUtf8(PQgetvalue(result.get(), row, 0)));
        return names;
    }

    QString nativeTableName(const QString &tsqlName) override
    {
        return dialect::targetIdentifier(tsqlName, dialect::Target::Postgres);
    }

    QString quoteIdentifier(const QString &name) override { return dialect::PostgresDialect().quoteName(name); }

    // Example: parameter(3) gives $3, PostgreSQL's positional placeholder.
    QString parameter(int n) override { return QStringLiteral("$%1").arg(n); }

    QString nullSafeEquals(const QString &left, const QString &right) override
    {
        // Unlike =, this yields true when both sides are NULL and false when only one is.
        return left + QStringLiteral(" IS NOT DISTINCT FROM ") + right;
    }

    const PgBackend &backend() const { return *m_backend; }

    // Cursors that hold a portal close with the next cursor's round trip.
    void closeLater(const QByteArray &portal) { m_portalsToClose << portal; }

    // Reads the next rows of a held portal; a failure throws through check like any other
    // statement.
    Result fetch(const QByteArray &portal, int rows)
    {
        const QString sql = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(QString::fromLatin1(portal));
        return check(PQexec(m_db, sql.toUtf8().constData()), sql);
    }

private:
    // Throws when the translator reports an error or yields no statement, so callers may take
    // constFirst or constLast without checking.
    dialect::Translation translate(const QString &tsql)
    {
        dialect::Translation translation = dialect::translate(tsql, dialect::Target::Postgres);
        if (!translation.ok())
            throw DatabaseError(translation.error);
        if (translation.statements.isEmpty())
            throw DatabaseError(QStringLiteral("no statement: %1").arg(excerpt(tsql)));
        return translation;
    }

    // The order of checks matters: a lost connection wins over any result; state 57014 gives
    // Cause::Interrupted; 40P01 and 40001 give Cause::Conflict; the rest Cause::Other. The
    // result's primary message is preferred, with the connection's error text when there is none.
    [[noreturn]] void fail(const PGresult *result, const QString &statement)
    {
        if (isLost())
            throw DatabaseError(QStringLiteral("the connection to PostgreSQL was lost: %1").arg(oneLine(PQerrorMessage(m_db))));
        const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        if (state && std::strcmp(state, "57014") == 0)
            throw DatabaseError(QStringLiteral("statement timed out or cancelled: %1").arg(excerpt(statement)),
                                DatabaseError::Cause::Interrupted);
        const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const QString message = primary ? QString::fromUtf8(primary) : oneLine(PQerrorMessage(m_db));
        const bool conflict = state && (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0);
        throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(message, excerpt(statement)),
                            conflict ? DatabaseError::Cause::Conflict : DatabaseError::Cause::Other);
    }

    // Takes ownership of raw; a null result counts as fatal, and any status other than a finished
    // command or a row set, an empty query for one, throws.
    Result check(PGresult *raw, const QString &statement)
    {
        Result result(raw);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(result.get(), statement);
        return result;
    }

    // Sends sql as a simple query; original, when given, is what error messages quote, so the
    // client sees its own T-SQL rather than the translation.
    Result run(const QString &sql, const QString &original = QString())
    {
        return check(PQexec(m_db, sql.toUtf8().constData()), original.isEmpty() ? sql : original);
    }

    // Parameter types come from Parameters: 0 for text values, letting the server infer each from
    // its place, and bytea for bytes.
    Result runParams(const QString &sql, const ValueRow &values, const QString &original)
    {
        const Parameters parameters(values);
        return check(PQexecParams(m_db, sql.toUtf8().constData(), parameters.count(), parameters.types(),
                                  parameters.values(), parameters.lengths(), parameters.formats(), 0),
                     original);
    }

    // Names are cached by statement text. Example: the 65th distinct text moves all 64 cached
    // names to the stale list, empties the cache and prepares afresh.
    QByteArray preparedStatement(const QString &sql)
    {
        if (const auto it = m_prepared.constFind(sql); it != m_prepared.cend())
            return it.value();
        // The statements of a save differ by the fields changed; a long-lived session
        // that saved many tables starts afresh rather than growing without end.
        if (m_prepared.size() >= maxPreparedStatements) {
            m_stalePrepared << m_prepared.values();
            m_prepared.clear();
        }
        // Commands in an aborted transaction fail, so stale statements are deallocated only
        // outside that state and otherwise wait for a later call; DEALLOCATE errors are ignored.
        if (PQtransactionStatus(m_db) != PQTRANS_INERROR) {
            for (const QByteArray &stale : std::as_const(m_stalePrepared))
                PQclear(PQexec(m_db, "DEALLOCATE " + stale));
            m_stalePrepared.clear();
        }
        // Names only grow within one PgConnection; a new PgConnection restarts at 1, which works
        // because DISCARD ALL in giveBack dropped the earlier session's prepared statements.
        const QByteArray name = "jj_prepared_" + QByteArray::number(++m_preparedCount);
        check(PQprepare(m_db, name.constData(), sql.toUtf8().constData(), 0, nullptr), sql);
        m_prepared.insert(sql, name);
        return name;
    }

    // PQcmdTuples takes a non-const pointer, hence the cast. It gives an empty string for commands
    // without a count, such as CREATE TABLE, which leaves rows at 0.
    static qint64 affectedRows(const PGresult *result)
    {
        const char *tuples = PQcmdTuples(const_cast<PGresult *>(result));
        qint64 rows = 0;
        std::from_chars(tuples, tuples + std::strlen(tuples), rows);
        return rows;
    }

    // Anything but idle counts, an aborted transaction and a command in progress included.
    bool inTransaction() const { return PQtransactionStatus(m_db) != PQTRANS_IDLE; }

    // Several statements of one text stand or fall together.
    qint64 runAtomically(const QList<dialect::TranslatedStatement> &statements)
    {
        // A single statement runs alone in PostgreSQL's implicit transaction; several are wrapped
        // in BEGIN/COMMIT, or in the savepoint statements when the caller already holds a
        // transaction, so one failure undoes all of them before the error is rethrown.
        if (statements.isEmpty())
            return 0;
        if (statements.size() == 1)
            return runTranslated(statements.constFirst());
        const bool nested = inTransaction();
        run(nested ? QStringLiteral("SAVEPOINT statements") : QStringLiteral("BEGIN"));
        qint64 changed = 0;
        try {
            for (const auto &statement : statements)
                changed = runTranslated(statement);
        } catch (...) {
            undo(nested, QStringLiteral("statements"));
            throw;
        }
        run(nested ? QStringLiteral("RELEASE SAVEPOINT statements") : QStringLiteral("COMMIT"));
        return changed;
    }

    // Nothing is sent over a lost connection. The savepoint is released after rolling back to it
    // so the caller's transaction goes on without it; outside a transaction a plain ROLLBACK ends
    // the one begun here.
    void undo(bool nested, const QString &savepoint)
    {
        if (isLost())
            return;
        if (nested) {
            run(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(savepoint));
            run(QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint));
        } else {
            run(QStringLiteral("ROLLBACK"));
        }
    }

    // Spellings are remembered only after the statement succeeded, since a throw skips this call.
    qint64 runTranslated(const dialect::TranslatedStatement &statement)
    {
        const qint64 rows = statement.kind == dialect::TranslatedStatement::Kind::SelectInto
                                ? selectInto(statement)
                                : affectedRows(run(statement.sql, statement.original).get());
        rememberSpellings(statement.declaredNames);
        return rows;
    }

    // Keeps how new tables and columns were spelled. Only how names look depends on it,
    // so a failure here never fails the statement.
    void rememberSpellings(const QStringList &names)
    {
        // A name is kept only if it is not temporary, differs from its folded form and is not
        // already known with this spelling; a name equal to its folded form needs no entry.
        QStringList spelled;
        for (const QString &name : names) {
            if (!name.startsWith(u'#') && dialect::PostgresDialect::foldName(name) != name
                && m_backend->spelling(dialect::PostgresDialect::foldName(name)) != name)
                spelled << name;
        }
        if (spelled.isEmpty())
            return;
        const bool nested = inTransaction();
        try {
            // Runs in its own transaction or savepoint, creating the table on first use and
            // upserting each name, so a later declaration with another spelling replaces the old
            // one.
            run(nested ? QStringLiteral("SAVEPOINT spelling") : QStringLiteral("BEGIN"));
            run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (folded text PRIMARY KEY, spelled text NOT NULL)")
                    .arg(QString::fromLatin1(spellingTable)));
            for (const QString &name : std::as_const(spelled))
                runParams(QStringLiteral("INSERT INTO %1 (folded, spelled) VALUES ($1, $2) "
                                         "ON CONFLICT (folded) DO UPDATE SET spelled = EXCLUDED.spelled")
                              .arg(QString::fromLatin1(spellingTable)),
                          {dialect::PostgresDialect::foldName(name), name}, QString());
            run(nested ? QStringLiteral("RELEASE SAVEPOINT spelling") : QStringLiteral("COMMIT"));
        } catch (const DatabaseError &) {
            // Any database error is undone and swallowed. The in-memory map is updated only after
            // the write committed, so map and table agree.
            undo(nested, QStringLiteral("spelling"));
            return;
        }
        for (const QString &name : std::as_const(spelled))
            m_backend->addSpelling(dialect::PostgresDialect::foldName(name), name);
    }

    // Makes the target from the select with an `ID` of whole numbers as an identity that
    // keeps the copied values and continues above them, as T-SQL's SELECT … INTO does.
    qint64 selectInto(const dialect::TranslatedStatement &statement)
    {
        // Runs in its own transaction or savepoint select_into, so a failure between creating the
        // table and setting up the identity leaves no half-made table.
        const bool nested = inTransaction();
        run(nested ? QStringLiteral("SAVEPOINT select_into") : QStringLiteral("BEGIN"));
        try {
            // The row count comes from the CREATE TABLE AS command tag, which carries the number
            // of rows copied.
            const qint64 rows = affectedRows(
                run(QStringLiteral("CREATE %1TABLE %2 AS %3")
                        .arg(statement.intoTemporary ? QStringLiteral("TEMP ") : QString(), statement.intoTable,
                             statement.sql),
                    statement.original)
                    .get());
            // The three OIDs are the enum's Int8Oid, Int2Oid and Int4Oid; only a lower-case id
            // column of those types becomes an identity.
            const QString idType = QStringLiteral(
                "SELECT 1 FROM pg_catalog.pg_attribute WHERE attrelid = $1::regclass AND attname = 'id' "
                "AND NOT attisdropped AND atttypid IN (20, 21, 23)");
            if (PQntuples(runParams(idType, {statement.intoTable}, statement.original).get()) > 0) {
                run(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id SET NOT NULL, ALTER COLUMN id ADD GENERATED ALWAYS AS IDENTITY")
                        .arg(statement.intoTable),
                    statement.original);
                // is_called false makes the next value exactly the one set. Example: copied ids up
                // to 7 give setval 8, so the next insert gets 8; an empty table gives 1.
                runParams(QStringLiteral("SELECT setval(pg_get_serial_sequence($1, 'id'), coalesce(max(id), 0) + 1, false) FROM %1")
                              .arg(statement.intoTable),
                          {statement.intoTable}, statement.original);
            }
            run(nested ? QStringLiteral("RELEASE SAVEPOINT select_into") : QStringLiteral("COMMIT"));
            return rows;
        } catch (...) {
            undo(nested, QStringLiteral("select_into"));
            throw;
        }
    }

    // One round trip: the cursor is declared and its first chunk fetched in a transaction
    // of its own; WITH HOLD keeps what is left readable after the commit.
    std::unique_ptr<Cursor> openCursor(const QString &sql, const QString &original)
    {
        // Portal names count up per connection, so cursors of one session never share a name.
        const QByteArray portal = "jj_cursor_" + QByteArray::number(++m_portalCount);
        const bool nested = inTransaction();
        // Example batch outside a transaction: BEGIN; CLOSE jj_cursor_1; DECLARE jj_cursor_2 NO
        // SCROLL CURSOR WITH HOLD FOR …; FETCH FORWARD 5000 FROM jj_cursor_2; COMMIT. Inside a
        // caller's transaction, BEGIN and COMMIT are left out.
        QString text = nested ? QString() : QStringLiteral("BEGIN; ");
        for (const QByteArray &old : std::as_const(m_portalsToClose))
            text += QStringLiteral("CLOSE %1; ").arg(QString::fromLatin1(old));
        m_portalsToClose.clear();
        const QString name = QString::fromLatin1(portal);
        text += QStringLiteral("DECLARE ") + name + QStringLiteral(" NO SCROLL CURSOR WITH HOLD FOR ") + sql
                + QStringLiteral("; FETCH FORWARD ") + QString::number(fetchChunk) + QStringLiteral(" FROM ") + name;
        if (!nested)
            text += QStringLiteral("; COMMIT");
        if (!PQsendQuery(m_db, text.toUtf8().constData()))
            fail(nullptr, original);
        Result rows;
        Result failure;
        // Every result of the batch must be read until PQgetResult returns null before the
        // connection accepts another command. The last row set is the FETCH's, and only the first
        // failure is kept for its message.
        while (PGresult *raw = PQgetResult(m_db)) {
            Result result(raw);
            const ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_TUPLES_OK)
                rows = std::move(result);
            else if (status != PGRES_COMMAND_OK && !failure)
                failure = std::move(result);
        }
        if (failure || !rows) {
            // After a failure PostgreSQL skips the rest of the batch, COMMIT included, leaving the
            // transaction begun here aborted; rolling it back returns the session to idle so the
            // destructor can pool it.
            if (!nested && !isLost() && PQtransactionStatus(m_db) == PQTRANS_INERROR)
                PQclear(PQexec(m_db, "ROLLBACK"));
            fail(failure.get(), original);
        }
        // Fewer than 5000 rows means the portal is drained; exactly 5000 counts as not at end, and
        // a later fetch finds the rest, possibly none.
        const bool atEnd = PQntuples(rows.get()) < fetchChunk;
        return std::make_unique<PgCursor>(this, portal, std::move(rows), atEnd);
    }

    PgBackend *m_backend;
    PGconn *m_db;
    PGcancel *m_cancel = nullptr;
    quint64 m_portalCount = 0;
    // Held portals whose cursors were destroyed; closed in the next openCursor batch, or dropped
    // with the session by DISCARD ALL.
    QList<QByteArray> m_portalsToClose;
    QHash<QString, QByteArray> m_prepared;  // statement names by their text
    QList<QByteArray> m_stalePrepared;      // to be deallocated
    // Counter for prepared-statement names; never reset while this object lives.
    quint64 m_preparedCount = 0;
};

// Columns and their types are read once from the first result; later chunks of the same portal
// have the same shape.
PgCursor::PgCursor(PgConnection *owner, QByteArray portal, Result first, bool atEnd)
    : m_owner(owner), m_portal(std::move(portal)), m_result(std::move(first)), m_portalAtEnd(atEnd),
      m_columns(columnsOf(m_result.get(), owner->backend()))
{
    for (const Column &column : std::as_const(m_columns))
        m_types.push_back(column.type);
}

// Closing is deferred instead of sent now, saving a round trip; the next openCursor batch carries
// the CLOSE.
PgCursor::~PgCursor()
{
    if (!m_portal.isEmpty())
        m_owner->closeLater(m_portal);
}

// Writes up to maxRows rows, or every remaining row when maxRows is 0 or less, into sink and
// counts them in taken. Returns true once the current result is used up and the portal has nothing
// more.
bool PgCursor::fetchInto(int maxRows, RowSink &sink, int *taken)
{
    const bool all = maxRows <= 0;
    const int columnCount = int(m_columns.size());
    *taken = 0;
    while (all || *taken < maxRows) {
        const int available = PQntuples(m_result.get());
        if (m_row >= available) {
            if (m_portal.isEmpty() || m_portalAtEnd)
                break;
            // Fetches at least a full chunk. Example: maxRows 12000 with 5000 taken asks for 7000;
            // maxRows 100 with none taken still asks for 5000.
            const int wanted = all ? fetchChunk : qMax(fetchChunk, maxRows - *taken);
            m_result = m_owner->fetch(m_portal, wanted);
            m_row = 0;
            // A short answer marks the end, so no further FETCH is sent.
            m_portalAtEnd = PQntuples(m_result.get()) < wanted;
            continue;
        }
        // Stops at the end of the current result or where maxRows would be reached, whichever
        // comes first.
        const int last = all ? available : qMin(available, m_row + maxRows - *taken);
        // Room for the rows, judged by the first of them, so the packet grows in one step.
        size_t rowBytes = 0;
        for (int column = 0; column < columnCount; ++column)
            rowBytes += size_t(PQgetlength(m_result.get(), m_row, column)) + 10;
        // Example: a first row with cells of 4, 20 and 0 bytes estimates 54 bytes; for 100 rows
        // the sink expects 5400 × 3 / 2 = 8100 bytes.
        sink.expect(rowBytes * size_t(last - m_row) * 3 / 2);
        for (; m_row < last; ++m_row, ++*taken) {
            for (int column = 0; column < columnCount; ++column)
                writeCell(sink, m_result.get(), m_row, column, m_types[size_t(column)]);
            sink.endRow();
        }
    }
    return m_row >= PQntuples(m_result.get()) && (m_portal.isEmpty() || m_portalAtEnd);
}

} // namespace

// The probe connection checks the server and loads the spellings; on success it becomes the pool's
// first idle connection. A server_encoding other than UTF8 throws with the reported name.
PgBackend::PgBackend(const QString &conninfo) : m_conninfo(conninfo)
{
    PGconn *probe = openConnection(m_conninfo);
    const char *encoding = PQparameterStatus(probe, "server_encoding");
    const QString serverEncoding = QString::fromLatin1(encoding ? encoding : "");
    if (serverEncoding != u"UTF8") {
        PQfinish(probe);
        throw DatabaseError(QStringLiteral("the PostgreSQL database must use the UTF8 encoding, not %1").arg(serverEncoding));
    }
    try {
        loadSpellings(probe);
    } catch (...) {
        PQfinish(probe);
        throw;
    }
    giveBack(probe);
}

// A missing spelling table is not an error: the map stays empty until rememberSpellings creates
// the table.
void PgBackend::loadSpellings(PGconn *connection)
{
    const QByteArray sql = QByteArray("SELECT folded, spelled FROM ") + spellingTable;
    // The table name goes as a one-value parameter array with a server-inferred type; to_regclass
    // gives null rather than an error for a missing table.
    Result exists(PQexecParams(connection, "SELECT to_regclass($1) IS NOT NULL", 1, nullptr, &spellingTable,
                               nullptr, nullptr, 0));
    if (PQresultStatus(exists.get()) != PGRES_TUPLES_OK)
        throw DatabaseError(QStringLiteral("cannot read the database: %1").arg(oneLine(PQerrorMessage(connection))));
    // Row 0 exists because the check query returns exactly one row; 't' is PostgreSQL's text for
    // true.
    if (PQgetvalue(exists.get(), 0, 0)[0] != 't')
        return;
    Result rows(PQexec(connection, sql.constData()));
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        throw DatabaseError(QStringLiteral("cannot read the database: %1").arg(oneLine(PQerrorMessage(connection))));
    // The lock covers only the map; the database reads above run without it.
    std::lock_guard lock(m_spellingMutex);
    for (int row = 0; row < PQntuples(rows.get()); ++row)
        m_spellings.insert(QString::fromUtf8(PQgetvalue(rows.get(), row, 0)),
                           QString::fromUtf8(PQgetvalue(rows.get(), row, 1)));
}

// Returns folded itself when no spelling is known, so callers get a displayable name either way.
QString PgBackend::spelling(const QString &folded) const
{
    std::lock_guard lock(m_spellingMutex);
    return m_spellings.value(folded, folded);
}

// A later call for the same folded name replaces the earlier spelling.
void PgBackend::addSpelling(const QString &folded, const QString &spelled)
{
    std::lock_guard lock(m_spellingMutex);
    m_spellings.insert(folded, spelled);
}

// Only idle connections are finished here; handles held by live PgConnection objects are not
// tracked by the backend.
PgBackend::~PgBackend()
{
    for (PGconn *connection : m_idle)
        PQfinish(connection);
}

// Takes the most recently returned connection first, dropping any whose last known status is bad;
// the lock is released before opening a new connection so a slow connect does not hold up others.
PGconn *PgBackend::take()
{
    {
        std::lock_guard lock(m_mutex);
        while (!m_idle.empty()) {
            PGconn *connection = m_idle.back();
            m_idle.pop_back();
            if (PQstatus(connection) == CONNECTION_OK)
                return connection;
            PQfinish(connection);
        }
    }
    return openConnection(m_conninfo);
}

// If the PgConnection constructor throws, it has already finished the handle.
std::unique_ptr<Connection> PgBackend::connect()
{
    return std::make_unique<PgConnection>(this, take());
}

void PgBackend::giveBack(PGconn *connection)
{
    // Nothing of one session may reach the next: temporary tables, cursors, settings.
    Result reset(PQexec(connection, "DISCARD ALL"));
    // A connection whose reset fails, or one beyond the 32 kept idle, is closed instead of pooled.
    if (PQresultStatus(reset.get()) == PGRES_COMMAND_OK) {
        std::lock_guard lock(m_mutex);
        if (m_idle.size() < maxIdleConnections) {
            m_idle.push_back(connection);
            return;
        }
    }
    PQfinish(connection);
}

} // namespace jianjie::server
