/*
 * Sends ten thousand seeded random or malformed requests to a running server. They mix three
 * kinds: typed gRPC calls with random fields, random bytes posted to real or invented method paths
 * through a generic stub, and hand-built byte streams on fresh sockets. One Fuzzer makes every
 * choice in sequence, so the same seed replays the same requests. A separate session snapshots two
 * tables through s1_dp before and after. The test passes when the server still runs, no call went
 * unanswered or timed out, no crash is reported, and both tables are unchanged.
 */
#include "RawGrpcClient.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "jianjie.grpc.pb.h"

#include <google/protobuf/stubs/logging.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include <QRandomGenerator>

using namespace jianjie;

namespace {

constexpr int requestCount = 10000;
constexpr int rawShare = 10;  // one request in this many is bytes on a socket of its own

// Method names used by the generic and raw senders to build paths such as
// /jianjie.rpc.DataService/Open; the callers' index range 0..6 covers all seven entries.
const char *const methods[] = {"OpenSession", "CloseSession", "Open", "Fetch", "Execute", "ApplyUpdates", "Call"};

// Words that make T-SQL-looking text, but never a statement that writes.
const char *const words[] = {
    "select", "from", "where", "top", "*", "1", "0", "-1", "3000", "'x'", "'", "''", "N'张三'", "(", ")", ",",
    "=", "<>", "!<", ">", "like", "'%北京%'", "[", "]", "[a", "\"", "ID", "id", "联系人", "客户基本数据",
    "员工账号", "#admin", "##g", "order", "by", "group", "having", "count(*)", "max(ID)", "as", "count1",
    "union", "all", "distinct", "and", "or", "not", "null", "is", "in", "between", "isnull(", "len(",
    "getdate()", "+", "-", "/", "%", ";", "--", "/*", "*/", "@v", "0x1F", "\r\n", "exec", "case", "when",
    "then", "end", "T", "t", "escape", "set", "values", "\xe2\x80\x8b", "\xf0\x9f\x98\x80", "\x7f"};

// Every random choice draws from one QRandomGenerator seeded once, so calls must happen in the
// same order for a seed to replay the same run.
class Fuzzer {
public:
    explicit Fuzzer(quint32 seed) : m_random(seed) {}

    // Returns a value in [0, n); percent(p) is true p times in 100, since below(100) must return
    // 0..p-1.
    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool percent(int p) { return below(100) < p; }

    // The length is 0..maxLength inclusive and each byte takes any of 256 values, so the result
    // can hold NUL and invalid UTF-8.
    std::string text(int maxLength)
    {
        std::string out;
        const int length = below(maxLength + 1);
        for (int i = 0; i < length; ++i)
            out.push_back(char(m_random.bounded(256)));
        return out;
    }

    // One call in ten returns raw bytes up to 200 long. Otherwise it joins 0 to 15 words drawn
    // with repetition, each followed by a space four times in five, so words sometimes run
    // together.
    std::string sql()
    {
        if (percent(10))
            return text(200);
        std::string out;
        const int count = below(16);
        for (int i = 0; i < count; ++i) {
            out += words[below(int(std::size(words)))];
            if (percent(80))
                out += ' ';
        }
        return out;
    }

    // Four equally likely shapes: 0..999, -999..0, one of the three largest qint32 values, or any
    // 32-bit value.
    qint32 number()
    {
        switch (below(4)) {
        case 0: return below(1000);
        case 1: return -below(1000);
        case 2: return std::numeric_limits<qint32>::max() - below(3);
        default: return qint32(m_random.generate());
        }
    }

    QByteArray bytes(int maxLength) { return QByteArray::fromStdString(text(maxLength)); }

