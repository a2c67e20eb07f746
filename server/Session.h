#pragma once

#include "Backend.h"
#include "ProtoValues.h"
#include "SessionRights.h"

#include <QHash>

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace jianjie::server {

// One logged-in client: its database connection (shared by all its providers, so
// `#` tables live as long as the session) and its open cursors. Callers hold
// `mutex` for every use and call settle() first; a session serves one call at a time.
class Session {
public:
    Session(QString user, std::unique_ptr<Connection> connection);
    ~Session();

    std::mutex mutex;

    const QString &user() const { return m_user; }
    Connection &connection() { return *m_connection; }
    // The account's rights as they stood when the session began (read at its first call),
    // as the desk's own rights row is read at login only.
    const SessionRights &rights();

    // Registers the provider's new cursor, closing the one it had.
    quint64 addCursor(const QString &provider, std::unique_ptr<Cursor> cursor);
    Cursor *cursor(quint64 id);
    void closeCursor(quint64 id);
    void closeProviderCursor(const QString &provider);

    // The cursor's next packet of up to maxRows rows (all when maxRows <= 0), taking rows
    // packed ahead first; *atEnd when no row is left. Throws what reading the rows threw.
    void nextPacket(quint64 id, int maxRows, rpc::RowPacket *packet, bool *atEnd);
    // Packs the cursor's next rows on a worker thread while the client reads the packet
    // it has, so the next Fetch finds them ready.
    void packAhead(quint64 id, int rows);
    // Waits for work started between calls, so that no call meets it half-way.
    void settle();

    void touch();
    std::chrono::steady_clock::time_point lastUsed() const;

private:
    QString m_user;
    std::unique_ptr<Connection> m_connection;
    std::optional<SessionRights> m_rights;
    // A cursor with the rows read from it ahead of the client, kept until it asks for them.
    struct OpenCursor {
        std::unique_ptr<Cursor> cursor;
        PackedRows ahead;
        std::exception_ptr aheadFailure;
    };

    std::map<quint64, OpenCursor> m_cursors;
    QHash<QString, quint64> m_providerCursor;
    quint64 m_nextCursor = 1;
    std::atomic<std::chrono::steady_clock::rep> m_lastUsed;
    std::future<void> m_packing;
};

// Why opening a session failed.
class AccountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server holds as many sessions as it may, in all or for the account.
class SessionLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How many sessions a server keeps at once: each holds a database connection and its
// files, and a server that ran out of them would refuse every desk.
struct SessionLimits {
    int total = 500;
    int perAccount = 100;
};

// All sessions of a server by token; thread-safe.
class SessionRegistry {
public:
    SessionRegistry(Backend &backend, int statementTimeoutMs, SessionLimits limits = {});

    // Checks the account before any SQL of the client runs; throws AccountError
    // for a wrong account, SessionLimitError when no session may be added, DatabaseError
    // when the database fails.
    QString open(const QString &user, const QString &password);
    std::shared_ptr<Session> find(const QString &token);
    void close(const QString &token);
    // Ends sessions unused for longer than maxIdle; returns how many.
    int closeIdle(std::chrono::steady_clock::duration maxIdle);
    int count() const;

private:
    // Throws SessionLimitError when the user may not have one more session; holds m_mutex.
    void checkRoomFor(const QString &user) const;

    Backend &m_backend;
    int m_statementTimeoutMs;
    SessionLimits m_limits;
    mutable std::mutex m_mutex;
    std::map<QString, std::shared_ptr<Session>> m_sessions;
};

// A random token from the system's cryptographic source.
QString newSessionToken();

} // namespace jianjie::server
