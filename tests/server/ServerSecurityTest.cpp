/*
 * Drives the server's session registry, data service and argument parser to check how sessions
 * end, how tokens look, how long a statement may run, how TLS must be set up, and what an unknown
 * change kind does. Some cases call server::SessionRegistry and DataServiceImpl directly
 * in-process with hand-built gRPC server contexts. Others start a full server through
 * test::ServerFixture and reach it through ServiceConnection or a raw gRPC stub. The TLS cases
 * first write throwaway certificates with the openssl command into a temporary directory, so they
 * need openssl on the PATH. Each slot builds its own database or fixture, so no server state
 * carries from one case to the next.
 */
#include "DataServiceImpl.h"
#include "Seed.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "jianjie.grpc.pb.h"

#include <QProcess>
#include <QRegularExpression>

#include <grpcpp/grpcpp.h>

#include <thread>

using namespace jianjie;
using data::ServiceConnection;
using data::ServiceErrorKind;
using data::ServiceException;

namespace {

// Runs the call and turns a thrown ServiceException into its kind, copying the message out only
// when the caller passes a place for it. A call that returns normally yields None. Exceptions of
// other types are not caught here.
ServiceErrorKind errorOf(const std::function<void()> &call, QString *message = nullptr)
{
    try {
        call();
    } catch (const ServiceException &e) {
        if (message)
            *message = e.error().message;
        return e.error().kind;
    }
    return ServiceErrorKind::None;
}

// Counts rows through the s1_dp provider with 0 as the packet size. The table argument is pasted
// after FROM as it stands, so a caller may append a WHERE clause, as the change-kind case does
// with "where ID in (1, 2)".
qint64 count(ServiceConnection &connection, const QString &table)
{
    const auto result = connection.openQuery(QStringLiteral("s1_dp"), QStringLiteral("select count(*) as count1 from ") + table, 0);
    return result.rows.first().first().toLongLong();
}

// A self-signed certificate for 127.0.0.1, made with openssl.
bool makeCertificate(const QString &dir, const QString &name)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), dir + u'/' + name + QStringLiteral(".key"), QStringLiteral("-out"),
                   dir + u'/' + name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    // Success needs all three: the process ends within 60 s, it ends normally rather than
    // crashing, and its exit code is 0. If openssl cannot be started, waitForFinished returns
    // false and so does this function.
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which is then handed to the connection as
    // its trusted roots.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Idle sessions, tokens, statement time and TLS: what keeps a shop's server safe.
class ServerSecurityTest : public QObject {
    Q_OBJECT

private slots:
    void idleSessionsEndAndTheirTokensDie();
    void serverEndsIdleSessionsOnly();
    void tokensAreLongAndNeverRepeat();
    void statementTimeIsCapped();
    void tlsCarriesTheSession_data();
    void tlsCarriesTheSession();
    void tlsNeedsCertificateAndKey_data();
    void tlsNeedsCertificateAndKey();
    void unknownChangeKindChangesNothing();
};

// Works below gRPC: a SessionRegistry over a freshly seeded database, with 0 as its second
// argument, and a DataServiceImpl whose Execute handler the test calls directly.
void ServerSecurityTest::idleSessionsEndAndTheirTokensDie()
{
    test::ServerFixture::Database database;
    auto backend = database.open();
    seed::prepareDatabase(*backend->connect());
    server::SessionRegistry sessions(*backend, 0);
    server::DataServiceImpl service(sessions);

    const QString idle = sessions.open(seed::defaultUserName(), seed::defaultPassword());
    const QString busy = sessions.open(seed::defaultUserName(), seed::defaultPassword());
    // Neither session has been idle for an hour yet, so this sweep closes none.
    QCOMPARE(sessions.closeIdle(std::chrono::hours(1)), 0);

    // After 300 ms both sessions are idle. Touching busy resets its clock, so with a 150 ms limit
    // only idle is past it and exactly one session closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sessions.find(busy)->touch();
    QCOMPARE(sessions.closeIdle(std::chrono::milliseconds(150)), 1);
    QCOMPARE(sessions.count(), 1);
    QVERIFY(sessions.find(idle) == nullptr);
    QVERIFY(sessions.find(busy) != nullptr);

    rpc::ExecuteRequest request;
    request.set_provider("runsql_dp");
    request.set_sql("select 1 as a");
    rpc::ExecuteReply reply;
    // A context of its own for each call, as gRPC gives one; the server watches it while the call runs.
    grpc::ServerContext refused;
    request.set_token(idle.toStdString());
    // The closed session's token no longer finds a session, and Execute answers PERMISSION_DENIED
    // instead of running the SQL.
    QCOMPARE(service.Execute(&refused, &request, &reply).error_code(), grpc::StatusCode::PERMISSION_DENIED);
    grpc::ServerContext served;
    request.set_token(busy.toStdString());
    QVERIFY(service.Execute(&served, &request, &reply).ok());
}

