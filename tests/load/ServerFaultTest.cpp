/*
 * Drives a real jianjie-server through three faults and then checks the stored data: the server
 * killed while it writes a save, raw HTTP/2 clients aborting in the middle of a large reply, and
 * gRPC clients whose deadline expires during a save. Every row first gets the token 'i' in its
 * three token fields. Each save stamps a new token, so tokensOf can tell which save wrote a row
 * and whether a row holds a mix of tokens. Helpers that use ServiceConnection serve ordinary
 * access, and RawSession sends requests directly on the generated stub.
 */
#include "Backend.h"
#include "RawGrpcClient.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "jianjie.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QFile>

#include <thread>

using namespace jianjie;
using data::FieldDef;
using data::RowChange;
using data::RowValues;
using data::ServiceConnection;

namespace {

const QString table = QStringLiteral("客户基本数据");
// The columns that batch stamps, in the same order as the select in tokensOf.
const QStringList tokenFields{QStringLiteral("联系人"), QStringLiteral("公司名称"), QStringLiteral("备注")};

std::unique_ptr<ServiceConnection> logIn(const QString &host)
{
    auto connection = std::make_unique<ServiceConnection>();
    connection->setHost(host);
    // A 120000 ms timeout, so the large saves in these tests are not cut short by the client.
    connection->setTimeoutMs(120000);
    connection->open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    return connection;
}

// Every row starts with one token in its three token fields.
void markRows(ServiceConnection &connection)
{
    // Gives every row a consistent starting token before any save, so tokensOf reports no fault at
    // the start.
    connection.execute(QStringLiteral("runsql_dp"), QStringLiteral("update %1 set 联系人='i', 公司名称='i', 备注='i'").arg(table));
}

int fieldIndex(const QList<FieldDef> &fields, const QString &name)
{
    // Matches names case-insensitively and returns -1 when the name is absent. Callers index rows
    // with the result directly, so the field must exist.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Every row as ID → the token of its three token fields; a row whose three differ is half-written.
std::map<qint64, QString> tokensOf(ServiceConnection &connection, QStringList *faults)
{
    // Columns come in the order ID, then the three token fields, which is the order row.at(0..3)
    // relies on.
    const auto result = connection.openQuery(QStringLiteral("s1_dp"),
                                             QStringLiteral("select ID, 联系人, 公司名称, 备注 from %1").arg(table), 0);
    std::map<qint64, QString> tokens;
    for (const RowValues &row : result.rows) {
        const QString token = row.at(1).toString();
        // The row is flagged when either of the last two fields differs from the first. The first
        // field's value is still recorded as the row's token.
        if (row.at(2).toString() != token || row.at(3).toString() != token)
            *faults << QStringLiteral("row %1 is half-written").arg(row.at(0).toLongLong());
        tokens.emplace(row.at(0).toLongLong(), token);
    }
    return tokens;
}

struct Rows {
    QList<FieldDef> fields;
    std::map<qint64, RowValues> byId;
};

Rows readRows(ServiceConnection &connection)
{
    Rows rows;
    // select * gives the field list that applyUpdates is later called with, so rows built from it
    // line up with that list.
    const auto result = connection.openQuery(QStringLiteral("khzl_dp"), QStringLiteral("select * from %1").arg(table), 0);
    rows.fields = result.fields;
    const int id = fieldIndex(rows.fields, QStringLiteral("ID"));
    for (const RowValues &row : result.rows)
        rows.byId.emplace(row.at(id).toLongLong(), row);
    return rows;
}

// `inserts` new rows, then the given rows changed, all carrying the token.
QList<RowChange> batch(const Rows &rows, const QString &token, int inserts, const QList<qint64> &modified)
{
    QList<int> columns;
    for (const QString &name : tokenFields)
        columns << fieldIndex(rows.fields, name);
    // Takes the row by value and overwrites only the token columns, so the rows in rows.byId stay
    // as they were read.
    auto stamped = [&](RowValues row) {
        for (int column : std::as_const(columns))
            row[column] = token;
        return row;
    };
    QList<RowChange> changes;
    for (int i = 0; i < inserts; ++i)
        changes << RowChange{RowChange::Kind::Insert, {}, stamped(RowValues(rows.fields.size()))};
    for (qint64 id : modified)
        changes << RowChange{RowChange::Kind::Modify, rows.byId.at(id), stamped(rows.byId.at(id))};
    return changes;
}

// A bare stub with an administrator's session, for requests the client library never sends.
struct RawSession {
    std::unique_ptr<rpc::DataService::Stub> stub;
    std::string token;
    // Records whether OpenSession succeeded. Callers check it before they use token.
    bool loggedIn = false;
};

RawSession rawLogIn(const QString &host)
{
    RawSession session;
    session.stub = rpc::DataService::NewStub(grpc::CreateChannel(host.toStdString(), grpc::InsecureChannelCredentials()));
    grpc::ClientContext context;
    rpc::OpenSessionRequest login;
    login.set_user("admin");
    login.set_password("1");
    rpc::OpenSessionReply reply;
    session.loggedIn = session.stub->OpenSession(&context, login, &reply).ok();
    session.token = reply.token();
    return session;
}

// Both ends are included, so idRange(21, 40) gives 20 IDs. first > last gives an empty list.
QList<qint64> idRange(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// CPU time the process has used, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may contain spaces, so splitting starts after the last ')'.
    // Index 0 is then the process state, so utime and stime sit at indexes 11 and 12.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Returns -1 when the file cannot be read or has too few fields.
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

} // namespace

// The server killed, clients vanishing: committed rows stay, nothing is half-written,
// and the server goes on.
class ServerFaultTest : public QObject {
    Q_OBJECT

private slots:
    void killedInTheMiddleOfAnApply();
    void clientVanishesMidStream();
    void clientGivesUpMidApply();
};

void ServerFaultTest::killedInTheMiddleOfAnApply()
{
    test::ServerFixture::Database database;
    test::ServerProcess server(database.dbOption());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    auto client = logIn(server.host());
    markRows(*client);
    const Rows rows = readRows(*client);

    // Two saves that commit.
    std::map<qint64, QString> committed;
    // k = 0 modifies IDs 21..40 with token b0 and k = 1 modifies 41..60 with b1, each with 50
    // inserts.
    for (int k = 0; k < 2; ++k) {
        const QString token = QStringLiteral("b%1").arg(k);
        const QList<qint64> modified = idRange(21 + 20 * k, 40 + 20 * k);
        const auto result = client->applyUpdates(QStringLiteral("khzl_dp"), QStringLiteral("select * from ") + table,
                                                 rows.fields, batch(rows, token, 50, modified));
        // Only a save with nothing refused may have every modified and inserted ID recorded as
        // committed.
        QCOMPARE(result.refusedCount, 0);
        for (qint64 id : modified)
            committed[id] = token;
        for (qint64 id : result.insertedIds)
            committed[id] = token;
    }

    // The third is killed with the server while it writes: on PostgreSQL it waits for a
    // row another connection holds after writing all its new rows; on SQLite the server
    // is caught while it burns CPU on them.
    const bool postgres = database.isPostgres();
    // SQLite gets many more inserts so the server stays busy long enough to be caught. On
    // PostgreSQL the lock wait holds the save anyway.
    const int inserts = postgres ? 2000 : 30000;
    // The range ends at ID 80, the row lockHolder locks. batch puts inserts before modifies, so
    // all new rows are written before the save blocks.
    const QList<qint64> modified = idRange(61, 80);
    const QList<RowChange> killed = batch(rows, QStringLiteral("b2"), inserts, modified);
    auto backend = database.open();
    // Both connections go to the database directly, not through the server: one holds the lock,
    // the other polls for the wait.
    auto lockHolder = backend->connect();
    auto watcher = backend->connect();
    if (postgres) {
        lockHolder->begin();
        // The open transaction keeps the lock on row 80 until the rollback after the kill.
        lockHolder->executeNative(QStringLiteral("UPDATE %1 SET 备注 = 备注 WHERE ID = 80").arg(table), {});
    }
    const qint64 ticksBefore = cpuTicks(server.pid());
    std::atomic<bool> returned = false;
    QString applyError;
    // The save runs on its own thread so the main thread can poll and kill the server. applyError
    // is written before returned is set, and the thread is joined before applyError is read.
    std::thread saver([&] {
        try {
            client->applyUpdates(QStringLiteral("khzl_dp"), QStringLiteral("select * from ") + table, rows.fields, killed);
        } catch (const std::exception &e) {
            applyError = QString::fromUtf8(e.what());
        }
        returned = true;
    });
    bool caught = false;
    // At most 6000 polls with a 10 ms sleep, about a minute. The loop ends early once the save has
    // returned or the server is caught mid-save.
    for (int i = 0; i < 6000 && !returned && !caught; ++i) {
        if (postgres) {
            QList<server::ValueRow> waiting;
            watcher
                ->queryNative(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE application_name = 'jianjie-server' "
                                             "AND wait_event_type = 'Lock'"),
                              {})
                ->fetch(0, waiting);
            caught = !waiting.isEmpty();
        } else {
            // Caught once the server has used at least 10 ticks of CPU since the baseline taken
            // before the save began.
            caught = cpuTicks(server.pid()) - ticksBefore >= 10;
        }
        if (!caught)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The server is killed whether or not it was caught, so the saver's call fails and join can
    // return.
    server.kill();
    saver.join();
    // The lock is released only after the server is dead, so the waiting save never gets to
    // finish.
    if (postgres)
        lockHolder->rollback();
    QVERIFY2(caught, "the save ended before the server could be killed in its middle");
    QVERIFY2(!applyError.isEmpty(), "the killed save reported success");

    // The restart uses the same database but may listen on a new port, so the client logs in
    // again.
    QVERIFY2(server.start(&error), qPrintable(error));
    client = logIn(server.host());
    QStringList faults;
    const auto after = tokensOf(*client, &faults);
    int missing = 0;
    // A committed row counts as missing when its ID is gone or carries a different token.
    for (const auto &[id, token] : committed) {
        const auto it = after.find(id);
        if (it == after.end() || it->second != token)
            ++missing;
    }
    // Counts rows carrying the killed save's token b2.
    const auto inFlight = std::count_if(after.cbegin(), after.cend(), [](const auto &row) { return row.second == u"b2"; });
    qInfo("%s: server killed during a save of %d rows: %lld of them stored, %d of %d committed rows lost, "
          "%lld rows half-written, restarted and serving",
          postgres ? "PostgreSQL" : "SQLite", int(killed.size()), qint64(inFlight), missing, int(committed.size()),
          qint64(faults.size()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    QCOMPARE(missing, 0);
    // A save is stored whole or not at all; one that was still waiting cannot have committed.
    QCOMPARE(inFlight, 0);

    const auto next = client->applyUpdates(QStringLiteral("khzl_dp"), QStringLiteral("select * from ") + table,
                                           rows.fields, batch(rows, QStringLiteral("b3"), 5, {}));
    QCOMPARE(next.refusedCount, 0);
    // The map is ordered by ID, so rbegin is the highest committed ID. New inserts must get IDs
    // above it.
    QVERIFY(next.insertedIds.first() > committed.rbegin()->first);
    // kill set the expected-exit flag, so only an exit the test did not ask for counts here.
    QCOMPARE(server.crashes(), 0);
    QVERIFY(server.stop());
}

void ServerFaultTest::clientVanishesMidStream()
{
    test::ServerFixture::Database database;
    test::ServerProcess server(database.dbOption());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    auto bystander = logIn(server.host());
    markRows(*bystander);
    QStringList faults;
    const auto before = tokensOf(*bystander, &faults);

    const RawSession admin = rawLogIn(server.host());
    QVERIFY(admin.loggedIn);
    rpc::DataService::Stub *stub = admin.stub.get();

    // Thousands of rows in one reply, far more than HTTP/2 lets the server send unasked.
    rpc::OpenRequest open;
    open.set_token(admin.token);
    open.set_provider("s1_dp");
    // The cross join with 30 rows of b repeats each row of a up to 30 times, enough for a reply of
    // many frames.
    open.set_sql("select a.*, b.联系人 as 联系人2 from 客户基本数据 a cross join 客户基本数据 b where b.ID <= 30");
    open.set_packet_size(0);
    constexpr int clients = 20;
    qint64 received = 0;
    for (int i = 0; i < clients; ++i) {
        test::RawGrpcClient raw;
        QVERIFY(raw.connectTo(quint16(server.host().section(u':', 1).toInt())));
        raw.sendRequest("/jianjie.rpc.DataService/Open", QByteArray::fromStdString(open.SerializeAsString()));
        QByteArray reply;
        // Up to 100 reads of 100 ms each, about 10 s, until 32 KiB of the reply have arrived.
        for (int wait = 0; wait < 100 && reply.size() < 32 * 1024; ++wait)
            reply += raw.read(100);
        QVERIFY2(reply.size() >= 32 * 1024, "the reply did not start");
        received += reply.size();
        // Aborts while the server still has most of the reply to send.
        raw.vanish();
    }

    // The session of the vanished clients is still there for a client that comes back.
    grpc::ClientContext again;
    rpc::CallRequest call;
    call.set_token(admin.token);
    call.set_method("getDateTime");
    rpc::CallReply clock;
    // The admin token still works on the regular stub after all twenty raw connections were
    // dropped.
    QVERIFY(stub->Call(&again, call, &clock).ok());
    QCOMPARE(clock.values_size(), 2);
    // The bystander's view of every row must be the same as before the raw clients connected.
    QVERIFY(tokensOf(*bystander, &faults) == before);
    QVERIFY(server.isRunning());
    qInfo("%s: %d clients vanished in the middle of a reply after %lld KiB on average; crashes %d",
          database.isPostgres() ? "PostgreSQL" : "SQLite", clients, received / clients / 1024, server.crashes());
    QVERIFY(faults.isEmpty());
    QCOMPARE(server.crashes(), 0);
    QVERIFY(server.stop());
}

void ServerFaultTest::clientGivesUpMidApply()
{
    test::ServerFixture::Database database;
    test::ServerProcess server(database.dbOption());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    auto reader = logIn(server.host());
    markRows(*reader);
    const Rows rows = readRows(*reader);

    const RawSession admin = rawLogIn(server.host());
    QVERIFY(admin.loggedIn);
    rpc::DataService::Stub *stub = admin.stub.get();

    constexpr int attempts = 3;
    constexpr int inserts = 3000;
    QList<qint64> stored;
    for (int k = 0; k < attempts; ++k) {
        const QString token = QStringLiteral("g%1").arg(k);
        rpc::ApplyRequest request;
        request.set_token(admin.token);
        request.set_provider("khzl_dp");
        request.set_sql(QStringLiteral("select * from %1").arg(table).toStdString());
        request.set_max_errors(-1);
        // Field names follow rows.fields, and every insert below has one cell per field in that
        // same order.
        for (const FieldDef &field : rows.fields)
            request.add_fields(field.name.toStdString());
        for (int i = 0; i < inserts; ++i) {
            rpc::Change *change = request.add_changes();
            change->set_kind(rpc::Change::INSERT);
            for (const FieldDef &field : rows.fields) {
                rpc::Cell *cell = change->mutable_after()->add_cells();
                // Only the token columns get text. Every other column, ID included, is sent as
                // null.
                if (tokenFields.contains(field.name))
                    cell->set_text(token.toStdString());
                else
                    cell->set_null(true);
            }
        }
        // The client stops waiting after a few milliseconds; the server may be anywhere in the save.
        grpc::ClientContext impatient;
        // Deadlines of 5, 25 and 45 ms, so each attempt gives up at a different point in the save.
        impatient.set_deadline(std::chrono::system_clock::now() + std::chrono::milliseconds(5 + 20 * k));
        rpc::ApplyReply reply;
        // The status is ignored: the call may finish or run past its deadline.
        stub->ApplyUpdates(&impatient, request, &reply);

        // A call on the same session waits until the server is done with that save.
        grpc::ClientContext patient;
        rpc::CallRequest call;
        call.set_token(admin.token);
        call.set_method("getDateTime");
        rpc::CallReply clock;
        QVERIFY(stub->Call(&patient, call, &clock).ok());

        QStringList faults;
        const auto after = tokensOf(*reader, &faults);
        QVERIFY(faults.isEmpty());
        const auto count = std::count_if(after.cbegin(), after.cend(), [&](const auto &row) { return row.second == token; });
        // A save is stored whole or not at all, so the count is either 0 or all 3000 rows.
        QVERIFY2(count == 0 || count == inserts, qPrintable(QStringLiteral("%1 of %2 rows stored").arg(count).arg(inserts)));
        stored << count;
    }
    // value() returns 0 for any index that was never filled.
    qInfo("%s: clients that gave up during a save of %d rows: stored %lld, %lld, %lld rows (all or nothing); crashes %d",
          database.isPostgres() ? "PostgreSQL" : "SQLite", inserts, stored.value(0), stored.value(1), stored.value(2),
          server.crashes());
    QCOMPARE(server.crashes(), 0);
    QVERIFY(server.stop());
}

JIANJIE_TEST_MAIN_CORE(ServerFaultTest)
#include "ServerFaultTest.moc"
