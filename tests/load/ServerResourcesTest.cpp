/*
 * Loads a real jianjie-server from outside with raw sockets and a bare gRPC stub. The first test
 * opens and drops tens of thousands of connections, then holds thousands of silent ones, and times
 * a normal login with a query each time. The second test reads a 27-million-row result packet by
 * packet, optionally writing in the middle. It then checks the server's peak resident memory,
 * taken from /proc, against a fixed ceiling. Both tests require that the server never exited on
 * its own.
 */
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "jianjie.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace jianjie;
using data::ServiceConnection;

namespace {

const QString orders = QStringLiteral("客户基本数据");
// 500 MiB, expressed in kB as VmHWM reports it.
constexpr qint64 memoryCeilingKb = 500 * 1024;

// The server's peak resident memory so far, from the kernel's own count.
qint64 peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

quint16 portOf(const test::ServerProcess &server) { return quint16(server.host().section(u':', 1).toInt()); }

int openSocket(quint16 port)
{
    // Connects with a blocking call to the loopback address. It returns -1 and closes the
    // descriptor on failure.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Drops the connection with a reset instead of an orderly close, as a crashed peer does.
void resetSocket(int fd)
{
    // Linger on with a zero timeout makes close() send a reset.
    const linger abrupt{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    ::close(fd);
}

void raiseOwnFileLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Raises the soft descriptor limit to the hard one so thousands of sockets can be open at
    // once. Failures are ignored.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

struct Login {
    bool ok = false;
    qint64 ms = 0;
    QString error;
};

Login timedLogin(const test::ServerProcess &server)
{
    QElapsedTimer clock;
    clock.start();
    Login login;
    // The measured time covers connecting, logging in and one query. A 5 s timeout bounds each
    // call, and any exception is recorded as a failed login.
    try {
        ServiceConnection connection;
        connection.setHost(server.host());
        connection.setTimeoutMs(5000);
        connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
        connection.openQuery(QStringLiteral("s1_dp"), QStringLiteral("select count(*) as n from ") + orders, 0);
        login.ok = true;
    } catch (const std::exception &e) {
        login.error = QString::fromUtf8(e.what());
    }
    login.ms = clock.elapsed();
    return login;
}

std::unique_ptr<rpc::DataService::Stub> stubFor(const test::ServerProcess &server, std::string *token)
{
    auto stub = rpc::DataService::NewStub(grpc::CreateChannel(server.host().toStdString(), grpc::InsecureChannelCredentials()));
    rpc::OpenSessionRequest login;
    login.set_user("admin");
    login.set_password("1");
    rpc::OpenSessionReply reply;
    grpc::ClientContext context;
    // Returns nullptr when login fails and sets *token only on success.
    if (!stub->OpenSession(&context, login, &reply).ok())
        return nullptr;
    *token = reply.token();
    return stub;
}

// Reads the query's rows packet by packet, as a client that keeps nothing would; returns how many.
qint64 drain(rpc::DataService::Stub &stub, const std::string &token, quint64 cursor, QString *error)
{
    qint64 rows = 0;
    for (;;) {
        rpc::FetchRequest fetch;
        fetch.set_token(token);
        fetch.set_cursor(cursor);
        fetch.set_count(0);
        rpc::FetchReply reply;
        grpc::ClientContext context;
        const grpc::Status status = stub.Fetch(&context, fetch, &reply);
        // On an error, returns the rows counted so far with the message in *error.
        if (!status.ok()) {
            *error = QString::fromStdString(status.error_message());
            return rows;
        }
        rows += reply.packet().row_count();
        if (reply.at_end())
            return rows;
    }
}

} // namespace

// Floods and huge results from outside: afterwards the server still serves desks, and
// its memory never follows the size of what a session asked for.
class ServerResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { raiseOwnFileLimit(); }
    void connectionFloodLeavesTheServerServing();
    void hugeResultsKeepMemoryFlat_data();
    void hugeResultsKeepMemoryFlat();
};

void ServerResourcesTest::connectionFloodLeavesTheServerServing()
{
    test::ServerFixture::Database database;
    test::ServerProcess server(database.dbOption());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    // 20,000 connections in waves of 1,000 held at once: silent ones, ones that start
    // HTTP/2 and stop, ones that send garbage; closed politely or reset.
    constexpr int waves = 20;
    constexpr int perWave = 1000;
    int opened = 0;
    for (int wave = 0; wave < waves; ++wave) {
        std::vector<int> sockets;
        for (int i = 0; i < perWave; ++i) {
            const int fd = openSocket(portOf(server));
            if (fd < 0)
                continue;
            ++opened;
            // Each group of three sends nothing, then the 24-byte HTTP/2 preface alone, then an
            // HTTP/1.1 request. The write results are discarded.
            if (i % 3 == 1)
                (void)!::write(fd, "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 24);
            else if (i % 3 == 2)
                (void)!::write(fd, "GET / HTTP/1.1\r\n\r\n", 18);
            sockets.push_back(fd);
        }
        for (size_t i = 0; i < sockets.size(); ++i)
            i % 2 ? resetSocket(sockets[i]) : void(::close(sockets[i]));
    }
    // Every one of the 20,000 connects must have succeeded.
    QCOMPARE(opened, waves * perWave);

    const Login after = timedLogin(server);
    qInfo("after %d connections opened and dropped: login %s in %lld ms", opened, after.ok ? "succeeded" : "failed", after.ms);
    QVERIFY2(after.ok, qPrintable(after.error));
    QVERIFY2(after.ms < 5000, qPrintable(QString::number(after.ms)));

    // Connections left open and silent do not keep desks out either.
    std::vector<int> held;
    // Connects that fail are skipped. The held sockets send nothing.
    for (int i = 0; i < 3000; ++i)
        if (const int fd = openSocket(portOf(server)); fd >= 0)
            held.push_back(fd);
    const Login meanwhile = timedLogin(server);
    qInfo("with %zu silent connections held: login %s in %lld ms", held.size(), meanwhile.ok ? "succeeded" : "failed", meanwhile.ms);
    // The sockets are closed before the checks, because a failing QVERIFY returns at once.
    for (int fd : held)
        ::close(fd);
    QVERIFY2(meanwhile.ok, qPrintable(meanwhile.error));
    QVERIFY(server.isRunning());
    QCOMPARE(server.crashes(), 0);
    QVERIFY(server.stop());
}

void ServerResourcesTest::hugeResultsKeepMemoryFlat_data()
{
    QTest::addColumn<bool>("writeMidway");
    // Three 300-row sides: 27 million rows.
    QTest::newRow("read to the end") << false;
    // The session writes while most rows are unread, so they must be put aside.
    QTest::newRow("a write while rows are unread") << true;
}

void ServerResourcesTest::hugeResultsKeepMemoryFlat()
{
    QFETCH(bool, writeMidway);
    test::ServerFixture::Database database;
    test::ServerProcess server(database.dbOption());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    std::string token;
    auto stub = stubFor(server, &token);
    QVERIFY(stub);
    const qint64 before = peakMemoryKb(server.pid());

    // 300 × 300 × 300 = 27,000,000 rows. This assumes IDs 1..300 all exist, which the QCOMPARE on
    // rows confirms.
    constexpr qint64 side = 300;
    rpc::OpenRequest open;
    open.set_token(token);
    open.set_provider("s1_dp");
    open.set_sql(QStringLiteral("select a.ID, b.ID as ID2, c.ID as ID3 from %1 a cross join %1 b cross join %1 c "
                                "where a.ID <= %2 and b.ID <= %2 and c.ID <= %2")
                     .arg(orders).arg(side).toStdString());
    open.set_packet_size(0);
    rpc::OpenReply first;
    {
        grpc::ClientContext context;
        const grpc::Status status = stub->Open(&context, open, &first);
        QVERIFY2(status.ok(), status.error_message().c_str());
    }
    // The first reply must not hold everything, so most rows are still unread when the write
    // happens.
    QVERIFY(!first.at_end());
    if (writeMidway) {
        rpc::ExecuteRequest update;
        update.set_token(token);
        update.set_provider("runsql_dp");
        update.set_sql(QStringLiteral("update %1 set 备注='看过' where ID = 1").arg(orders).toStdString());
        rpc::ExecuteReply reply;
        grpc::ClientContext context;
        const grpc::Status status = stub->Execute(&context, update, &reply);
        QVERIFY2(status.ok(), status.error_message().c_str());
    }
    // The rows in the first reply's packet plus every later packet read through the cursor.
    const qint64 rows = first.packet().row_count() + drain(*stub, token, first.cursor(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const qint64 peak = peakMemoryKb(server.pid());
    qInfo("%lld rows read%s: server memory peak %lld MB (%lld MB before the query)", rows,
          writeMidway ? " around a write" : "", peak / 1024, before / 1024);
    QCOMPARE(rows, side * side * side);
    // peak > 0 also fails the check when the status file could not be read.
    QVERIFY2(peak > 0 && peak < memoryCeilingKb, qPrintable(QString::number(peak)));
    QVERIFY(server.stop());
}

JIANJIE_TEST_MAIN_CORE(ServerResourcesTest)
#include "ServerResourcesTest.moc"
