// Password guessing against one account over loopback: the guesses per second that get
// checked before the account has failed five times, against those after (each then waits
// out its delay), and what a slowed guesser costs the sessions of other desks: the time of
// a small query in an open session while guesses wait, against the same query at rest.
// Also the cost of one Argon2id hash, the floor of every login.
//
//   login_guesses [SECONDS]    (how long to keep guessing after the five failures; 20)
#include "DataServer.h"
#include "PasswordHash.h"
#include "Seed.h"
#include "ServiceConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace jianjie;

namespace {

bool guess(const QString &host, const QString &password)
{
    data::ServiceConnection connection;
    connection.setHost(host);
    connection.setTimeoutMs(120000);
    try {
        connection.open(seed::defaultUserName(), password, QString());
        return true;
    } catch (const data::ServiceException &) {
        return false;
    }
}

// Milliseconds per `select 1` in an open session, over `count` calls.
double queryMs(data::ServiceConnection &session, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        session.openQuery(QStringLiteral("s1_dp"), QStringLiteral("select 1 as a"), 0);
    return double(timer.nsecsElapsed()) / 1e6 / count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    QElapsedTimer hashTimer;
    hashTimer.start();
    constexpr int hashes = 10;
    for (int i = 0; i < hashes; ++i)
        server::PasswordHash::make(QStringLiteral("guess"));
    std::printf("one Argon2id hash (ops %llu, %zu MiB): %.1f ms\n", server::PasswordHash::opsLimit,
                server::PasswordHash::memLimit / (1024 * 1024), double(hashTimer.nsecsElapsed()) / 1e6 / hashes);

    QTemporaryDir dir;
    server::ServerOptions options;
    options.database = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db"));
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.port = 0;
    server::DataServer server(options);
    server.start();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.boundPort());

    // Another desk's session, open before the guessing starts.
    data::ServiceConnection desk;
    desk.setHost(host);
    desk.open(seed::defaultUserName(), seed::defaultPassword(), QString());
    const double restMs = queryMs(desk, 200);

    QElapsedTimer timer;
    timer.start();
    constexpr int free = 5;
    for (int i = 0; i < free; ++i)
        guess(host, QStringLiteral("wrong%1").arg(i));
    const double freeRate = free / (double(timer.nsecsElapsed()) / 1e9);

    std::atomic<bool> guessing = true;
    std::atomic<int> slowed = 0;
    std::thread guesser([&] {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
            guess(host, QStringLiteral("again%1").arg(i));
            ++slowed;
        }
        guessing = false;
    });
    double busyMs = 0;
    int rounds = 0;
    while (guessing) {
        busyMs += queryMs(desk, 50);
        ++rounds;
    }
    guesser.join();
    const double slowedRate = slowed / double(seconds);

    std::printf("guesses per second, first %d (no delay):     %8.2f\n", free, freeRate);
    std::printf("guesses per second, next %d s (slowed):      %8.3f  (%d guesses)\n", seconds, slowedRate, slowed.load());
    std::printf("ratio slowed / free:                         %8.4f\n", slowedRate / freeRate);
    std::printf("other desk's query while guesses wait:       %8.3f ms, at rest %.3f ms, ratio %.2f\n",
                rounds ? busyMs / rounds : 0.0, restMs, rounds ? busyMs / rounds / restMs : 0.0);
    return 0;
}
