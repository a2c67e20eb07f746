/*
 * Builds the benchmark fixtures and measurements around jianjie-server and raw sqlite3. A record
 * table is filled either row by row through one prepared insert on SQLite, or by a single INSERT …
 * SELECT over generate_series on PostgreSQL, where a per-process schema bounds the run. Callers
 * fill the table first, then start the loopback server on the same file and log a DataModule in
 * with logInDesk before timing anything. The sqlite3 readers serve as the direct baseline, and
 * printComparison alternates the served and direct closures and prints their medians.
 */
#include "BenchTable.h"

#include "DataModule.h"
#include "DataServer.h"
#include "PageQuery.h"
#include "PgBackend.h"
#include "Seed.h"
#include "SqlText.h"
#include "SqliteBackend.h"
#include "TsqlTranslator.h"

#include <QFile>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace jianjie::bench {

void fillRecordTable(const QString &path, const QString &table, int rowCount)
{
    std::printf("filling %d rows...\n", rowCount);
    std::fflush(stdout);
    server::SqliteBackend backend(path);
    auto connection = backend.connect();
    seed::prepareDatabase(*connection);
    // The T-SQL select top 0 … into copies the columns of 默认表结构 into the new table without any
    // rows; execute takes T-SQL, while the queries below go through the native calls.
    connection->execute(QStringLiteral("select top 0 * into %1 from 默认表结构").arg(table));

    // The always-false WHERE returns the column list with its types and no rows, which is all the
    // insert needs.
    auto columns = connection->queryNative(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), {})->columns();
    QStringList names, placeholders;
    QList<server::Column> filled;
    // ID is left out of the insert so the database assigns it. Each other column gets a
    // placeholder numbered from 1 in the same order as `filled`, so placeholders and the values
    // built below line up.
    for (const auto &column : columns) {
        if (column.name.compare(u"ID", Qt::CaseInsensitive) == 0)
            continue;
        names << connection->quoteIdentifier(column.name);
        placeholders << connection->parameter(int(filled.size() + 1));
        filled << column;
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), placeholders.join(u','));
    // A single transaction wraps every insert; committing row by row would make a million-row
    // SQLite fill far slower.
    connection->begin();
    for (int i = 0; i < rowCount; ++i) {
        server::ValueRow row;
        for (const auto &column : filled) {
            switch (column.type) {
            // Values cycle with the row counter. For i = 100: integer 3 (100 % 97), real 100.5,
            // boolean false (100 % 2 = 0), day field 17 (1 + 100 % 28, zero-padded to two digits),
            // and text made of the column name followed by 100.
            case server::FieldType::Integer: row << qint64(i % 97); break;
            case server::FieldType::Real: row << double(i % 1000) + 0.5; break;
            case server::FieldType::Boolean: row << bool(i % 2); break;
            case server::FieldType::DateTime:
                row << server::DateTimeText{QStringLiteral("2026-11-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))};
                break;
            default: row << QStringLiteral("%1%2").arg(column.name).arg(i); break;
            }
        }
        connection->runPrepared(insert, row, nullptr);
    }
    connection->commit();
    // As 新建表 makes a record table, and as the PostgreSQL fill does.
    connection->execute(QStringLiteral("create index ID索引 on %1(ID)").arg(table));
}

void fillPgRecordTable(server::Connection &connection, const QString &table, int rowCount)
{
    seed::prepareDatabase(connection);
    connection.execute(QStringLiteral("select top 0 * into %1 from 默认表结构").arg(table));
    QStringList names, values;
    const QList<server::Column> columns =
        connection.queryNative(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), {})->columns();
    for (const server::Column &column : columns) {
        if (column.name.compare(u"ID", Qt::CaseInsensitive) == 0)
            continue;
        names << connection.quoteIdentifier(column.name);
        // Each column becomes an SQL expression over the series value g, so the database generates
        // every row itself and nothing is sent per row.
        switch (column.type) {
        case server::FieldType::Integer: values << QStringLiteral("g % 97"); break;
        case server::FieldType::Real: values << QStringLiteral("g % 1000 + 0.5"); break;
        case server::FieldType::Boolean: values << QStringLiteral("g % 2 = 1"); break;
        case server::FieldType::DateTime: values << QStringLiteral("DATE '2026-11-01' + g % 28"); break;
        default: {
            const QString text = QStringLiteral("'%1' || g").arg(column.name);
            // Text columns with a positive declared size are cut with left() so the generated text
            // fits; a size of 0 or less leaves it whole.
            values << (column.size > 0 ? QStringLiteral("left(%1, %2)").arg(text).arg(column.size) : text);
        }
        }
    }
    // generate_series(1, rowCount) numbers the rows from 1, whereas the SQLite fill counts from 0,
    // so the cycles are offset by one row.
    connection.executeNative(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4) AS g")
                                 .arg(table, names.join(u", "), values.join(u", "))
                                 .arg(rowCount),
                             {});
    connection.execute(QStringLiteral("create index ID索引 on %1(ID)").arg(table));
    // ANALYZE refreshes the planner statistics after the bulk insert, so the timed queries are
    // planned against the filled table.
    connection.executeNative(QStringLiteral("ANALYZE %1").arg(table), {});
}

// The schema name carries the process id, so benchmark processes running at the same time on one
// server get separate schemas.
PgBenchSchema::PgBenchSchema(const QString &conninfo)
    : m_conninfo(conninfo), m_name(QStringLiteral("jj_bench_%1").arg(getpid()))
{
    server::PgBackend(m_conninfo).connect()->executeNative(QStringLiteral("CREATE SCHEMA %1").arg(m_name), {});
}

