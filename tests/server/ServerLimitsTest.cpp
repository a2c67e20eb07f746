#include "Seed.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "jianjie.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QElapsedTimer>

using namespace jianjie;
using data::ServiceConnection;
using data::ServiceErrorKind;
using data::ServiceException;

namespace {

const QString clerk = QStringLiteral("张三");
const QString clerkPassword = QStringLiteral("Kx7-pass");
const QString orders = QStringLiteral("客户基本数据");

ServiceErrorKind errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ServiceException &e) {
        return e.error().kind;
    }
    return ServiceErrorKind::None;
}

std::unique_ptr<ServiceConnection> logIn(const test::ServerFixture &fixture, const QString &user, const QString &password)
{
    auto connection = std::make_unique<ServiceConnection>();
    connection->setHost(fixture.host());
    connection->open(user, password, QString());
    return connection;
}

std::unique_ptr<ServiceConnection> logInAdmin(const test::ServerFixture &fixture)
{
    return logIn(fixture, seed::defaultUserName(), seed::defaultPassword());
}

void addClerk(ServiceConnection &admin)
{
    admin.execute(QStringLiteral("runsql_dp"), QStringLiteral("insert into 组权限 (组名) values ('录入组')"));
    admin.execute(QStringLiteral("runsql_dp"),
                  QStringLiteral("insert into 员工账号 (用户名称,所属组名) values ('%1','录入组')").arg(clerk));
    admin.setPassword(clerk, clerkPassword);
}

qint64 countOf(ServiceConnection &connection, const QString &sql)
{
    return connection.openQuery(QStringLiteral("s1_dp"), sql, 0).rows.first().first().toLongLong();
}

// Every pair of the first `side` orders: side² rows, each naming its pair, in a known order.
QString pairsQuery(int side, const QString &columns)
{
    return QStringLiteral("select %2 from %1 a cross join %1 b where a.ID <= %3 and b.ID <= %3 order by a.ID, b.ID")
        .arg(orders, columns)
        .arg(side);
}

} // namespace

// What keeps one session, or one account, from taking a shop's server for itself.
class ServerLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void sessionsAreCappedInAllAndPerAccount();
    void clientGivingUpFreesItsSession();
    void largeResultsTravelInBoundedPackets();
    void rowsLeftUnreadSurviveAWriteOfTheSession();
};

void ServerLimitsTest::sessionsAreCappedInAllAndPerAccount()
{
    server::ServerOptions options;
    options.maxSessions = 3;
    options.maxSessionsPerAccount = 2;
    test::ServerFixture fixture(options);
    auto admin = logInAdmin(fixture);
    addClerk(*admin);

    auto secondAdmin = logInAdmin(fixture);
    QCOMPARE(errorOf([&] { logInAdmin(fixture); }), ServiceErrorKind::ServerFull);
    // Another account still finds room until the server is full.
    auto firstClerk = logIn(fixture, clerk, clerkPassword);
    QCOMPARE(errorOf([&] { logIn(fixture, clerk, clerkPassword); }), ServiceErrorKind::ServerFull);
    // A wrong password is still told apart from a full server.
    QCOMPARE(errorOf([&] { logIn(fixture, clerk, QStringLiteral("wrong")); }), ServiceErrorKind::ServerFull);

    // Sessions that end make room again, and the sessions kept were never disturbed.
    secondAdmin->close();
    auto secondClerk = logIn(fixture, clerk, clerkPassword);
    QVERIFY(countOf(*admin, QStringLiteral("select count(*) as n from ") + orders) > 0);
    QVERIFY(countOf(*firstClerk, QStringLiteral("select count(*) as n from ") + orders) > 0);
    QVERIFY(countOf(*secondClerk, QStringLiteral("select count(*) as n from ") + orders) > 0);
}

void ServerLimitsTest::clientGivingUpFreesItsSession()
{
    // The statement cap is far away: only the client's giving up may end the statement.
    server::ServerOptions options;
    options.statementTimeoutMs = 600000;
    test::ServerFixture fixture(options);
    auto admin = logInAdmin(fixture);
    const qint64 total = countOf(*admin, QStringLiteral("select count(*) as n from ") + orders);

    admin->setTimeoutMs(1000);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] {
                 countOf(*admin, QStringLiteral("select count(*) as n from %1 a cross join %1 b cross join %1 c "
                                                "cross join %1 d").arg(orders));
             }),
             ServiceErrorKind::Unreachable);

    // The session answers its next call at once instead of after the abandoned statement.
    admin->setTimeoutMs(5000);
    QCOMPARE(countOf(*admin, QStringLiteral("select count(*) as n from ") + orders), total);
    QVERIFY2(clock.elapsed() < 6500, qPrintable(QString::number(clock.elapsed())));
}

