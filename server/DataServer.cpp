/*
 * Builds and runs the application server. start() opens the backend and prepares the schema and
 * stored passwords through one connection. It then sizes the session registry from the open-file
 * limit, builds the gRPC server (fed by a ConnectionListener when a port is wanted), and starts a
 * reaper thread that closes idle sessions. shutdown() stops these in reverse: first the reaper,
 * then the listener, then the gRPC server with a five-second grace. All state sits in Private
 * behind d; the reaper reaches it through a raw pointer that stays valid because shutdown(), run
 * by the destructor, joins the thread first. The file also raises the open-file limit, parses
 * command-line options and builds the clear-text warning.
 */
#include "DataServer.h"

#include "AccountPasswords.h"
#include "ConnectionListener.h"
#include "DataServiceImpl.h"
#include "Seed.h"

#include <grpcpp/grpcpp.h>

#include <QFile>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace jianjie::server {

struct DataServer::Private {
    ServerOptions options;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<SessionRegistry> sessions;
    std::unique_ptr<DataServiceImpl> service;
    std::unique_ptr<ConnectionListener> listener;
    std::unique_ptr<grpc::Server> server;
    // Stays 0 when no TCP port is opened (port -1).
    int boundPort = 0;

    std::thread reaper;
    std::mutex reaperMutex;
    std::condition_variable reaperWake;
    // Guarded by reaperMutex on both sides, so the reaper cannot miss the wake between checking
    // the flag and waiting.
    bool stopping = false;
};

namespace {

// Files kept back from the sessions' share for connections and the database; separate from the
// listener's own reserve.
constexpr int reservedFiles = 256;
constexpr int filesPerSession = 8;
// Passed to gRPC's resource quota below.
constexpr int maxCallThreads = 1024;

QByteArray readPem(const QString &path, const char *what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read the TLS %1 %2: %3")
                                     .arg(QString::fromLatin1(what), path, file.errorString())
                                     .toStdString());
    return file.readAll();
}

std::shared_ptr<grpc::ServerCredentials> credentials(const ServerOptions &options)
{
    // Only the certificate path decides; parseServerArguments makes sure the key and certificate
    // are given together.
    if (options.tlsCertFile.isEmpty())
        return grpc::InsecureServerCredentials();
    grpc::SslServerCredentialsOptions tls;
    tls.pem_key_cert_pairs.push_back(
        {readPem(options.tlsKeyFile, "key").toStdString(), readPem(options.tlsCertFile, "certificate").toStdString()});
    return grpc::SslServerCredentials(tls);
}

} // namespace

DataServer::DataServer(ServerOptions options) : d(std::make_unique<Private>())
{
    d->options = std::move(options);
}

DataServer::~DataServer() { shutdown(); }