PgBenchSchema::~PgBenchSchema()
{
    // A destructor must not throw, so a failed drop is reported on stderr and the schema is left
    // in place.
    try {
        server::PgBackend(m_conninfo).connect()->executeNative(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_name), {});
    } catch (const server::DatabaseError &e) {
        std::fprintf(stderr, "the schema %s stays: %s\n", qPrintable(m_name), e.what());
    }
}

QString PgBenchSchema::conninfo() const
{
    // The libpq options setting puts only the bench schema on the search path, so unqualified
    // names resolve inside it.
    return m_conninfo + QStringLiteral(" options='-csearch_path=%1'").arg(m_name);
}

QString pageQuery(const QString &table, int page, int pageSize)
{
    return data::SqlText::lines(records::PageQuery::lines(table, page, pageSize));
}

QString nativeSql(const QString &tsql)
{
    // Only the first translated statement is kept; constFirst requires the translation to yield at
    // least one statement.
    return dialect::translate(tsql, dialect::Target::Sqlite).statements.constFirst().sql;
}

int readAllRows(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray bytes = sql.toUtf8();
    // Each cell's storage type is checked and folded into a checksum: integers add their value,
    // reals their truncated value, text its length in UTF-16 units after decoding, and nulls and
    // blobs add nothing. For example, 3 rows whose cells sum to 0 return -3.
    sqlite3_prepare_v2(db, bytes.constData(), int(bytes.size()), &stmt, nullptr);
    int rows = 0;
    qint64 checksum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: checksum += qint64(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
                checksum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                              sqlite3_column_bytes(stmt, c)).size();
                break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    // Keeps the reads from being optimised away.
    return checksum == 0 ? -rows : rows;
}

QList<QList<QVariant>> readAllValues(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray bytes = sql.toUtf8();
    sqlite3_prepare_v2(db, bytes.constData(), int(bytes.size()), &stmt, nullptr);
    // The column count is read once before stepping. Unlike readAllRows, every cell is copied into
    // a QVariant by its storage type: blob bytes are included and null becomes an invalid
    // QVariant.
    const int columns = sqlite3_column_count(stmt);
    QList<QList<QVariant>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row.append(QVariant(qlonglong(sqlite3_column_int64(stmt, c)))); break;
            case SQLITE_FLOAT: row.append(QVariant(sqlite3_column_double(stmt, c))); break;
            case SQLITE_TEXT:
                row.append(QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                      sqlite3_column_bytes(stmt, c))));
                break;
            case SQLITE_BLOB:
                row.append(QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                               sqlite3_column_bytes(stmt, c))));
                break;
            default: row.append(QVariant()); break;
            }
        }
        rows.append(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The list is taken by value, so sorting leaves the caller's copy untouched. For an even count
// this returns the upper middle value (4 values give index 2), and the list needs at least one
// value.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 percentile(QList<qint64> values, double share)
{
    std::sort(values.begin(), values.end());
    // Nearest rank: share 0.9 over 7 values gives ceil(6.3) = 7, so index 6. The clamp maps share
    // 0 to index 0 and any share above 1 to the last value.
    const auto rank = qsizetype(std::ceil(share * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

void printComparison(const QString &what, const char *baseline, int rounds, const std::function<qint64()> &served,
                     const std::function<qint64()> &direct, double target)
{
    // One untimed call of each warms caches first. The timed rounds then alternate served and
    // direct, so slow drift affects both sides alike.
    served();
    direct();
    QList<qint64> servedTimes, directTimes;
    for (int i = 0; i < rounds; ++i) {
        servedTimes << served();
        directTimes << direct();
    }
    // Medians in nanoseconds become milliseconds. A ratio above 1 means the server path is slower;
    // the target is only printed, never checked.
    const double s = double(median(servedTimes)) / 1e6;
    const double d = double(median(directTimes)) / 1e6;
    std::printf("%s: jianjie-server %.2f ms, %s %.2f ms, ratio %.2f (target <= %.1f)\n", qPrintable(what), s, baseline,
                d, s / d, target);
    std::fflush(stdout);
}

std::unique_ptr<server::DataServer> startLoopbackServer(const QString &path)
{
    server::ServerOptions options;
    options.database = QStringLiteral("sqlite:") + path;
    options.listenAddress = QStringLiteral("127.0.0.1");
    // Port 0 lets the system choose a free port, which hostOf later reads back through boundPort.
    options.port = 0;
    auto server = std::make_unique<server::DataServer>(options);
    server->start();
    return server;
}

QString hostOf(const server::DataServer &server) { return QStringLiteral("127.0.0.1:%1").arg(server.boundPort()); }

void logInDesk(data::DataModule &module, const QString &host)
{
    auto &session = module.session();
    session.LoginUser = seed::defaultUserName();
    session.WindowNo = 1;
    module.sk().setHost(host);
    module.sk().open(session.LoginUser, seed::defaultPassword(), QString());
    module.refreshServerClock();
    // Loads the logged-in user's account row joined with its group's row into module.zh, with the
    // user name quoted as a literal.
    module.openQuery(*module.zh, {QStringLiteral("Select * from 员工账号,组权限"),
                                  QStringLiteral("where 用户名称 =") + data::SqlText::quoted(session.LoginUser),
                                  QStringLiteral("and 组名=所属组名")});
}

qint64 residentBytes()
{
    // The second field of /proc/self/statm counts resident pages, and multiplying by the page size
    // gives bytes. If the file cannot be opened, for example off Linux, the result is 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace jianjie::bench