void ServerLimitsTest::largeResultsTravelInBoundedPackets()
{
    test::ServerFixture fixture;
    auto admin = logInAdmin(fixture);
    constexpr int side = 300;
    QVERIFY(countOf(*admin, QStringLiteral("select count(*) as n from %1 where ID <= %2").arg(orders).arg(side)) == side);

    // Asked for everything at once, the server sends a first part of whole rows and says more
    // is coming, to a client with gRPC's default message limits.
    auto channel = grpc::CreateChannel(fixture.host().toStdString(), grpc::InsecureChannelCredentials());
    auto stub = rpc::DataService::NewStub(channel);
    rpc::OpenSessionRequest login;
    login.set_user(seed::defaultUserName().toStdString());
    login.set_password(seed::defaultPassword().toStdString());
    rpc::OpenSessionReply session;
    {
        grpc::ClientContext context;
        QVERIFY(stub->OpenSession(&context, login, &session).ok());
    }
    rpc::OpenRequest open;
    open.set_token(session.token());
    open.set_provider("s1_dp");
    open.set_sql(pairsQuery(side, QStringLiteral("a.*, b.ID as ID2")).toStdString());
    open.set_packet_size(0);
    rpc::OpenReply first;
    {
        grpc::ClientContext context;
        const grpc::Status status = stub->Open(&context, open, &first);
        QVERIFY2(status.ok(), status.error_message().c_str());
    }
    QVERIFY(!first.at_end());
    QVERIFY(first.packet().row_count() > 0);
    QVERIFY(first.packet().row_count() < side * side);
    // gRPC's default limit of a message, which a client of another make may keep.
    QVERIFY2(first.packet().cells().size() < 4 * 1024 * 1024, qPrintable(QString::number(first.packet().cells().size())));

    // Through the client's connection the parts come back together as the whole result.
    const auto all = admin->openQuery(QStringLiteral("s1_dp"), pairsQuery(side, QStringLiteral("a.*, b.ID as ID2")), 0);
    QCOMPARE(all.rows.size(), qsizetype(side * side));
    QVERIFY(all.atEnd);
    QCOMPARE(all.cursor, quint64(0));
    const qsizetype lastColumn = all.fields.size() - 1;
    QCOMPARE(all.rows.last().at(lastColumn).toLongLong(), qint64(side));
    QCOMPARE(all.rows.at(side).at(lastColumn).toLongLong(), qint64(1));
}

void ServerLimitsTest::rowsLeftUnreadSurviveAWriteOfTheSession()
{
    test::ServerFixture fixture;
    auto admin = logInAdmin(fixture);
    constexpr int side = 200;

    // A query read in part, then a save by the same session, then the rest of the query.
    auto result = admin->openQuery(QStringLiteral("s1_dp"), pairsQuery(side, QStringLiteral("a.ID, b.ID as ID2, a.联系人")), 1000);
    QCOMPARE(result.rows.size(), qsizetype(1000));
    QVERIFY(!result.atEnd);
    QCOMPARE(admin->execute(QStringLiteral("runsql_dp"), QStringLiteral("update %1 set 联系人='改过' where ID <= %2").arg(orders).arg(side)),
             qint64(side));
    QList<data::RowValues> rows = result.rows;
    bool atEnd = false;
    while (!atEnd) {
        auto packet = admin->fetch(result.cursor, 7000);
        rows += packet.rows;
        atEnd = packet.atEnd;
    }

    // Every pair once, in order, as the query saw the table when it began.
    QCOMPARE(rows.size(), qsizetype(side * side));
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 a = i / side + 1;
        const qint64 b = i % side + 1;
        if (rows.at(i).at(0).toLongLong() != a || rows.at(i).at(1).toLongLong() != b)
            QFAIL(qPrintable(QStringLiteral("row %1 holds (%2, %3), not (%4, %5)")
                                 .arg(i).arg(rows.at(i).at(0).toLongLong()).arg(rows.at(i).at(1).toLongLong()).arg(a).arg(b)));
    }
    // The save itself was committed: another session sees it.
    auto other = logInAdmin(fixture);
    QCOMPARE(countOf(*other, QStringLiteral("select count(*) as n from %1 where ID <= %2 and 联系人='改过'").arg(orders).arg(side)),
             qint64(side));
}

JIANJIE_TEST_MAIN_CORE(ServerLimitsTest)
#include "ServerLimitsTest.moc"
