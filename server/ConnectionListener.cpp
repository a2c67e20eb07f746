/*
 * Accepts TCP connections on a background thread and hands each new socket to gRPC through an
 * external connection acceptor. The constructor resolves the address, binds and listens on a
 * non-blocking socket, and records the port actually bound. start() must supply the acceptor
 * before run() uses it. stop() sets an atomic flag, joins the thread, and only then closes the
 * listening socket. Between batches of accepts, the loop compares the process's open-file count
 * with its limit and pauses instead of accepting when too few files remain.
 */
#include "ConnectionListener.h"

#include <QDir>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace jianjie::server {

namespace {

// Files kept free for the database, the sessions and gRPC's own needs.
constexpr int reservedFiles = 128;
// While the pause lasts, new connections wait in the kernel's listen backlog.
constexpr std::chrono::milliseconds pauseWhenFull(50);

std::runtime_error listenError(const QString &address, int port, const char *what)
{
    return std::runtime_error(QStringLiteral("cannot listen on %1:%2 (%3)")
                                  .arg(address)
                                  .arg(port)
                                  .arg(QString::fromLocal8Bit(what))
                                  .toStdString());
}

// Counts the entries of the process's descriptor directory, one for each open file; this path
// exists only where /proc is mounted, as on Linux.
int openFileCount() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

} // namespace

ConnectionListener::ConnectionListener(const QString &address, int port, int openFileLimit)
    : m_openFileLimit(openFileLimit)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_PASSIVE with a null host gives the wildcard address; AI_NUMERICSERV stops the port from
    // being looked up as a service name.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const QByteArray host = address.toUtf8();
    const QByteArray service = QByteArray::number(port);
    // An empty address is passed as null so that it binds to every interface; only the first
    // result that getaddrinfo returns is used.
    if (const int rc = getaddrinfo(host.isEmpty() ? nullptr : host.constData(), service.constData(), &hints, &found); rc != 0)
        throw listenError(address, port, gai_strerror(rc));
    // Non-blocking, so that an accept after poll cannot hang when the peer left in between.
    const int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        freeaddrinfo(found);
        throw listenError(address, port, std::strerror(errno));
    }
    const int on = 1;
    // Lets a restarted server take its port back at once; a second server still cannot bind it.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The && makes listen run only after bind succeeded, so errno below comes from whichever call
    // failed.
    const bool bound = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0;
    freeaddrinfo(found);
    if (!bound) {
        // errno is saved first because close may overwrite it.
        const int error = errno;
        ::close(fd);
        throw listenError(address, port, std::strerror(error));
    }
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // With port 0 the kernel picks a free port; reading it back here lets port() report it.
    getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length);
    m_port = local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 *>(&local)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in *>(&local)->sin_port);
    m_fd = fd;
}

ConnectionListener::~ConnectionListener()
{
    stop();
}

void ConnectionListener::start(std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> acceptor)
{
    m_acceptor = std::move(acceptor);
    // The thread captures this, so the object must outlive it; the destructor's stop() joins it.
    m_thread = std::thread([this] { run(); });
}

void ConnectionListener::stop()
{
    // run() sees the flag within one poll time-out of 200 ms or one 50 ms pause, so the join waits
    // about that long.
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Example: limit 1024 and 900 files open gives 900 + 128 = 1028, which is not below 1024, so there
// is no room.
bool ConnectionListener::hasRoom() const { return openFileCount() + reservedFiles < m_openFileLimit; }

void ConnectionListener::run()
{
    // Counting open files costs a directory read, so it is done once per batch of accepts.
    constexpr int acceptsPerCount = 64;
    // Starting at the batch size makes the first pass count files before it accepts anything.
    int sinceCount = acceptsPerCount;
    while (!m_stopping) {
        if (sinceCount >= acceptsPerCount) {
            if (!hasRoom()) {
                // Waiting connections stay in the kernel's queue until files come free.
                std::this_thread::sleep_for(pauseWhenFull);
                continue;
            }
            sinceCount = 0;
        }
        pollfd waiting{m_fd, POLLIN, 0};
        // A time-out or a poll error both loop back, which is what lets the stop flag be checked.
        if (poll(&waiting, 1, 200) <= 0)
            continue;
        // gRPC reads its connections without blocking, as its own listener would hand them over.
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // When files or memory run out, the loop forces a recount and pauses; other failures,
            // such as a peer gone before accept, are skipped at once.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                sinceCount = acceptsPerCount;
                std::this_thread::sleep_for(pauseWhenFull);
            }
            continue;
        }
        ++sinceCount;
        const int on = 1;
        // Turns off Nagle's delay so that small gRPC frames leave at once.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        grpc::experimental::ExternalConnectionAcceptor::NewConnectionParameters connection;
        connection.listener_fd = m_fd;
        connection.fd = fd;
        // From here gRPC owns the socket; this loop never closes it.
        m_acceptor->HandleNewConnection(&connection);
    }
}

} // namespace jianjie::server