    // Sets one of the cell's value kinds, or in one case of eight sets none, so the server also
    // meets cells with no value.
    void cell(rpc::Cell *cell)
    {
        switch (below(8)) {
        case 0: cell->set_null(true); break;
        case 1: cell->set_integer(qint64(m_random.generate64())); break;
        case 2: cell->set_real(double(number()) / 7.0); break;
        case 3: cell->set_text(sql()); break;
        case 4: cell->set_boolean(percent(50)); break;
        case 5: cell->set_datetime(text(20)); break;
        case 6: cell->set_blob(text(40)); break;
        default: break;  // no value at all
        }
    }

private:
    QRandomGenerator m_random;
};

// Sends one message of the type `method` takes, its fields made at random.
grpc::Status randomCall(rpc::DataService::Stub &stub, Fuzzer &fuzz, const std::string &token, const QStringList &fields)
{
    grpc::ClientContext context;
    // A hung call ends as DEADLINE_EXCEEDED, which the test counts as unanswered.
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(30));
    static const char *const providers[] = {"khzl_dp", "s1_dp", "runsql_dp", "nosuch_dp", ""};
    // Four calls in five carry the real session token, the rest up to 70 random bytes. Providers
    // are one of the three real names 85% of the time, otherwise nosuch_dp or an empty name.
    const std::string sessionToken = fuzz.percent(80) ? token : fuzz.text(70);
    const std::string provider = fuzz.percent(85) ? providers[fuzz.below(3)] : providers[3 + fuzz.below(2)];
    // The seven cases follow the seven methods in order; Call is the default.
    switch (fuzz.below(7)) {
    case 0: {
        // Failed logins are slowed; a client that will not wait that long is told so at once.
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
        rpc::OpenSessionRequest request;
        request.set_user(fuzz.percent(50) ? "admin" : fuzz.text(30));
        request.set_password(fuzz.text(8));
        rpc::OpenSessionReply reply;
        return stub.OpenSession(&context, request, &reply);
    }
    case 1: {
        rpc::CloseSessionRequest request;
        // CloseSession always gets a random token, so the session the other calls share stays
        // open.
        request.set_token(fuzz.text(70));
        rpc::Empty reply;
        return stub.CloseSession(&context, request, &reply);
    }
    case 2: {
        rpc::OpenRequest request;
        request.set_token(sessionToken);
        request.set_provider(provider);
        request.set_sql(fuzz.sql());
        request.set_packet_size(fuzz.percent(70) ? fuzz.below(600) : fuzz.number());
        rpc::OpenReply reply;
        return stub.Open(&context, request, &reply);
    }
    case 3: {
        rpc::FetchRequest request;
        request.set_token(sessionToken);
        // Half the cursors are small, 0..49; the rest come from number() cast to unsigned, so
        // negative values become very large.
        request.set_cursor(fuzz.percent(50) ? quint64(fuzz.below(50)) : quint64(fuzz.number()));
        request.set_count(fuzz.number());
        rpc::FetchReply reply;
        return stub.Fetch(&context, request, &reply);
    }
    case 4: {
        rpc::ExecuteRequest request;
        request.set_token(sessionToken);
        request.set_provider(provider);
        request.set_sql(fuzz.sql());
        rpc::ExecuteReply reply;
        return stub.Execute(&context, request, &reply);
    }
    case 5: {
        rpc::ApplyRequest request;
        request.set_token(sessionToken);
        request.set_provider(provider);
        // Half the time the query is a well-formed table select, so the request can get past query
        // handling to the changes.
        request.set_sql(fuzz.percent(50) ? std::string("select * from 客户基本数据") : fuzz.sql());
        // Sends 0 to fields+4 names; at each position a real field exists for, the real name is
        // used nine times in ten, so both the count and the names drift from the table.
        const int fieldCount = fuzz.below(int(fields.size()) + 5);
        for (int i = 0; i < fieldCount; ++i)
            request.add_fields(i < fields.size() && fuzz.percent(90) ? fields.at(i).toStdString() : fuzz.text(12));
        request.set_max_errors(fuzz.number());
        const int changes = fuzz.below(12);
        for (int c = 0; c < changes; ++c) {
            rpc::Change *change = request.add_changes();
            // Kinds beyond the three the contract names, too.
            change->set_kind(static_cast<rpc::Change::Kind>(fuzz.below(5)));
            for (rpc::Row *row : {change->mutable_before(), change->mutable_after()}) {
                // Before and after rows each get the declared field count 60% of the time,
                // otherwise 0..59 cells.
                const int cells = fuzz.percent(60) ? fieldCount : fuzz.below(60);
                for (int i = 0; i < cells; ++i)
                    fuzz.cell(row->add_cells());
            }
        }
        rpc::ApplyReply reply;
        return stub.ApplyUpdates(&context, request, &reply);
    }
    default: {
        rpc::CallRequest request;
        request.set_token(sessionToken);
        static const char *const names[] = {"getDateTime", "GetAllTables", "GetAllTables1"};
        request.set_method(fuzz.percent(60) ? std::string(names[fuzz.below(3)]) : fuzz.text(20));
        rpc::CallReply reply;
        return stub.Call(&context, request, &reply);
    }
    }
}