void DataServer::start()
{
    try {
        d->backend = openBackend(d->options.database);
    } catch (const DatabaseError &e) {
        // Rewrapped so that callers of start() catch one exception type with a one-line reason.
        throw std::runtime_error(e.what());
    }
    try {
        // The connection exists only for the preparation and is released at the end of this block.
        auto connection = d->backend->connect();
        seed::prepareDatabase(*connection);
        AccountPasswords(*connection).upgrade();
    } catch (const DatabaseError &e) {
        throw std::runtime_error(std::string("cannot prepare the database: ") + e.what());
    }
    // Every session holds database files and every desk a socket; the sessions may take only
    // part of what the process may open, so that connections and the database keep room.
    const int openFiles = raiseOpenFileLimit();
    // Example: 1,048,576 files gives (1048576 − 256) / 8 = 131040, clamped to the default
    // maxSessions of 500; a limit of 1024 gives (1024 − 256) / 8 = 96 sessions; below 264 files
    // the clamp keeps at least 1.
    const SessionLimits limits{std::clamp((openFiles - reservedFiles) / filesPerSession, 1, d->options.maxSessions),
                               d->options.maxSessionsPerAccount};
    d->sessions = std::make_unique<SessionRegistry>(*d->backend, d->options.statementTimeoutMs, limits);
    // With a port of -1 the accounts know every call comes in-process.
    d->service = std::make_unique<DataServiceImpl>(*d->sessions, d->options.port < 0);

    grpc::ServerBuilder builder;
    std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> acceptor;
    if (d->options.port >= 0) {
        // The listener binds before the gRPC server is built, so a port already taken makes
        // start() fail here. It is given the whole file limit, while the sessions got only a share
        // of it.
        d->listener = std::make_unique<ConnectionListener>(d->options.listenAddress, d->options.port, openFiles);
        d->boundPort = d->listener->port();
        // The acceptor is registered before BuildAndStart with the server's credentials, so TLS
        // applies to the handed-over sockets. It gets no connections until listener->start runs
        // once the server is up.
        acceptor = builder.experimental().AddExternalConnectionAcceptor(
            grpc::ServerBuilder::experimental_type::ExternalConnectionType::FROM_FD, credentials(d->options));
    }
    builder.SetMaxReceiveMessageSize(d->options.maxRequestBytes);
    // -1 lifts the send limit; only the receive size is capped, by maxRequestBytes.
    builder.SetMaxSendMessageSize(-1);
    // A connection that never finishes its handshake, or sits without calls, or whose peer
    // vanished, is closed, so that connections left behind cannot use up the server's files.
    builder.AddChannelArgument(GRPC_ARG_SERVER_HANDSHAKE_TIMEOUT_MS, 10000);
    // Default 300 s becomes 300000 ms.
    builder.AddChannelArgument(GRPC_ARG_MAX_CONNECTION_IDLE_MS, d->options.connectionIdleSeconds * 1000);
    // A ping follows two minutes of silence, and the connection is closed if no answer comes
    // within 20 seconds.
    builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_TIME_MS, 120000);
    builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, 20000);
    // At most 32 calls at once on one connection.
    builder.AddChannelArgument(GRPC_ARG_MAX_CONCURRENT_STREAMS, 32);
    // Calls beyond this many at once are refused rather than each taking a thread.
    grpc::ResourceQuota quota("jianjie-server");
    quota.SetMaxThreads(maxCallThreads);
    builder.SetResourceQuota(quota);
    builder.RegisterService(d->service.get());
    d->server = builder.BuildAndStart();
    // BuildAndStart returns null on failure; the message shows the configured port, not a bound
    // one.
    if (!d->server)
        throw std::runtime_error(QStringLiteral("cannot start the service on %1:%2")
                                     .arg(d->options.listenAddress)
                                     .arg(d->options.port)
                                     .toStdString());
    if (d->listener)
        d->listener->start(std::move(acceptor));

    d->reaper = std::thread([p = d.get()] {
        const std::chrono::seconds idle(p->options.idleTimeoutSeconds);
        // Looks often enough that no session outlives its time-out by more than half of it.
        const auto period = std::min<std::chrono::milliseconds>(std::chrono::seconds(30), idle / 2);
        std::unique_lock lock(p->reaperMutex);
        // The predicate form returns true only once stopping is set, which ends the loop; a
        // time-out returns false and runs a sweep. The sweep runs with reaperMutex held, so
        // shutdown() waits for a sweep in progress.
        while (!p->reaperWake.wait_for(lock, period, [p] { return p->stopping; }))
            p->sessions->closeIdle(idle);
    });
}

void DataServer::wait()
{
    // Returns at once if start() never built a server.
    if (d->server)
        d->server->Wait();
}

void DataServer::shutdown()
{
    {
        std::lock_guard lock(d->reaperMutex);
        d->stopping = true;
    }
    d->reaperWake.notify_all();
    if (d->reaper.joinable())
        d->reaper.join();
    // The listener stops before the server, so no new connection is handed to a server that is
    // shutting down.
    if (d->listener)
        d->listener->stop();
    if (d->server) {
        // Calls still running after five seconds are cancelled; Wait then blocks until every
        // handler has returned.
        d->server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
        d->server->Wait();
        // The reset makes a later call, such as the destructor after an explicit shutdown(), skip
        // this block. The earlier steps check joinable and the descriptor, so they also bear a
        // second run.
        d->server.reset();
    }
}

