/*
 * Checks how the data server stores and checks account passwords. Helpers log in with
 * ServiceConnection and turn a thrown ServiceException into its error kind, with None when nothing
 * throws. Other helpers read the 员工账号 table directly through a backend connection, so stored
 * values can be compared. Some tests start the server through ServerFixture; others build a
 * DataServer on a fixture database, listening on a chosen address with port 0, and log in at
 * host:boundPort. Covered are conversion of clear text passwords on start, the default password
 * limited to callers on the server's machine, setPassword and changeOwnPassword, slowing of
 * repeated failures and the --set-password command of the server executable.
 */
#include "AccountPasswords.h"
#include "DataServer.h"
#include "PasswordHash.h"
#include "Seed.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"

#include <QNetworkInterface>
#include <QProcess>

using namespace jianjie;
using namespace Qt::StringLiterals;
using data::ServiceConnection;
using data::ServiceErrorKind;
using data::ServiceException;
using server::Value;
using server::ValueRow;

namespace {

// Only ServiceException is turned into a kind; any other exception escapes and fails the test.
ServiceErrorKind errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ServiceException &e) {
        return e.error().kind;
    }
    return ServiceErrorKind::None;
}

// The 30000 ms default waits out any slowing; repeatedFailuresAreSlowed passes 300 to give up
// early.
ServiceErrorKind loginError(const QString &host, const QString &user, const QString &password, int timeoutMs = 30000)
{
    ServiceConnection connection;
    connection.setHost(host);
    connection.setTimeoutMs(timeoutMs);
    return errorOf([&] { connection.open(user, password, QString()); });
}

// open throws on a refused login, so a test using this never goes on with a closed connection.
std::unique_ptr<ServiceConnection> logIn(const QString &host, const QString &user, const QString &password)
{
    auto connection = std::make_unique<ServiceConnection>();
    connection->setHost(host);
    connection->open(user, password, QString());
    return connection;
}

// 员工账号 as rows of 用户名称, 密码 and the other columns, ordered by ID.
QList<ValueRow> accountRows(server::Connection &connection)
{
    // Native table names and quoting let the same SQL run on every backend the fixture offers.
    // ORDER BY ID keeps rows aligned when two reads are compared cell by cell.
    auto cursor = connection.queryNative(u"SELECT * FROM %1 ORDER BY %2"_s.arg(connection.nativeTableName(u"员工账号"_s),
                                                                              connection.quoteIdentifier(u"ID"_s)),
                                         {});
    QList<ValueRow> rows;
    cursor->fetch(0, rows);
    return rows;
}

int passwordColumn(server::Connection &connection)
{
    // WHERE 1 = 0 returns no rows but still gives the column list; -1 when no column is named 密码.
    auto cursor = connection.queryNative(u"SELECT * FROM "_s + connection.nativeTableName(u"员工账号"_s) + u" WHERE 1 = 0"_s, {});
    const auto &columns = cursor->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name == u"密码")
            return i;
    }
    return -1;
}

void insertAccount(server::Connection &connection, const QString &user, const Value &password, const QString &group)
{
    // The values are bound as parameters, so the quote in x9 'quoted' is stored as data, and
    // Value{} stores NULL.
    connection.executeNative(u"INSERT INTO %1 (%2, %3, %4) VALUES (%5, %6, %7)"_s.arg(
                                 connection.nativeTableName(u"员工账号"_s), connection.quoteIdentifier(u"用户名称"_s),
                                 connection.quoteIdentifier(u"密码"_s), connection.quoteIdentifier(u"所属组名"_s),
                                 connection.parameter(1), connection.parameter(2), connection.parameter(3)),
                             {user, password, group});
}

server::ServerOptions listening(const test::ServerFixture::Database &database, const QString &address)
{
    server::ServerOptions options;
    options.database = database.dbOption();
    options.listenAddress = address;
    // Port 0 lets the system choose a free port; boundPort() reports which one.
    options.port = 0;
    return options;
}

// An address of this machine that is not loopback, so a call to it arrives from beyond.
QString outsideAddress()
{
    // The first IPv4 address that is neither loopback nor link local; empty when there is none,
    // and the caller then skips.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
            return address.toString();
    }
    return {};
}

} // namespace