// With a one-second idle limit, busy runs a query every 300 ms for ten rounds, about three seconds
// in all, and so never crosses the limit. Idle has been silent since its first count and does
// cross it. Only idle gets SessionLost, and the server is left holding one session.
void ServerSecurityTest::serverEndsIdleSessionsOnly()
{
    server::ServerOptions options;
    options.idleTimeoutSeconds = 1;
    test::ServerFixture fixture(options);
    ServiceConnection idle;
    ServiceConnection busy;
    for (ServiceConnection *connection : {&idle, &busy}) {
        connection->setHost(fixture.host());
        connection->open(seed::defaultUserName(), seed::defaultPassword(), QString());
    }
    const qint64 total = count(idle, QStringLiteral("客户基本数据"));
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QCOMPARE(count(busy, QStringLiteral("客户基本数据")), total);
    }
    QCOMPARE(errorOf([&] { count(idle, QStringLiteral("客户基本数据")); }), ServiceErrorKind::SessionLost);
    QCOMPARE(fixture.server().sessionCount(), 1);
}

void ServerSecurityTest::tokensAreLongAndNeverRepeat()
{
    // Each token must be exactly 64 lowercase hex digits. 2000 draws must fill a set of 2000
    // entries, so no two tokens repeat within the run.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    QSet<QString> tokens;
    for (int i = 0; i < 2000; ++i) {
        const QString token = server::newSessionToken();
        QVERIFY2(hex.match(token).hasMatch(), qPrintable(token));
        tokens.insert(token);
    }
    QCOMPARE(tokens.size(), 2000);
}

// With a 300 ms cap, the fourfold cross join is cut off as Refused with a message containing
// "timed out". The same connection then counts normally, so the session outlives its cancelled
// statement.
void ServerSecurityTest::statementTimeIsCapped()
{
    server::ServerOptions options;
    options.statementTimeoutMs = 300;
    test::ServerFixture fixture(options);
    ServiceConnection connection;
    connection.setHost(fixture.host());
    connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
    const qint64 total = count(connection, QStringLiteral("客户基本数据"));

    // Eight billion combinations: no database finishes them within the cap.
    QString message;
    QCOMPARE(errorOf(
                 [&] {
                     connection.openQuery(QStringLiteral("s1_dp"),
                                          QStringLiteral("select count(*) as count1 from 客户基本数据 a cross join "
                                                         "客户基本数据 b cross join 客户基本数据 c cross join 客户基本数据 d"),
                                          0);
                 },
                 &message),
             ServiceErrorKind::Refused);
    QVERIFY2(message.contains(QStringLiteral("timed out")), qPrintable(message));
    QCOMPARE(count(connection, QStringLiteral("客户基本数据")), total);
}

void ServerSecurityTest::tlsCarriesTheSession_data()
{
    QTest::addColumn<QString>("hostPrefix");
    QTest::addColumn<QString>("trusted");  // certificate the client trusts; empty: the system's
    QTest::addColumn<ServiceErrorKind>("error");

    QTest::newRow("trustedCertificate") << QStringLiteral("tls://") << QStringLiteral("server") << ServiceErrorKind::None;
    QTest::newRow("plainClientOnTlsPort") << QString() << QString() << ServiceErrorKind::Unreachable;
    QTest::newRow("certificateOfAnotherAuthority") << QStringLiteral("tls://") << QStringLiteral("other")
                                                   << ServiceErrorKind::Unreachable;
    QTest::newRow("selfSignedNotInSystemStore") << QStringLiteral("tls://") << QString() << ServiceErrorKind::Unreachable;
}

void ServerSecurityTest::tlsCarriesTheSession()
{
    QFETCH(QString, hostPrefix);
    QFETCH(QString, trusted);
    QFETCH(ServiceErrorKind, error);
    QTemporaryDir dir;
    // Both certificates are made fresh for every row. Only server.pem and server.key go to the
    // server; other.pem is a separate self-signed certificate that the client may be told to trust
    // instead.
    QVERIFY(makeCertificate(dir.path(), QStringLiteral("server")));
    QVERIFY(makeCertificate(dir.path(), QStringLiteral("other")));
    server::ServerOptions options;
    options.tlsCertFile = dir.filePath(QStringLiteral("server.pem"));
    options.tlsKeyFile = dir.filePath(QStringLiteral("server.key"));
    test::ServerFixture fixture(options);

    ServiceConnection connection;
    // The prefix is the only thing telling the plain row from the TLS rows. The 10 s timeout
    // bounds how long a failing handshake can hold up the row.
    connection.setHost(hostPrefix + fixture.host());
    connection.setTimeoutMs(10000);
    if (!trusted.isEmpty())
        connection.setTlsRootCertificates(readFile(dir.filePath(trusted + QStringLiteral(".pem"))));
    QCOMPARE(errorOf([&] { connection.open(seed::defaultUserName(), seed::defaultPassword(), QString()); }), error);
    // A failed connection must leave no session behind on the server, so the count there is 0.
    if (error == ServiceErrorKind::None)
        QVERIFY(count(connection, QStringLiteral("客户基本数据")) > 0);
    else
        QCOMPARE(fixture.server().sessionCount(), 0);
}

