/*
 * Provides test databases and a running data server for tests. Database uses an SQLite file in its
 * own folder unless JIANJIE_TEST_PG holds a PostgreSQL connection string. In that case it creates
 * a fresh schema, points the connection's search_path at it, and on destruction drops the schema
 * with everything in it. ServerFixture starts a DataServer on that database on loopback with a
 * system-chosen port, and setAccountPassword changes a password through the server's gRPC service.
 */
#include "ServerFixture.h"

#include "jianjie.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <atomic>

namespace jianjie::test {

namespace {

QString postgresConninfo()
{
    // Surrounding whitespace is trimmed, and a blank or unset variable means SQLite.
    return qEnvironmentVariable("JIANJIE_TEST_PG").trimmed();
}

// The connection string with the schema searched first, so every table lands in it.
QString withSearchPath(const QString &conninfo, const QString &schema)
{
    if (conninfo.startsWith(u"postgresql://") || conninfo.startsWith(u"postgres://"))
        return conninfo + (conninfo.contains(u'?') ? u'&' : u'?') + QStringLiteral("options=-csearch_path%3D") + schema;
    return conninfo + QStringLiteral(" options='-csearch_path=%1'").arg(schema);
}

QString withPrefix(const QString &conninfo)
{
    // A key-value string gains a postgresql: prefix; a URI already carries a scheme and passes
    // through unchanged.
    return conninfo.contains(u"://") ? conninfo : QStringLiteral("postgresql:") + conninfo;
}

} // namespace

ServerFixture::Database::Database() : m_conninfo(postgresConninfo())
{
    if (m_conninfo.isEmpty()) {
        m_dbOption = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("jianjie.db"));
        return;
    }
    static std::atomic<int> counter = 0;
    // The process id, a per-process counter and eight random hex digits keep schemas apart both
    // between test runs and between Database objects in one process.
    m_schema = QStringLiteral("jj_test_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(++counter)
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto admin = server::openBackend(withPrefix(m_conninfo));
    // The schema is created over a separate administrative connection that does not use the search
    // path.
    admin->connect()->executeNative(QStringLiteral("CREATE SCHEMA %1").arg(m_schema), {});
    m_dbOption = withPrefix(withSearchPath(m_conninfo, m_schema));
}

ServerFixture::Database::~Database()
{
    if (m_schema.isEmpty())
        return;
    // A failed drop only logs a warning, because a destructor that throws would end the program.
    try {
        auto admin = server::openBackend(withPrefix(m_conninfo));
        admin->connect()->executeNative(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema), {});
    } catch (const server::DatabaseError &e) {
        qWarning("cannot drop the test schema %s: %s", qPrintable(m_schema), e.what());
    }
}

QString ServerFixture::Database::sqlitePath() const
{
    // mid(7) strips the seven characters of the "sqlite:" prefix.
    return isPostgres() ? QString() : m_dbOption.mid(7);
}

ServerFixture::ServerFixture(server::ServerOptions options)
{
    options.database = m_database.dbOption();
    options.listenAddress = QStringLiteral("127.0.0.1");
    // Port 0 lets the system choose a free port; host() reads the actual port back.
    options.port = 0;
    m_server = std::make_unique<server::DataServer>(options);
    m_server->start();
}

ServerFixture::~ServerFixture() = default;

QString ServerFixture::host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->boundPort()); }

void setAccountPassword(const QString &host, const QString &user, const QString &password)
{
    auto stub = rpc::DataService::NewStub(grpc::CreateChannel(host.toStdString(), grpc::InsecureChannelCredentials()));
    // Each call gets its own context with a 30-second deadline, and a failed call throws with
    // gRPC's error message.
    const auto call = [](const auto &send) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(30));
        const grpc::Status status = send(context);
        if (!status.ok())
            throw std::runtime_error("setting a test password failed: " + status.error_message());
    };
    rpc::OpenSessionRequest login;
    login.set_user("admin");
    login.set_password("1");
    rpc::OpenSessionReply session;
    // The token from OpenSession authorises SetPassword and CloseSession, so the three calls must
    // run in this order.
    call([&](grpc::ClientContext &context) { return stub->OpenSession(&context, login, &session); });
    rpc::SetPasswordRequest request;
    request.set_token(session.token());
    request.set_user(user.toStdString());
    request.set_new_password(password.toStdString());
    rpc::Empty done;
    call([&](grpc::ClientContext &context) { return stub->SetPassword(&context, request, &done); });
    rpc::CloseSessionRequest close;
    close.set_token(session.token());
    call([&](grpc::ClientContext &context) { return stub->CloseSession(&context, close, &done); });
}

} // namespace jianjie::test
