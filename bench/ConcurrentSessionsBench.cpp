// Twenty desks at once: each logs in, opens its own record page of 3000 rows in 500-row
// packets, saves 100 edited rows of it and logs out, again and again, on one server over
// loopback. Prints the sessions served per second and the latencies (p50/p90/p99) of the
// login, the page, the save and the whole session; then the same desks staying logged in,
// so that the pages and saves served show apart from the password's deliberate hashing
// cost. On SQLite and, when a connection string is given, on PostgreSQL.
//
//   concurrent_sessions [ROWS] [CONNINFO]    (CONNINFO also from JIANJIE_BENCH_PG)
#include "BenchTable.h"
#include "DataServer.h"
#include "PgBackend.h"
#include "Seed.h"
#include "ServiceConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

using namespace jianjie;

namespace {

constexpr int desks = 20;
constexpr int sessionsPerDesk = 6;
constexpr int pageSize = 3000;
constexpr int packetSize = 500;
constexpr int editedRows = 100;
const QString table = QStringLiteral("大表");
const QString khzl = QStringLiteral("khzl_dp");

struct Latencies {
    QList<qint64> login, page, save, session;
    int failures = 0;
};

void logIn(data::ServiceConnection &connection, const QString &host, Latencies *mine)
{
    QElapsedTimer step;
    step.start();
    connection.setHost(host);
    connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
    mine->login << step.nsecsElapsed();
}

// A desk's work once logged in: its own page, read whole, and 100 of its rows saved.
void pageAndSave(data::ServiceConnection &connection, int desk, int round, Latencies *mine)
{
    QElapsedTimer step;
    step.start();
    const QString query = bench::pageQuery(table, desk + 1, pageSize);
    data::OpenResult page = connection.openQuery(khzl, query, packetSize);
    for (bool atEnd = page.atEnd; !atEnd;) {
        auto packet = connection.fetch(page.cursor, packetSize);
        page.rows += std::move(packet.rows);
        atEnd = packet.atEnd;
    }
    mine->page << step.nsecsElapsed();
    if (page.rows.size() != pageSize)
        ++mine->failures;

    int remark = -1;
    for (int i = 0; i < page.fields.size(); ++i)
        if (page.fields.at(i).name == QStringLiteral("备注"))
            remark = i;
    QList<data::RowChange> changes;
    for (int i = 0; i < editedRows && i < page.rows.size(); ++i) {
        data::RowValues after = page.rows.at(i);
        after[remark] = QStringLiteral("桌%1-%2-%3").arg(desk).arg(round).arg(i);
        changes << data::RowChange{data::RowChange::Kind::Modify, page.rows.at(i), after};
    }
    step.restart();
    const data::ApplyResult saved = connection.applyUpdates(khzl, query, page.fields, changes);
    mine->save << step.nsecsElapsed();
    if (saved.refusedCount != 0)
        ++mine->failures;
}

// Logs in, does its work and logs out: the password's deliberate hashing cost included.
void deskSession(const QString &host, int desk, int round, Latencies *mine)
{
    QElapsedTimer whole;
    whole.start();
    data::ServiceConnection connection;
    logIn(connection, host, mine);
    pageAndSave(connection, desk, round, mine);
    connection.close();
    mine->session << whole.nsecsElapsed();
}

void line(const char *what, const QList<qint64> &values)
{
    std::printf("  %-8s p50 %7.1f ms  p90 %7.1f ms  p99 %7.1f ms\n", what, bench::percentile(values, 0.5) / 1e6,
                bench::percentile(values, 0.9) / 1e6, bench::percentile(values, 0.99) / 1e6);
}

// Twenty desks at once, each running `rounds` on a thread of its own; prints the rounds served
// per second and the latencies.
void runDesks(const char *what, const std::function<void(int desk, Latencies *mine)> &rounds)
{
    Latencies all;
    std::mutex allMutex;
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int desk = 0; desk < desks; ++desk) {
        threads.emplace_back([&, desk] {
            Latencies mine;
            try {
                rounds(desk, &mine);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "desk %d: %s\n", desk, e.what());
                ++mine.failures;
            }
            std::lock_guard lock(allMutex);
            all.login += mine.login;
            all.page += mine.page;
            all.save += mine.save;
            all.session += mine.session;
            all.failures += mine.failures;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;

    std::printf("%s: %d desks, %lld in %.2f s: %.1f per second, %d failed\n", what, desks,
                static_cast<long long>(all.session.size()), seconds, double(all.session.size()) / seconds,
                all.failures);
    if (all.session.isEmpty())
        return;
    if (!all.login.isEmpty())
        line("login", all.login);
    line("page", all.page);
    line("save", all.save);
    line("round", all.session);
    std::fflush(stdout);
}

void run(const char *name, const QString &database)
{
    server::ServerOptions options;
    options.database = database;
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.port = 0;
    server::DataServer server(options);
    server.start();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.boundPort());

    runDesks(qPrintable(QStringLiteral("%1, sessions (log in, page, save, log out)").arg(QLatin1String(name))),
             [&](int desk, Latencies *mine) {
                 for (int round = 0; round < sessionsPerDesk; ++round) {
                     try {
                         deskSession(host, desk, round, mine);
                     } catch (const std::exception &e) {
                         std::fprintf(stderr, "desk %d: %s\n", desk, e.what());
                         ++mine->failures;
                     }
                 }
             });
    // The desks of a working day log in once; their pages and saves are what the server serves.
    runDesks(qPrintable(QStringLiteral("%1, desks logged in (page, save)").arg(QLatin1String(name))),
             [&](int desk, Latencies *mine) {
                 data::ServiceConnection connection;
                 Latencies login;
                 logIn(connection, host, &login);
                 for (int round = 0; round < sessionsPerDesk * 3; ++round) {
                     QElapsedTimer whole;
                     whole.start();
                     pageAndSave(connection, desk, round, mine);
                     mine->session << whole.nsecsElapsed();
                 }
                 connection.close();
             });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString conninfo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : qEnvironmentVariable("JIANJIE_BENCH_PG");
    if (rowCount < desks * pageSize) {
        std::fprintf(stderr, "usage: concurrent_sessions [ROWS >= %d] [CONNINFO]\n", desks * pageSize);
        return 2;
    }
    try {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        bench::fillRecordTable(path, table, rowCount);
        run("SQLite", QStringLiteral("sqlite:") + path);

        if (!conninfo.isEmpty()) {
            bench::PgBenchSchema schema(conninfo);
            std::printf("filling %d rows on PostgreSQL...\n", rowCount);
            std::fflush(stdout);
            bench::fillPgRecordTable(*server::PgBackend(schema.conninfo()).connect(), table, rowCount);
            run("PostgreSQL", QStringLiteral("postgresql:") + schema.conninfo());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "concurrent_sessions: %s\n", e.what());
        return 1;
    }
    return 0;
}
