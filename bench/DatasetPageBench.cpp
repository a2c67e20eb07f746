// Opens the first record page (3000 rows) of a 1,000,000-row record table into a
// ClientDataset with a DatasetModel on it, in 500-row packets, over loopback and over
// the embedded in-process server; runs the same SQL straight on sqlite3 in the same
// run. Prints the times, their ratio and the memory one page holds.
#include "ClientDataset.h"
#include "DataServer.h"
#include "DatasetModel.h"
#include "Seed.h"
#include "ServiceConnection.h"
#include "SqlText.h"
#include "SqliteBackend.h"
#include "TsqlTranslator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace jianjie;

namespace {

constexpr int rowCount = 1000000;
constexpr int pageSize = 3000;
constexpr int packetSize = 500;
constexpr int rounds = 15;

QString firstPage(const QString &table)
{
    return data::SqlText::lines({QStringLiteral("select top %1 * from %2").arg(pageSize).arg(table),
                                 QStringLiteral("where id>="), QStringLiteral("(select max(ID) from "),
                                 QStringLiteral("(select top 1 ID from %1  order by ID) as T)").arg(table),
                                 QStringLiteral(" order by id")});
}

void fill(const QString &path)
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

// Resident set size in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

qint64 openPage(data::ClientDataset &dataset, const data::DatasetModel &model, qint64 *firstPacket = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    dataset.open();
    if (firstPacket)
        *firstPacket = timer.nsecsElapsed();
    dataset.fetchAll();
    const qint64 ns = timer.nsecsElapsed();
    if (model.rowCount() != pageSize)
        std::fprintf(stderr, "the model shows %d rows\n", model.rowCount());
    return ns;
}

// The transport alone, so the dataset's own share shows.
qint64 transport(data::ServiceConnection &connection, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    auto result = connection.openQuery(QStringLiteral("khzl_dp"), sql, packetSize);
    bool atEnd = result.atEnd;
    while (!atEnd)
        atEnd = connection.fetch(result.cursor, packetSize).atEnd;
    return timer.nsecsElapsed();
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

void measure(const char *label, data::ServiceConnection &connection, sqlite3 *db)
{
    const QString sql = firstPage(QStringLiteral("大表"));
    data::ClientDataset khzl(&connection, QStringLiteral("khzl_dp"));
    khzl.setPacketRecords(packetSize);
    khzl.setCommandText(sql);
    data::DatasetModel model(&khzl);

    // The first open's RSS growth includes warming the transport; the heap in use
    // with a page held, against the same dataset closed, is the page alone.
    const qint64 rssBefore = residentBytes();
    openPage(khzl, model);
    const qint64 rssGrowth = residentBytes() - rssBefore;
    khzl.close();
    const qint64 heapBefore = qint64(mallinfo2().uordblks);
    openPage(khzl, model);
    const qint64 held = qint64(mallinfo2().uordblks) - heapBefore;

    QElapsedTimer scan;
    scan.start();
    qint64 cells = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            cells += model.data(model.index(r, c)).isValid() ? 1 : 0;
    const double perCell = double(scan.nsecsElapsed()) / double(std::max<qint64>(cells, 1));
    const int rows = model.rowCount();
    const int columns = model.columnCount();

    straight(db, sql);
    QList<qint64> viaDataset, firstPackets, viaTransport, direct;
    for (int i = 0; i < rounds; ++i) {
        qint64 firstPacket = 0;
        viaDataset << openPage(khzl, model, &firstPacket);
        firstPackets << firstPacket;
        khzl.close();
        viaTransport << transport(connection, sql);
        direct << straight(db, sql);
    }
    const double d = median(viaDataset) / 1e6;
    const double t = median(viaTransport) / 1e6;
    const double s = median(direct) / 1e6;
    std::printf("%s: dataset + model %.2f ms (first packet shown after %.2f ms, transport alone %.2f ms), "
                "sqlite3 %.2f ms, ratio %.2f (target <= 1.3); "
                "page of %d x %d holds %.1f MB of heap (target < 20), first open grew RSS by %.1f MB; "
                "model data() %.0f ns per cell\n",
                label, d, median(firstPackets) / 1e6, t, s, d / s, rows, columns, double(held) / (1024.0 * 1024.0),
                double(rssGrowth) / (1024.0 * 1024.0), perCell);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    std::printf("filling %d rows...\n", rowCount);
    std::fflush(stdout);
    fill(path);

    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    {
        server::ServerOptions options;
        options.database = QStringLiteral("sqlite:") + path;
        options.listenAddress = QStringLiteral("127.0.0.1");
        options.port = 0;
        server::DataServer server(options);
        server.start();
        data::ServiceConnection connection;
        connection.setHost(QStringLiteral("127.0.0.1:%1").arg(server.boundPort()));
        connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
        measure("loopback", connection, db);
    }
    {
        data::ServiceConnection connection;
        connection.setHost(QStringLiteral("local"));
        connection.setEmbeddedDatabase(path);
        connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
        measure("embedded", connection, db);
    }
    sqlite3_close(db);
    return 0;
}
