// Opens the first record page (3000 rows) of a 1,000,000-row record table through
// jianjie-server over loopback in 500-row packets, and runs the same SQL straight on
// sqlite3 in the same run; prints both times and their ratio. Two baselines: reading every
// cell, and ending like the server path with the page held as rows of values.
#include "BenchTable.h"
#include "DataServer.h"
#include "Seed.h"
#include "ServiceConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace jianjie;

namespace {

constexpr int pageSize = 3000;
constexpr int packetSize = 500;
constexpr int rounds = 15;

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

qint64 straight(sqlite3 *db, const QString &nativeSql)
{
    QElapsedTimer timer;
    timer.start();
    const int rows = bench::readAllRows(db, nativeSql);
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize)
        std::fprintf(stderr, "sqlite3 returned %d rows\n", rows);
    return ns;
}

qint64 straightToValues(sqlite3 *db, const QString &nativeSql)
{
    QElapsedTimer timer;
    timer.start();
    const qsizetype rows = bench::readAllValues(db, nativeSql).size();
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize)
        std::fprintf(stderr, "sqlite3 returned %lld rows\n", static_cast<long long>(rows));
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    const QString table = QStringLiteral("大表");
    // A smaller table can be asked for when profiling: page_open ROWS
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    bench::fillRecordTable(path, table, rowCount);

    const auto server = bench::startLoopbackServer(path);
    data::ServiceConnection connection;
    connection.setHost(bench::hostOf(*server));
    connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());

    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    for (int page : {1, rowCount / pageSize / 2 + 1}) {
        const QString sql = bench::pageQuery(table, page, pageSize);
        const QString native = bench::nativeSql(sql);
        bench::printComparison(QStringLiteral("page %1").arg(page), "sqlite3", rounds,
                               [&] { return viaServer(connection, sql); }, [&] { return straight(db, native); });
        bench::printComparison(QStringLiteral("page %1").arg(page), "sqlite3, rows of values", rounds,
                               [&] { return viaServer(connection, sql); },
                               [&] { return straightToValues(db, native); });
    }
    sqlite3_close(db);
    return 0;
}
