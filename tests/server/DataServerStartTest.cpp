/*
 * Checks how the data server handles its startup inputs. parseServerArguments turns a command-line
 * list into ServerOptions, or throws std::invalid_argument naming the offending option.
 * clearTextWarning reports whether parsed options would serve without TLS beyond loopback.
 * DataServer::start throws std::runtime_error when its port is taken or its database cannot be
 * used. Each data-driven test pairs a _data function that builds rows with a test that reads them
 * through QFETCH.
 */
#include "DataServer.h"
#include "ServerFixture.h"
#include "TestMain.h"

using namespace jianjie;

class DataServerStartTest : public QObject {
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void takenPortIsAClearError();
    void unusableDatabaseIsAClearError_data();
    void unusableDatabaseIsAClearError();
    void clearTextBeyondLoopbackIsSaid_data();
    void clearTextBeyondLoopbackIsSaid();
};

void DataServerStartTest::clearTextBeyondLoopbackIsSaid_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("warned");
    const QStringList db{QStringLiteral("--db"), QStringLiteral("sqlite:/tmp/x.db")};
    QTest::newRow("everyAddressByDefault") << db << true;
    QTest::newRow("oneLanAddress") << db + QStringList{QStringLiteral("--listen"), QStringLiteral("192.168.1.5")} << true;
    QTest::newRow("loopbackOnly") << db + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1")} << false;
    QTest::newRow("ipv6Loopback") << db + QStringList{QStringLiteral("--listen"), QStringLiteral("::1")} << false;
    QTest::newRow("localhost") << db + QStringList{QStringLiteral("--listen"), QStringLiteral("localhost")} << false;
    QTest::newRow("withTls") << db + QStringList{QStringLiteral("--tls-cert"), QStringLiteral("a.pem"),
                                                 QStringLiteral("--tls-key"), QStringLiteral("a.key")}
                             << false;
}

void DataServerStartTest::clearTextBeyondLoopbackIsSaid()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, warned);
    // The options are parsed and passed straight on, so a parse exception here fails the row
    // rather than counting as no warning.
    const QString warning = server::clearTextWarning(server::parseServerArguments(arguments));
    // An empty string means no warning and any nonempty text counts as one; a warning must then
    // contain the exact phrase checked below.
    QCOMPARE(!warning.isEmpty(), warned);
    if (warned)
        QVERIFY(warning.contains(QStringLiteral("without TLS")));
}

// error holds a substring the exception text must contain, with empty meaning the list must parse.
// port is checked only for accepted rows, so failing rows carry 0. Without --port the expected
// port is 211. 70000 lies above the 16-bit port range and must be refused. A lone --db with no
// value must name --db.
void DataServerStartTest::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("port");
    QTest::newRow("defaultPort") << QStringList{QStringLiteral("--db"), QStringLiteral("sqlite:/tmp/x.db")} << QString() << 211;
    QTest::newRow("ownPort") << QStringList{QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("--port"), QStringLiteral("4000")}
                             << QString() << 4000;
    QTest::newRow("missingDb") << QStringList{QStringLiteral("--port"), QStringLiteral("4000")} << QStringLiteral("--db") << 0;
    QTest::newRow("portNotANumber") << QStringList{QStringLiteral("--db"), QStringLiteral("x"), QStringLiteral("--port"), QStringLiteral("http")}
                                    << QStringLiteral("--port") << 0;
    QTest::newRow("portOutOfRange") << QStringList{QStringLiteral("--db"), QStringLiteral("x"), QStringLiteral("--port"), QStringLiteral("70000")}
                                    << QStringLiteral("--port") << 0;
    QTest::newRow("optionWithoutValue") << QStringList{QStringLiteral("--db")} << QStringLiteral("--db") << 0;
    QTest::newRow("unknownOption") << QStringList{QStringLiteral("--db"), QStringLiteral("x"), QStringLiteral("--fast")}
                                   << QStringLiteral("--fast") << 0;
}

void DataServerStartTest::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(int, port);
    // Accepted and refused lists take different branches. An accepted list must have an empty
    // expected error and match the port. A std::invalid_argument must be expected and must name
    // the option; for example, the portNotANumber message must contain --port. Exceptions of other
    // types are not caught here.
    try {
        const auto options = server::parseServerArguments(arguments);
        QVERIFY2(error.isEmpty(), "bad arguments were accepted");
        QCOMPARE(options.port, port);
    } catch (const std::invalid_argument &e) {
        QVERIFY2(!error.isEmpty(), e.what());
        QVERIFY(QString::fromUtf8(e.what()).contains(error));
    }
}

void DataServerStartTest::takenPortIsAClearError()
{
    // The fixture must stay alive until start has been tried, so that its server keeps holding the
    // port.
    test::ServerFixture running;
    QTemporaryDir dir;
    server::ServerOptions options;
    options.database = dir.filePath(QStringLiteral("second.db"));
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.port = running.server().boundPort();
    server::DataServer second(options);
    try {
        second.start();
        QFAIL("a second server started on a taken port");
    } catch (const std::runtime_error &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY(message.contains(QString::number(options.port)));
        QVERIFY(!message.contains(u'\n'));
    }
}

// Three database values start must refuse: a path under a folder that does not exist, a sqlite:
// prefix with nothing after it, and NOT_A_DB, a marker the test replaces with a real file that
// holds no database.
void DataServerStartTest::unusableDatabaseIsAClearError_data()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("missingFolder") << QStringLiteral("sqlite:/nonexistent-folder/x/jianjie.db");
    QTest::newRow("notADatabase") << QStringLiteral("NOT_A_DB");
    QTest::newRow("emptyPath") << QStringLiteral("sqlite:");
}

void DataServerStartTest::unusableDatabaseIsAClearError()
{
    QFETCH(QString, database);
    QTemporaryDir dir;
    // The marker is swapped for a 4096-byte file of 'x' characters in the temporary folder; the
    // file exists, but its contents are not a database.
    if (database == u"NOT_A_DB") {
        QFile file(dir.filePath(QStringLiteral("text.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        database = file.fileName();
    }
    server::ServerOptions options;
    options.database = database;
    // The port is set to -1 as it stands; the test expects only the database value to make start
    // throw runtime_error.
    options.port = -1;
    server::DataServer server(options);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, server.start());
}

JIANJIE_TEST_MAIN_CORE(DataServerStartTest)
#include "DataServerStartTest.moc"
