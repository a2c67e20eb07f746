// Opens the first record page (3000 rows) of a 1,000,000-row record table into a
// ClientDataset with a DatasetModel on it, in 500-row packets, over loopback and over
// the embedded in-process server; runs the same SQL straight on sqlite3 in the same
// run. Prints the times, their ratio and the memory one page holds.
#include "BenchTable.h"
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
// Each timed figure below is the median over this many rounds.
constexpr int rounds = 15;

// firstPacket records the time at which open returns, before fetchAll reads the rest; a row-count
// mismatch is only reported, and the time is still returned.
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
    // The fetched rows are discarded; only the round trips are timed, with no dataset or model
    // involved.
    while (!atEnd)
        atEnd = connection.fetch(result.cursor, packetSize).atEnd;
    return timer.nsecsElapsed();
}

qint64 straight(sqlite3 *db, const QString &tsql)
{
    // The T-SQL is translated before the clock starts, so only sqlite3's own reading is timed.
    const QString sql = bench::nativeSql(tsql);
    QElapsedTimer timer;
    timer.start();
    const int rows = bench::readAllRows(db, sql);
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize)
        std::fprintf(stderr, "sqlite3 returned %d rows\n", rows);
    return ns;
}

void measure(const char *label, data::ServiceConnection &connection, sqlite3 *db)
{
    const QString sql = bench::pageQuery(QStringLiteral("大表"), 1, pageSize);
    data::ClientDataset khzl(&connection, QStringLiteral("khzl_dp"));
    khzl.setPacketRecords(packetSize);
    khzl.setCommandText(sql);
    data::DatasetModel model(&khzl);

    // The first open's RSS growth includes warming the transport; the heap in use
    // with a page held, against the same dataset closed, is the page alone.
    const qint64 rssBefore = bench::residentBytes();
    // This first open also warms the transport, so the RSS growth overstates what the page itself
    // holds.
    openPage(khzl, model);
    const qint64 rssGrowth = bench::residentBytes() - rssBefore;
    khzl.close();
    // uordblks is glibc's count of heap bytes in use; measuring it with the dataset closed and
    // then reopened isolates the page.
    const qint64 heapBefore = qint64(mallinfo2().uordblks);
    openPage(khzl, model);
    const qint64 held = qint64(mallinfo2().uordblks) - heapBefore;

    QElapsedTimer scan;
    scan.start();
    qint64 cells = 0;
    // Reads every cell through data() once; the max with 1 keeps the per-cell cost from dividing
    // by zero on an empty model.
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            cells += model.data(model.index(r, c)).isValid() ? 1 : 0;
    const double perCell = double(scan.nsecsElapsed()) / double(std::max<qint64>(cells, 1));
    const int rows = model.rowCount();
    const int columns = model.columnCount();

    // One untimed sqlite3 run comes first, so the first timed round does not also pay for a cold
    // read.
    straight(db, sql);
    QList<qint64> viaDataset, firstPackets, viaTransport, direct;
    // Each round interleaves dataset, transport and direct reads, closing the dataset so the next
    // open starts fresh.
    for (int i = 0; i < rounds; ++i) {
        qint64 firstPacket = 0;
        viaDataset << openPage(khzl, model, &firstPacket);
        firstPackets << firstPacket;
        khzl.close();
        viaTransport << transport(connection, sql);
        direct << straight(db, sql);
    }
    const double d = bench::median(viaDataset) / 1e6;
    const double t = bench::median(viaTransport) / 1e6;
    const double s = bench::median(direct) / 1e6;
    // The targets appear only in the printed text; nothing here fails when they are missed.
    std::printf("%s: dataset + model %.2f ms (first packet shown after %.2f ms, transport alone %.2f ms), "
                "sqlite3 %.2f ms, ratio %.2f (target <= 1.3); "
                "page of %d x %d holds %.1f MB of heap (target < 20), first open grew RSS by %.1f MB; "
                "model data() %.0f ns per cell\n",
                label, d, bench::median(firstPackets) / 1e6, t, s, d / s, rows, columns, double(held) / (1024.0 * 1024.0),
                double(rssGrowth) / (1024.0 * 1024.0), perCell);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    bench::fillRecordTable(path, QStringLiteral("大表"), rowCount);

    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    {
        // The block keeps the server alive while measuring and destroys it along with the
        // connection before the embedded run.
        const auto server = bench::startLoopbackServer(path);
        data::ServiceConnection connection;
        connection.setHost(bench::hostOf(*server));
        connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
        measure("loopback", connection, db);
    }
    {
        data::ServiceConnection connection;
        // The host "local" with an embedded database serves the same file in-process instead of
        // over a socket.
        connection.setHost(QStringLiteral("local"));
        connection.setEmbeddedDatabase(path);
        connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
        measure("embedded", connection, db);
    }
    sqlite3_close(db);
    return 0;
}