// Bytes that are no message of the method they are sent to, and methods that do not exist.
grpc::Status garbageCall(grpc::GenericStub &stub, Fuzzer &fuzz)
{
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(30));
    // Nine calls in ten target a real method with a body that need not parse as its message; the
    // rest target a name made of random bytes.
    const std::string method = fuzz.percent(90) ? std::string("/jianjie.rpc.DataService/") + methods[fuzz.below(7)]
                                                : "/jianjie.rpc.DataService/" + fuzz.text(10);
    const std::string payload = fuzz.text(300);
    grpc::Slice slice(payload);
    grpc::ByteBuffer request(&slice, 1);
    grpc::ByteBuffer reply;
    grpc::CompletionQueue queue;
    auto call = stub.PrepareUnaryCall(&context, method, request, &queue);
    grpc::Status status;
    call->StartCall();
    // Finish registers tag 1 on the queue, and the single Next waits for that completion; after
    // it, status holds the server's answer or the deadline error.
    call->Finish(&reply, &status, reinterpret_cast<void *>(1));
    void *tag = nullptr;
    bool ok = false;
    queue.Next(&tag, &ok);
    return status;
}

// Bytes straight onto the port: noise, a preface and then noise, or a request whose
// frames are cut or whose message is noise.
void rawBytes(quint16 port, Fuzzer &fuzz, bool waitForAnswer)
{
    // If the connection fails, the call returns without sending; the caller still counts the
    // attempt as raw.
    test::RawGrpcClient raw;
    if (!raw.connectTo(port))
        return;
    QByteArray bytes;
    switch (fuzz.below(4)) {
    case 0:
        bytes = fuzz.bytes(2048);
        break;
    case 1:
        bytes = test::RawGrpcClient::preface() + fuzz.bytes(512);
        break;
    case 2:
        bytes = test::RawGrpcClient::preface()
                + test::RawGrpcClient::frame(quint8(fuzz.below(10)), quint8(fuzz.below(256)), quint32(fuzz.below(8)),
                                             fuzz.bytes(300));
        break;
    default: {
        const QByteArray headers = test::RawGrpcClient::requestHeaders(
            QByteArray("/jianjie.rpc.DataService/") + methods[fuzz.below(7)]);
        // Uses HTTP/2 framing: a HEADERS frame (type 1, END_HEADERS flag 4) on stream 1, then a
        // DATA frame (type 0, END_STREAM flag 1) with noise as the body. Truncating to 1..size
        // bytes then cuts the stream at any point, even inside the preface.
        bytes = test::RawGrpcClient::preface() + test::RawGrpcClient::frame(0x1, 0x4, 1, headers)
                + test::RawGrpcClient::frame(0x0, 0x1, 1, fuzz.bytes(200));
        bytes.truncate(fuzz.below(int(bytes.size())) + 1);
        break;
    }
    }
    raw.sendBytes(bytes);
    // Only some raw streams wait to read an answer before the socket is dropped.
    if (waitForAnswer)
        raw.read(200);
    raw.vanish();
}

QList<QList<QVariant>> snapshot(data::ServiceConnection &connection, const QString &sql)
{
    return connection.openQuery(QStringLiteral("s1_dp"), sql, 0).rows;
}

} // namespace

// Ten thousand requests no client of ours would send, from one seed so a failure can
// be replayed: the server answers each with an error or a result and keeps serving.
class MalformedRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void tenThousandMalformedRequests();
};