// A certificate without a key, or a key without a certificate, must fail while parsing. A pair of
// paths that do not exist parses, and the failure moves to start.
void ServerSecurityTest::tlsNeedsCertificateAndKey_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parses");

    QTest::newRow("certificateWithoutKey") << QStringList{QStringLiteral("--tls-cert"), QStringLiteral("c.pem")} << false;
    QTest::newRow("keyWithoutCertificate") << QStringList{QStringLiteral("--tls-key"), QStringLiteral("k.pem")} << false;
    QTest::newRow("missingFiles") << QStringList{QStringLiteral("--tls-cert"), QStringLiteral("/nonexistent/c.pem"),
                                                 QStringLiteral("--tls-key"), QStringLiteral("/nonexistent/k.pem")}
                                  << true;
}

void ServerSecurityTest::tlsNeedsCertificateAndKey()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, parses);
    test::ServerFixture::Database database;
    // Adds a real database, port 0 and the loopback address, so that only the TLS flags decide
    // whether parsing and starting succeed.
    arguments << QStringLiteral("--db") << database.dbOption() << QStringLiteral("--port") << QStringLiteral("0")
              << QStringLiteral("--listen") << QStringLiteral("127.0.0.1");
    server::ServerOptions options;
    try {
        options = server::parseServerArguments(arguments);
    } catch (const std::invalid_argument &e) {
        QVERIFY2(!parses, e.what());
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("--tls-cert and --tls-key")));
        return;
    }
    QVERIFY(parses);
    // A server that cannot read its certificate must not fall back to clear text.
    server::DataServer server(options);
    try {
        server.start();
        QFAIL("the server started without its certificate");
    } catch (const std::runtime_error &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QStringLiteral("/nonexistent/")), e.what());
        QVERIFY(!message.contains(u'\n'));
    }
}

JIANJIE_TEST_MAIN_CORE(ServerSecurityTest)
// A change log from some other client: a kind this server does not know was once taken for a
// delete. The whole log is refused and the row stays.
void ServerSecurityTest::unknownChangeKindChangesNothing()
{
    // A raw stub lets the test send change kinds that ServiceConnection would not build: one kind
    // just past DELETE, and 99.
    test::ServerFixture fixture;
    const auto stub = rpc::DataService::NewStub(
        grpc::CreateChannel(fixture.host().toStdString(), grpc::InsecureChannelCredentials()));
    rpc::OpenSessionRequest login;
    login.set_user("admin");
    login.set_password("1");
    rpc::OpenSessionReply session;
    grpc::ClientContext loginContext;
    QVERIFY(stub->OpenSession(&loginContext, login, &session).ok());

    rpc::ApplyRequest request;
    request.set_token(session.token());
    request.set_provider("khzl_dp");
    request.set_sql("select * from 客户基本数据");
    request.add_fields("ID");
    // The DELETE+1 change aims at ID 1 and the 99 change at ID 2. Each carries only a before image
    // holding the ID cell, matching the single field listed.
    for (int kind : {int(rpc::Change::DELETE) + 1, 99}) {
        rpc::Change *change = request.add_changes();
        change->set_kind(static_cast<rpc::Change::Kind>(kind));
        change->mutable_before()->add_cells()->set_integer(kind == 99 ? 2 : 1);
    }
    rpc::ApplyReply reply;
    grpc::ClientContext context;
    const grpc::Status status = stub->ApplyUpdates(&context, request, &reply);
    // The whole request must be answered with INVALID_ARGUMENT, and both rows must still exist
    // afterwards, so no change in the log was applied.
    QCOMPARE(status.error_code(), grpc::StatusCode::INVALID_ARGUMENT);

    ServiceConnection connection;
    connection.setHost(fixture.host());
    connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    QCOMPARE(count(connection, QStringLiteral("客户基本数据 where ID in (1, 2)")), 2);
}

#include "ServerSecurityTest.moc"