int DataServer::boundPort() const { return d->boundPort; }

std::shared_ptr<grpc::Channel> DataServer::inProcessChannel()
{
    grpc::ChannelArguments arguments;
    arguments.SetMaxReceiveMessageSize(-1);
    // Dereferences d->server, so this is valid only between a successful start() and shutdown().
    return d->server->InProcessChannel(arguments);
}

// 0 before start(), when no registry exists yet.
int DataServer::sessionCount() const { return d->sessions ? d->sessions->count() : 0; }

int raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    // 1 << 20 = 1,048,576 files.
    constexpr rlim_t wanted = 1 << 20;
    const rlim_t target = std::min(limit.rlim_max, wanted);
    if (limit.rlim_cur < target) {
        // Only the soft limit rises; the hard limit stays as it is, and the soft limit may go up
        // to it.
        const rlimit raised{target, limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit.rlim_cur = target;
    }
    // If raising failed, rlim_cur may be far larger or unlimited; the min keeps the result within
    // int.
    return int(std::min<rlim_t>(limit.rlim_cur, wanted));
}

QString clearTextWarning(const ServerOptions &options)
{
    const QString address = options.listenAddress.trimmed().toLower();
    const bool loopback = address == u"localhost" || address == u"::1" || address == u"[::1]"
                          || address.startsWith(u"127.");
    // No warning when the server runs in-process only, listens on loopback, or has TLS.
    if (options.port < 0 || loopback || !options.tlsCertFile.isEmpty())
        return {};
    return QStringLiteral("jianjie-server: listening on %1 without TLS: passwords and records cross the network "
                          "in clear text (give --tls-cert and --tls-key, or --listen 127.0.0.1)")
        .arg(options.listenAddress);
}

ServerOptions parseServerArguments(const QStringList &arguments)
{
    ServerOptions options;
    // valueOf moves i onto the value, so the loop's ++i then goes to the next option; a trailing
    // option with no value throws.
    auto valueOf = [&](qsizetype &i) {
        if (i + 1 >= arguments.size())
            throw std::invalid_argument(QStringLiteral("%1 needs a value").arg(arguments.at(i)).toStdString());
        return arguments.at(++i);
    };
    auto number = [](const QString &option, const QString &value, int low, int high) {
        bool ok = false;
        // toInt fails on trailing text or on an out-of-range number, and both cases are refused.
        const int n = value.toInt(&ok);
        if (!ok || n < low || n > high)
            throw std::invalid_argument(QStringLiteral("%1: not a number from %2 to %3: %4")
                                            .arg(option).arg(low).arg(high).arg(value).toStdString());
        return n;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        if (option == u"--db")
            options.database = valueOf(i);
        else if (option == u"--port")
            options.port = number(option, valueOf(i), 0, 65535);
        else if (option == u"--listen")
            options.listenAddress = valueOf(i);
        else if (option == u"--statement-timeout")
            options.statementTimeoutMs = number(option, valueOf(i), 1, 86400) * 1000;
        else if (option == u"--idle-timeout")
            options.idleTimeoutSeconds = number(option, valueOf(i), 1, 7 * 86400);
        else if (option == u"--tls-cert")
            options.tlsCertFile = valueOf(i);
        else if (option == u"--tls-key")
            options.tlsKeyFile = valueOf(i);
        else if (option == u"--max-sessions")
            options.maxSessions = number(option, valueOf(i), 1, 100000);
        else if (option == u"--max-sessions-per-account")
            options.maxSessionsPerAccount = number(option, valueOf(i), 1, 100000);
        else
            throw std::invalid_argument(QStringLiteral("unknown option %1").arg(option).toStdString());
    }
    // Exactly one of the two given is refused.
    if (options.tlsCertFile.isEmpty() != options.tlsKeyFile.isEmpty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    if (options.database.isEmpty())
        throw std::invalid_argument("--db is required (sqlite:PATH or postgresql:CONNINFO)");
    return options;
}

} // namespace jianjie::server
