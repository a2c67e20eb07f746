#pragma once

#include "Backend.h"

#include <QHash>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace jianjie::server {

// One logged-in client: its database connection (shared by all its providers, so
// `#` tables live as long as the session) and its open cursors. Callers hold
// `mutex` for every use; a session serves one call at a time.
class Session {
public:
    Session(QString user, std::unique_ptr<Connection> connection);
    ~Session();

    std::mutex mutex;

    const QString &user() const { return m_user; }
    Connection &connection() { return *m_connection; }

    // Registers the provider's new cursor, closing the one it had.
    quint64 addCursor(const QString &provider, std::unique_ptr<Cursor> cursor);
    Cursor *cursor(quint64 id);
    void closeCursor(quint64 id);
    void closeProviderCursor(const QString &provider);

    void touch();
    std::chrono::steady_clock::time_point lastUsed() const;

private:
    QString m_user;
    std::unique_ptr<Connection> m_connection;
    std::map<quint64, std::unique_ptr<Cursor>> m_cursors;
    QHash<QString, quint64> m_providerCursor;
    quint64 m_nextCursor = 1;
    std::atomic<std::chrono::steady_clock::rep> m_lastUsed;
};

// Why opening a session failed.
class AccountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// All sessions of a server by token; thread-safe.
class SessionRegistry {
public:
    SessionRegistry(Backend &backend, int statementTimeoutMs);

    // Checks the account before any SQL of the client runs; throws AccountError
    // for a wrong account, DatabaseError when the database fails.
    QString open(const QString &user, const QString &password);
    std::shared_ptr<Session> find(const QString &token);
    void close(const QString &token);
    // Ends sessions unused for longer than maxIdle; returns how many.
    int closeIdle(std::chrono::steady_clock::duration maxIdle);
    int count() const;

private:
    Backend &m_backend;
    int m_statementTimeoutMs;
    mutable std::mutex m_mutex;
    std::map<QString, std::shared_ptr<Session>> m_sessions;
};

// A random token from the system's cryptographic source.
QString newSessionToken();

} // namespace jianjie::server
