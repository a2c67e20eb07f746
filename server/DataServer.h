#pragma once

#include <QString>

#include <memory>

namespace grpc {
class Channel;
}

namespace jianjie::server {

struct ServerOptions {
    QString database;                 // "sqlite:PATH" (or a plain path), "postgresql:CONNINFO" or "postgresql://…"
    QString listenAddress = QStringLiteral("0.0.0.0");
    int port = 211;                   // 0: any free port; -1: no TCP port, in-process channel only
    int statementTimeoutMs = 300000;
    int idleTimeoutSeconds = 12 * 3600;
    int maxRequestBytes = 64 * 1024 * 1024;
    int maxSessions = 500;
    int maxSessionsPerAccount = 100;
    // A connection with no call running is closed after this long; a desk's next call
    // opens a new one unnoticed.
    int connectionIdleSeconds = 300;
    // PEM files; with both set the port speaks TLS only.
    QString tlsCertFile;
    QString tlsKeyFile;
};

// The line the server prints at start when desks would send passwords and records in clear text
// over the network: a port beyond loopback without TLS. Empty otherwise.
QString clearTextWarning(const ServerOptions &options);

// The application server: backend, prepared schema, sessions and the gRPC service.
// Start() throws std::runtime_error with a one-line reason (port taken, database unusable).
class DataServer {
public:
    explicit DataServer(ServerOptions options);
    ~DataServer();

    void start();
    void wait();
    void shutdown();

    // The port actually bound (useful when options.port asked for any free one).
    int boundPort() const;
    // A channel to this server inside the same process.
    std::shared_ptr<grpc::Channel> inProcessChannel();
    int sessionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Raises the process's limit of open files as far as the system lets it and returns the
// limit then in force.
int raiseOpenFileLimit();

// Parses "--db", "--port", "--listen", "--statement-timeout", "--idle-timeout", "--tls-cert",
// "--tls-key", "--max-sessions", "--max-sessions-per-account"; throws std::invalid_argument
// with a one-line message on bad arguments.
ServerOptions parseServerArguments(const QStringList &arguments);

} // namespace jianjie::server
