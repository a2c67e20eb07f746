/*
 * Drives LoginJob::run against test servers and checks both the LoginOutcome it returns and what
 * the DataModule holds afterwards. initTestCase starts one shared server and adds two accounts
 * next to the default admin. init and cleanup build and tear down a fresh program folder, a
 * ScriptedPrompter installed as the global Prompter, and a DataModule for each test function. Each
 * run gets a host, user, password and database name; after any failed outcome the tests check that
 * sk() and zh are closed. defaultPasswordFromBeyondIsRefused and slowedLoginIsToldApart start
 * servers of their own instead of using the shared one.
 */
#include "AppTestSupport.h"
#include "LoginJob.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "DataModule.h"
#include "TestMain.h"

#include <QNetworkInterface>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::LoginJob;
using app::LoginOutcome;

// Registers LoginOutcome with the meta-type system so QTest::addColumn and QFETCH can carry it as
// a data column.
Q_DECLARE_METATYPE(jianjie::app::LoginOutcome)

class LoginJobTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userCheck_data();
    void userCheck();
    void refusedLoginLeavesNothingOpen();
    void noServer_data();
    void noServer();
    void defaultPasswordFromBeyondIsRefused();
    void slowedLoginIsToldApart();

private:
    // Started once in initTestCase and shared by every test function, so the accounts added there
    // exist for all rows.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    // Rebuilt for each test function in init; the job under test writes its session, rights, sk()
    // and zh into it.
    std::unique_ptr<data::DataModule> m_module;
};

void LoginJobTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    // Both added accounts carry an apostrophe in the name or the password, so the userCheck rows
    // can show that such quotes neither break the check nor widen it.
    test::addAccount(m_server->host(), u"o'brien"_s, u"x"_s, u"外包组"_s, {u"录入数据"_s});
    test::addAccount(m_server->host(), u"clerk"_s, u"it's"_s, u"录入组"_s, {u"录入数据"_s});
}

void LoginJobTest::init()
{
    m_folder = std::make_unique<test::ProgramFolder>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Routes every prompt raised by the code under test to the scripted prompter for the length of
    // one test function.
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
}

void LoginJobTest::cleanup()
{
    // Teardown runs in reverse of init: the module goes while the prompter is still installed, and
    // the global instance is cleared before the prompter it points at is destroyed.
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
}

void LoginJobTest::userCheck_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<LoginOutcome>("outcome");

    // The default admin account with password 1 is expected on a fresh server without being added
    // in initTestCase.
    QTest::newRow("defaultAccount") << u"admin"_s << u"1"_s << LoginOutcome::LoggedIn;
    QTest::newRow("wrongPassword") << u"admin"_s << u"2"_s << LoginOutcome::WrongAccount;
    QTest::newRow("unknownUser") << u"nobody"_s << u"1"_s << LoginOutcome::WrongAccount;
    // Name comparison is case-sensitive: ADMIN with the right password is refused.
    QTest::newRow("nameMatchesOnlyIgnoringCase") << u"ADMIN"_s << u"1"_s << LoginOutcome::WrongAccount;
    QTest::newRow("apostropheInName") << u"o'brien"_s << u"x"_s << LoginOutcome::LoggedIn;
    QTest::newRow("apostropheInPassword") << u"clerk"_s << u"it's"_s << LoginOutcome::LoggedIn;
    // A quoted condition as the password must be refused rather than make the account check true
    // for any password.
    QTest::newRow("apostropheTryingToWidenTheCheck") << u"admin"_s << u"' or '1'='1"_s << LoginOutcome::WrongAccount;
    // Passwords are tied to their account: admin's password does not open clerk.
    QTest::newRow("passwordOfAnotherAccount") << u"clerk"_s << u"1"_s << LoginOutcome::WrongAccount;
}

void LoginJobTest::userCheck()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(LoginOutcome, outcome);

    LoginJob job(*m_module);
    QCOMPARE(job.run({m_server->host(), user, password, u"店铺"_s}), outcome);
    // Only a successful login leaves state to inspect; failing rows stop after the outcome check.
    if (outcome != LoginOutcome::LoggedIn)
        return;
    const auto &session = m_module->session();
    QCOMPARE(session.LoginUser, user);
    QCOMPARE(session.LoginPassword, password);
    QCOMPARE(session.DatabaseName, u"店铺"_s);
    // The server date is compared with the local date in yyyy-MM-dd form, so the fixture and the
    // test must share a clock and the run must not cross midnight.
    QCOMPARE(session.ServerDate, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    QVERIFY(m_module->sk().isOpen());
    // Exactly one record is expected in zh after login, and its 用户名称 field must equal the user who
    // logged in.
    QCOMPARE(m_module->zh->recordCount(), 1);
    QCOMPARE(m_module->zh->fieldValue(u"用户名称"_s).toString(), user);
    QVERIFY(m_module->right(u"录入数据"_s));
    // Both added accounts hold only the one right, so the 管理员 right must be true for admin alone.
    QCOMPARE(m_module->right(u"管理员"_s), user == u"admin");
}