// Passwords kept as hashes: old databases converted, logins checked, passwords changed only
// through the two methods, the default password kept to the server's own machine.
class AccountPasswordTest : public QObject {
    Q_OBJECT

private slots:
    void clearTextRowsAreHashedOnStart();
    void defaultPasswordOnlyFromTheServersMachine();
    void embeddedServerTakesTheDefaultPassword();
    void administratorSetsPasswords();
    void clerkCannotSetPasswords();
    void ownPasswordNeedsTheOldOne_data();
    void ownPasswordNeedsTheOldOne();
    void repeatedFailuresAreSlowed();
    void setPasswordFromTheShell_data();
    void setPasswordFromTheShell();
};

void AccountPasswordTest::clearTextRowsAreHashedOnStart()
{
    test::ServerFixture::Database database;
    QList<ValueRow> before;
    {
        // A database of the version before: passwords in clear text in a column of 50.
        auto backend = database.open();
        auto connection = backend->connect();
        seed::prepareDatabase(*connection);
        const QString table = connection->nativeTableName(u"员工账号"_s);
        const QString column = connection->quoteIdentifier(u"密码"_s);
        // Every seeded account gets the clear text password 1, and on Postgres the column is
        // shrunk to 50 characters as before conversion.
        connection->executeNative(u"UPDATE %1 SET %2 = '1'"_s.arg(table, column), {});
        if (database.isPostgres())
            connection->executeNative(u"ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(50)"_s.arg(table, column), {});
        insertAccount(*connection, u"王经理"_s, u"x9 'quoted'"_s, u"管理员组"_s);
        // An empty password and a NULL one, to check that neither is turned into a hash.
        insertAccount(*connection, u"空密码"_s, u""_s, u"管理员组"_s);
        insertAccount(*connection, u"无密码"_s, Value{}, u"管理员组"_s);
        before = accountRows(*connection);
    }

    const server::ServerOptions options = listening(database, u"127.0.0.1"_s);
    {
        server::DataServer server(options);
        // Conversion happens inside start, before any login.
        server.start();
        const QString host = u"127.0.0.1:%1"_s.arg(server.boundPort());

        auto backend = database.open();
        auto connection = backend->connect();
        const QList<ValueRow> after = accountRows(*connection);
        const int password = passwordColumn(*connection);
        QCOMPARE(after.size(), before.size());
        // Every column except the password must be unchanged by the conversion.
        for (int row = 0; row < after.size(); ++row) {
            for (int column = 0; column < after.at(row).size(); ++column) {
                if (column != password)
                    QCOMPARE(after.at(row).at(column), before.at(row).at(column));
            }
        }
        // Rows are ordered by ID: row 0 is the seeded account, rows 1 to 3 are the three inserted
        // in order.
        const QString hashed = std::get<QString>(after.at(1).at(password));
        QVERIFY(server::PasswordHash::verify(hashed, u"x9 'quoted'"_s));
        QVERIFY(server::PasswordHash::verify(std::get<QString>(after.at(0).at(password)), u"1"_s));
        // No password stays no password: it opens nothing, not even an empty one.
        QCOMPARE(after.at(2).at(password), Value{QString()});
        QCOMPARE(after.at(3).at(password), Value{});
        if (database.isPostgres()) {
            auto cursor = connection->queryNative(u"SELECT %1 FROM %2 WHERE 1 = 0"_s.arg(
                                                      connection->quoteIdentifier(u"密码"_s),
                                                      connection->nativeTableName(u"员工账号"_s)),
                                                  {});
            // On Postgres the column has been widened to hold a full hash.
            QCOMPARE(cursor->columns().first().size, server::PasswordHash::maxLength);
        }

        QCOMPARE(loginError(host, u"王经理"_s, u"x9 'quoted'"_s), ServiceErrorKind::None);
        QCOMPARE(loginError(host, seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::None);
        // A prefix of the right password fails, and so do the empty and NULL accounts with an
        // empty password.
        QCOMPARE(loginError(host, u"王经理"_s, u"x9"_s), ServiceErrorKind::WrongAccount);
        QCOMPARE(loginError(host, u"空密码"_s, QString()), ServiceErrorKind::WrongAccount);
        QCOMPARE(loginError(host, u"无密码"_s, QString()), ServiceErrorKind::WrongAccount);
    }

    // A second start finds nothing left to convert and keeps the hashes it made.
    const QList<ValueRow> converted = accountRows(*database.open()->connect());
    server::DataServer again(options);
    again.start();
    QCOMPARE(accountRows(*database.open()->connect()), converted);
}

void AccountPasswordTest::defaultPasswordOnlyFromTheServersMachine()
{
    const QString outside = outsideAddress();
    if (outside.isEmpty())
        QSKIP("this machine has no address beyond loopback");
    test::ServerFixture::Database database;
    // Listening on every interface lets both the outside address and loopback reach the same
    // server.
    server::DataServer server(listening(database, u"0.0.0.0"_s));
    server.start();
    const QString remote = u"%1:%2"_s.arg(outside).arg(server.boundPort());
    const QString local = u"127.0.0.1:%1"_s.arg(server.boundPort());

    // The same default login gets DefaultPassword from outside but succeeds on loopback.
    QCOMPARE(loginError(remote, seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::DefaultPassword);
    QCOMPARE(loginError(local, seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::None);

    // Once changed at the server's machine, the account works from every desk, the old one nowhere.
    logIn(local, seed::defaultUserName(), seed::defaultPassword())->changeOwnPassword(seed::defaultPassword(), u"新的2024"_s);
    QCOMPARE(loginError(remote, seed::defaultUserName(), u"新的2024"_s), ServiceErrorKind::None);
    QCOMPARE(loginError(local, seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::WrongAccount);
    // Even after the change, a remote attempt with the default password reports DefaultPassword
    // rather than WrongAccount.
    QCOMPARE(loginError(remote, seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::DefaultPassword);
}

void AccountPasswordTest::embeddedServerTakesTheDefaultPassword()
{
    QTemporaryDir dir;
    ServiceConnection connection;
    // With host local and an embedded database file in a temporary folder, the default password is
    // accepted.
    connection.setHost(u"local"_s);
    connection.setEmbeddedDatabase(dir.filePath(u"data/jianjie.db"_s));
    connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());
    QVERIFY(connection.isOpen());
}

void AccountPasswordTest::administratorSetsPasswords()
{
    test::ServerFixture fixture;
    auto admin = logIn(fixture.host(), seed::defaultUserName(), seed::defaultPassword());
    // Inserted by SQL with no password, so the account has none yet.
    admin->execute(u"runsql_dp"_s, u"insert into 员工账号 (用户名称, 所属组名) values ('新用户', '管理员组')"_s);
    // Saved without a password, the new account cannot log in until it is given one.
    QCOMPARE(loginError(fixture.host(), u"新用户"_s, QString()), ServiceErrorKind::WrongAccount);
    admin->setPassword(u"新用户"_s, u"开始123"_s);
    QCOMPARE(loginError(fixture.host(), u"新用户"_s, u"开始123"_s), ServiceErrorKind::None);

    // An unknown account and an empty password are both refused, and the earlier password still
    // works afterwards.
    QCOMPARE(errorOf([&] { admin->setPassword(u"没有这个人"_s, u"abc"_s); }), ServiceErrorKind::Refused);
    QCOMPARE(errorOf([&] { admin->setPassword(u"新用户"_s, QString()); }), ServiceErrorKind::Refused);
    QCOMPARE(loginError(fixture.host(), u"新用户"_s, u"开始123"_s), ServiceErrorKind::None);
    // The default one too, as new accounts of old were given: good on the server's machine only.
    admin->setPassword(u"新用户"_s, seed::defaultPassword());
    QCOMPARE(loginError(fixture.host(), u"新用户"_s, seed::defaultPassword()), ServiceErrorKind::None);
}

void AccountPasswordTest::clerkCannotSetPasswords()
{
    test::ServerFixture fixture;
    auto admin = logIn(fixture.host(), seed::defaultUserName(), seed::defaultPassword());
    // A group with 管理员 set to 0 and an account in it, given a password by the administrator.
    admin->execute(u"runsql_dp"_s, u"insert into 组权限 (组名, 管理员) values ('职员组', '0')\r\n"
                                   u"insert into 员工账号 (用户名称, 所属组名) values ('小李', '职员组')"_s);
    admin->setPassword(u"小李"_s, u"li-2024"_s);

    auto clerk = logIn(fixture.host(), u"小李"_s, u"li-2024"_s);
    // setPassword is denied to this account even for its own name, and the administrator's
    // password is unchanged.
    QCOMPARE(errorOf([&] { clerk->setPassword(seed::defaultUserName(), u"taken"_s); }), ServiceErrorKind::NotPermitted);
    QCOMPARE(errorOf([&] { clerk->setPassword(u"小李"_s, u"mine"_s); }), ServiceErrorKind::NotPermitted);
    QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), u"taken"_s), ServiceErrorKind::WrongAccount);
    QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::None);
    // The clerk's own session still works after the refusal.
    clerk->changeOwnPassword(u"li-2024"_s, u"li-2025"_s);
    QCOMPARE(loginError(fixture.host(), u"小李"_s, u"li-2025"_s), ServiceErrorKind::None);
}

