// Opens the first record page (3000 rows) of a 1,000,000-row record table through
// jianjie-server over loopback in 500-row packets, and runs the same SQL straight on
// sqlite3 in the same run; prints both times and their ratio.
#include "DataServer.h"
#include "Seed.h"
#include "ServiceConnection.h"
#include "SqliteBackend.h"
#include "TsqlTranslator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace jianjie;

namespace {

constexpr int pageSize = 3000;
constexpr int packetSize = 500;
constexpr int rounds = 15;

QString pageQuery(const QString &table, int page)
{
    QStringList lines{QStringLiteral("select top %1 * from %2").arg(pageSize).arg(table)};
    if (page < 2)
        lines << QStringLiteral("where id>=") << QStringLiteral("(select max(ID) from ")
              << QStringLiteral("(select top 1 ID from %1  order by ID) as T)").arg(table);
    else
        lines << QStringLiteral("where id>") << QStringLiteral("(select max(ID) from ")
              << QStringLiteral("(select top %1 ID from %2  order by ID) as T)").arg((page - 1) * pageSize).arg(table);
    lines << QStringLiteral(" order by id");
    return lines.join(QStringLiteral("\r\n"));
}

void fill(const QString &path, int rowCount)
{
    server::SqliteBackend backend(path);
    auto connection = backend.connect();
    seed::prepareDatabase(*connection);
    connection->execute(QStringLiteral("select top 0 * into 大表 from 默认表结构"));

    auto columns = connection->queryNative(QStringLiteral("SELECT * FROM 大表 WHERE 1 = 0"), {})->columns();
    QStringList names, placeholders;
    QList<server::Column> filled;
    for (const auto &column : columns) {
        if (column.name.compare(u"ID", Qt::CaseInsensitive) == 0)
            continue;
        names << connection->quoteIdentifier(column.name);
        placeholders << connection->parameter(int(filled.size() + 1));
        filled << column;
    }
    const QString insert = QStringLiteral("INSERT INTO 大表 (%1) VALUES (%2)").arg(names.join(u','), placeholders.join(u','));
    connection->begin();
    for (int i = 0; i < rowCount; ++i) {
        server::ValueRow row;
        for (const auto &column : filled) {
            switch (column.type) {
            case server::FieldType::Integer: row << qint64(i % 97); break;
            case server::FieldType::Real: row << double(i % 1000) + 0.5; break;
            case server::FieldType::Boolean: row << bool(i % 2); break;
            case server::FieldType::DateTime: row << server::DateTimeText{QStringLiteral("2026-11-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))}; break;
            default: row << QStringLiteral("%1%2").arg(column.name).arg(i); break;
            }
        }
        connection->executeNative(insert, row);
    }
    connection->commit();
}

qint64 viaServer(data::ServiceConnection &connection, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    auto result = connection.openQuery(QStringLiteral("khzl_dp"), sql, packetSize);
    qsizetype rows = result.rows.size();
    bool atEnd = result.atEnd;
    while (!atEnd) {
        const auto packet = connection.fetch(result.cursor, packetSize);
        rows += packet.rows.size();
        atEnd = packet.atEnd;
    }
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize)
        std::fprintf(stderr, "server returned %lld rows\n", static_cast<long long>(rows));
    return ns;
}

qint64 straight(sqlite3 *db, const QString &tsql)
{
    const QString sql = dialect::translate(tsql, dialect::Target::Sqlite).statements.constFirst().sql;
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray bytes = sql.toUtf8();
    sqlite3_prepare_v2(db, bytes.constData(), int(bytes.size()), &stmt, nullptr);
    int rows = 0;
    qint64 checksum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: checksum += qint64(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT: checksum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                            sqlite3_column_bytes(stmt, c)).size(); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize || checksum == 0)
        std::fprintf(stderr, "sqlite3 returned %d rows\n", rows);
    return ns;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    // A smaller table can be asked for when profiling: page_open ROWS
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    std::printf("filling %d rows...\n", rowCount);
    std::fflush(stdout);
    fill(path, rowCount);

    server::ServerOptions options;
    options.database = QStringLiteral("sqlite:") + path;
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.port = 0;
    server::DataServer server(options);
    server.start();
    data::ServiceConnection connection;
    connection.setHost(QStringLiteral("127.0.0.1:%1").arg(server.boundPort()));
    connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());

    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    for (int page : {1, rowCount / pageSize / 2 + 1}) {
        const QString sql = pageQuery(QStringLiteral("大表"), page);
        viaServer(connection, sql);
        straight(db, sql);
        QList<qint64> served, direct;
        for (int i = 0; i < rounds; ++i) {
            served << viaServer(connection, sql);
            direct << straight(db, sql);
        }
        const double s = median(served) / 1e6;
        const double d = median(direct) / 1e6;
        std::printf("page %d: jianjie-server %.2f ms, sqlite3 %.2f ms, ratio %.2f (target <= 1.3)\n", page, s, d, s / d);
    }
    sqlite3_close(db);
    return 0;
}