void LoginJobTest::refusedLoginLeavesNothingOpen()
{
    LoginJob job(*m_module);
    // A first successful login opens everything, so the refused attempt that follows has state to
    // tear down.
    QCOMPARE(job.run({m_server->host(), u"admin"_s, u"1"_s, u"店铺"_s}), LoginOutcome::LoggedIn);
    QCOMPARE(job.run({m_server->host(), u"admin"_s, u"wrong"_s, u"店铺"_s}), LoginOutcome::WrongAccount);
    // A refusal after a good login must close what the earlier login opened and drop its rights,
    // not keep the previous session.
    QVERIFY(!m_module->sk().isOpen());
    QVERIFY(!m_module->zh->isOpen());
    QVERIFY(!m_module->right(u"管理员"_s));
}

void LoginJobTest::noServer_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("portWithoutServer") << u"refused"_s;
    QTest::newRow("serverThatNeverAnswers") << u"silent"_s;
    QTest::newRow("entryWithoutHost") << u"none"_s;
}

void LoginJobTest::noServer()
{
    QFETCH(QString, kind);

    // A listening socket nobody serves: the connection is made, no answer ever comes.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Listening on a free port and closing it again leaves a port number that nothing serves, so
    // connecting to it is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    // For kind none the host stays empty, the entryWithoutHost row.
    QString host;
    if (kind == u"refused")
        host = u"127.0.0.1:%1"_s.arg(closedPort);
    else if (kind == u"silent")
        host = u"127.0.0.1:%1"_s.arg(silent.serverPort());

    // The second argument shortens the wait to 300, so the silent server ends as a fault inside
    // the test instead of holding it up.
    LoginJob job(*m_module, 300);
    // A refused port, a server that never answers and an empty host all give the same NetworkFault
    // outcome.
    QCOMPARE(job.run({host, u"admin"_s, u"1"_s, u"店铺"_s}), LoginOutcome::NetworkFault);
    QVERIFY(!m_module->sk().isOpen());
    QVERIFY(!m_module->zh->isOpen());
}

void LoginJobTest::defaultPasswordFromBeyondIsRefused()
{
    QString outside;
    // Takes a non-loopback IPv4 address of this machine; when there are several, the last one
    // listed wins.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address.toString();
    }
    if (outside.isEmpty())
        QSKIP("this machine has no address beyond loopback");
    // A database and server of its own, listening on all interfaces with port 0 so a free port is
    // chosen and read back through boundPort.
    test::ServerFixture::Database database;
    server::ServerOptions options;
    options.database = database.dbOption();
    options.listenAddress = u"0.0.0.0"_s;
    options.port = 0;
    server::DataServer server(options);
    server.start();

    LoginJob job(*m_module);
    // Connecting through a non-loopback address makes the login arrive from outside the machine,
    // where the default admin password 1 gets its own refusal outcome.
    QCOMPARE(job.run({u"%1:%2"_s.arg(outside).arg(server.boundPort()), u"admin"_s, u"1"_s, u"店铺"_s}),
             LoginOutcome::DefaultPasswordRefused);
    QVERIFY(!m_module->sk().isOpen());
    QVERIFY(!m_module->zh->isOpen());
}

void LoginJobTest::slowedLoginIsToldApart()
{
    // A fresh server, so its failure count starts at zero and these failures do not reach the
    // shared server.
    test::ServerFixture server;
    LoginJob job(*m_module);
    // Each of the five wrong passwords still reports WrongAccount.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(job.run({server.host(), u"admin"_s, u"guess"_s, u"店铺"_s}), LoginOutcome::WrongAccount);
    // Right at once after the fifth failure the server would keep the desk waiting a second,
    // longer than this one waits: told apart from a wrong password or a broken network.
    LoginJob impatient(*m_module, 500);
    QCOMPARE(impatient.run({server.host(), u"admin"_s, u"1"_s, u"店铺"_s}), LoginOutcome::TooManyAttempts);
    QVERIFY(!m_module->sk().isOpen());
}

JIANJIE_TEST_MAIN_CORE(LoginJobTest)
#include "LoginJobTest.moc"