void AccountPasswordTest::ownPasswordNeedsTheOldOne_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<ServiceErrorKind>("error");
    QTest::newRow("rightOldOne") << seed::defaultPassword() << u"甲乙丙"_s << ServiceErrorKind::None;
    // A wrong old password is rejected as WrongAccount, like a failed login.
    QTest::newRow("wrongOldOne") << u"2"_s << u"甲乙丙"_s << ServiceErrorKind::WrongAccount;
    // An empty password, the default password again and 257 characters are each refused.
    QTest::newRow("emptyNewOne") << seed::defaultPassword() << QString() << ServiceErrorKind::Refused;
    QTest::newRow("defaultAgain") << seed::defaultPassword() << seed::defaultPassword() << ServiceErrorKind::Refused;
    QTest::newRow("unreasonablyLong") << seed::defaultPassword() << QString(257, u'x') << ServiceErrorKind::Refused;
}

void AccountPasswordTest::ownPasswordNeedsTheOldOne()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(ServiceErrorKind, error);
    test::ServerFixture fixture;
    auto admin = logIn(fixture.host(), seed::defaultUserName(), seed::defaultPassword());
    QCOMPARE(errorOf([&] { admin->changeOwnPassword(oldPassword, newPassword); }), error);
    // The default password must still work exactly when no change happened.
    const bool changed = error == ServiceErrorKind::None;
    if (changed)
        QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), newPassword), ServiceErrorKind::None);
    QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), seed::defaultPassword()) == ServiceErrorKind::None, !changed);
}