void MalformedRequestsTest::tenThousandMalformedRequests()
{
    // Text that is no UTF-8 is sent on purpose; protobuf would report every such field.
    google::protobuf::SetLogHandler(nullptr);
    test::ServerFixture::Database database;
    // Passes the server a statement timeout of 5 on top of the database option.
    test::ServerProcess server(database.dbOption(), {QStringLiteral("--statement-timeout"), QStringLiteral("5")});
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // host() has the form host:port; the part after the colon is the port the raw sockets connect
    // to.
    const quint16 port = quint16(server.host().section(u':', 1).toInt());

    // A session separate from the fuzzed one, used only to read both tables before and after.
    data::ServiceConnection bystander;
    bystander.setHost(server.host());
    bystander.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    const QString records = QStringLiteral("select * from 客户基本数据 order by ID");
    const QString accounts = QStringLiteral("select * from 员工账号 order by ID");
    const auto recordsBefore = snapshot(bystander, records);
    const auto accountsBefore = snapshot(bystander, accounts);
    // select top 0 returns only the structure; these names feed the field lists of fuzzed
    // ApplyUpdates calls.
    QStringList fields;
    for (const auto &field : bystander.openQuery(QStringLiteral("s1_dp"), QStringLiteral("select top 0 * from 客户基本数据"), 0).fields)
        fields << field.name;

    // The typed stub and the generic stub share one channel.
    auto channel = grpc::CreateChannel(server.host().toStdString(), grpc::InsecureChannelCredentials());
    auto stub = rpc::DataService::NewStub(channel);
    grpc::GenericStub generic(channel);
    // A ClientContext serves one call, so this one is used only for the login.
    grpc::ClientContext context;
    rpc::OpenSessionRequest login;
    login.set_user("admin");
    login.set_password("1");
    rpc::OpenSessionReply session;
    QVERIFY(stub->OpenSession(&context, login, &session).ok());

    const quint32 seed = 20260311;
    Fuzzer fuzz(seed);
    int raw = 0;
    int answered = 0;
    int refused = 0;
    int unanswered = 0;
    // Every tenth request (i = 0, 10, 20, ...) is a raw stream, 1000 in all, and those at
    // multiples of 200 (50 of them) also wait to read. The other 9000 are gRPC calls, a quarter of
    // them sent through the generic stub.
    for (int i = 0; i < requestCount; ++i) {
        if (i % rawShare == 0) {
            rawBytes(port, fuzz, i % (rawShare * 20) == 0);
            ++raw;
            continue;
        }
        const grpc::Status status = fuzz.percent(25) ? garbageCall(generic, fuzz) : randomCall(*stub, fuzz, session.token(), fields);
        // UNAVAILABLE and DEADLINE_EXCEEDED mean no answer came back; any other error counts as a
        // refusal the server gave.
        if (status.ok())
            ++answered;
        else if (status.error_code() == grpc::StatusCode::UNAVAILABLE || status.error_code() == grpc::StatusCode::DEADLINE_EXCEEDED)
            ++unanswered;
        else
            ++refused;
    }

    const bool alive = server.isRunning();
    qInfo("%s: %d malformed or random requests (seed %u): %d raw byte streams, %d calls answered with a "
          "result, %d with an error, %d unanswered; crashes %d",
          database.isPostgres() ? "PostgreSQL" : "SQLite", requestCount, seed, raw, answered, refused, unanswered,
          server.crashes() + (alive ? 0 : 1));
    // On failure, shows the last 2000 characters of server output.
    QVERIFY2(alive, qPrintable(server.output().right(2000)));
    QCOMPARE(unanswered, 0);
    // Both tables must match their snapshots exactly, row for row.
    QVERIFY(snapshot(bystander, records) == recordsBefore);
    QVERIFY(snapshot(bystander, accounts) == accountsBefore);
    QCOMPARE(server.crashes(), 0);
    QVERIFY(server.stop());
}

JIANJIE_TEST_MAIN_CORE(MalformedRequestsTest)
#include "MalformedRequestsTest.moc"
