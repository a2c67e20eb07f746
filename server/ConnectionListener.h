#pragma once

#include <grpcpp/server_builder.h>

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace jianjie::server {

// The server's TCP port, accepted here rather than by gRPC: when the process runs out of
// files in a flood of connections, gRPC's own listener stops for good, while this one
// waits for files to come free and goes on. Accepted connections go to gRPC through an
// external acceptor, with the server's credentials, so TLS and time-outs are as before.
class ConnectionListener {
public:
    // Binds and listens; throws std::runtime_error with a one-line reason. `openFileLimit`
    // is how many files the process may hold open.
    ConnectionListener(const QString &address, int port, int openFileLimit);
    ~ConnectionListener();
    ConnectionListener(const ConnectionListener &) = delete;
    ConnectionListener &operator=(const ConnectionListener &) = delete;

    int port() const { return m_port; }
    // Starts handing connections to `acceptor` once the gRPC server has started.
    void start(std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> acceptor);
    // Stops accepting and closes the port; connections already handed over stay.
    void stop();

private:
    void run();
    // True while the process has room for another connection besides what the database
    // and the sessions need.
    bool hasRoom() const;

    int m_openFileLimit;
    int m_fd = -1;
    int m_port = 0;
    std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> m_acceptor;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

} // namespace jianjie::server