void AccountPasswordTest::repeatedFailuresAreSlowed()
{
    test::ServerFixture fixture;
    // Five wrong guesses in a row, each answered WrongAccount.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), u"guess%1"_s.arg(i)), ServiceErrorKind::WrongAccount);
    // The sixth must wait a second, longer than this caller will: it is told so at once,
    // and its guess is never checked.
    QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), seed::defaultPassword(), 300),
             ServiceErrorKind::TooManyAttempts);
    // A caller that waits is let in.
    QCOMPARE(loginError(fixture.host(), seed::defaultUserName(), seed::defaultPassword()), ServiceErrorKind::None);
}

void AccountPasswordTest::setPasswordFromTheShell_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("existingAccount") << seed::defaultUserName() << QByteArray("从壳里设\n") << 0;
    // A Windows line end is taken the same as a plain newline.
    QTest::newRow("lineEndOfWindows") << seed::defaultUserName() << QByteArray("从壳里设\r\n") << 0;
    QTest::newRow("noSuchAccount") << u"没有这个人"_s << QByteArray("从壳里设\n") << 1;
    // An empty line or no input at all makes the command fail with exit code 1.
    QTest::newRow("emptyPassword") << seed::defaultUserName() << QByteArray("\n") << 1;
    QTest::newRow("nothingOnInput") << seed::defaultUserName() << QByteArray() << 1;
}

void AccountPasswordTest::setPasswordFromTheShell()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    test::ServerFixture::Database database;
    seed::prepareDatabase(*database.open()->connect());
    QProcess server;
    // Runs the server executable from the test's own folder on the prepared database, with the
    // account name as argument.
    server.start(QCoreApplication::applicationDirPath() + u"/jianjie-server"_s,
                 {u"--db"_s, database.dbOption(), u"--set-password"_s, user});
    QVERIFY(server.waitForStarted());
    server.write(input);
    // Closing the write channel gives the process end of input; in nothingOnInput nothing is
    // written before it.
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(60000));
    QCOMPARE(server.exitCode(), exitCode);
    // Standard error must have text exactly when the exit code is not 0.
    QVERIFY2(!server.readAllStandardError().isEmpty() == (exitCode != 0), "a failure says why, a success says nothing on stderr");

    auto backend = database.open();
    auto connection = backend->connect();
    const bool set = exitCode == 0;
    // Checked on the database itself: the new password verifies and the default one does not,
    // exactly when the command succeeded; on failure the default account is left as it was.
    QCOMPARE(server::AccountPasswords(*connection).verify(seed::defaultUserName(), u"从壳里设"_s), set);
    QCOMPARE(server::AccountPasswords(*connection).verify(seed::defaultUserName(), seed::defaultPassword()), !set);
}

// QCoreApplication is enough here, since these tests show no windows.
JIANJIE_TEST_MAIN_WITH(QCoreApplication, AccountPasswordTest)
#include "AccountPasswordTest.moc"
