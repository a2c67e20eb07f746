/*
 * Keeps each logged-in client's session and the registry that hands sessions out by token. A
 * Session owns one connection and its cursors, each under a rising id and at most one per
 * provider; packAhead may read rows on a worker thread, and the other cursor calls settle that
 * work first so a worker and a call never use a cursor at once. The registry guards its map with
 * its own mutex; when it ends a session it first removes it, then takes the session's mutex so a
 * running call finishes before the session goes.
 */
#include "Session.h"

#include "AccountPasswords.h"

#include <QFile>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace jianjie::server {

Session::Session(QString user, std::unique_ptr<Connection> connection)
    : m_user(std::move(user)), m_connection(std::move(connection))
{
    // Stamped at once so a new session does not look idle before its first call.
    touch();
}

Session::~Session()
{
    // Settling first keeps a packing thread from reading a cursor while it is destroyed.
    settle();
    // Cursors hold statements of the connection; they go first.
    m_cursors.clear();
}

quint64 Session::addCursor(const QString &provider, std::unique_ptr<Cursor> cursor)
{
    // Closing first keeps one cursor per provider; ids only grow, so a closed id is never reused.
    closeProviderCursor(provider);
    const quint64 id = m_nextCursor++;
    m_cursors.emplace(id, OpenCursor{std::move(cursor), {}, nullptr});
    m_providerCursor.insert(provider, id);
    return id;
}

const SessionRights &Session::rights()
{
    // Loaded at the first call and kept; later changes to the group do not reach this session.
    if (!m_rights)
        m_rights = SessionRights::load(*m_connection, m_user);
    return *m_rights;
}

Cursor *Session::cursor(quint64 id)
{
    const auto it = m_cursors.find(id);
    return it == m_cursors.end() ? nullptr : it->second.cursor.get();
}

void Session::closeCursor(quint64 id)
{
    settle();
    m_cursors.erase(id);
    // Each id is registered for one provider only, so the first match is the only one.
    for (auto it = m_providerCursor.begin(); it != m_providerCursor.end(); ++it) {
        if (it.value() == id) {
            m_providerCursor.erase(it);
            break;
        }
    }
}

void Session::closeProviderCursor(const QString &provider)
{
    if (const auto it = m_providerCursor.find(provider); it != m_providerCursor.end())
        closeCursor(it.value());
}

void Session::nextPacket(quint64 id, int maxRows, rpc::RowPacket *packet, bool *atEnd)
{
    settle();
    const auto it = m_cursors.find(id);
    if (it == m_cursors.end())
        throw std::invalid_argument("no such cursor");
    OpenCursor &open = it->second;
    PackedRows &rows = open.ahead;
    // Rows read before a failure go out first; the failure comes with the next call.
    if (open.aheadFailure && rows.count() == 0)
        std::rethrow_exception(std::exchange(open.aheadFailure, nullptr));
    // Example: maxRows 100 with 30 rows packed ahead reads 70 more; nothing is read while a
    // failure waits or once the cursor is done.
    if (!open.aheadFailure && !rows.atEnd() && (maxRows <= 0 || rows.count() < maxRows))
        rows.read(*open.cursor, maxRows <= 0 ? 0 : maxRows - rows.count());
    rows.moveTo(packet, maxRows);
    *atEnd = rows.count() == 0 && rows.atEnd() && !open.aheadFailure;
}

void Session::packAhead(quint64 id, int rows)
{
    settle();
    const auto it = m_cursors.find(id);
    if (it == m_cursors.end() || rows <= 0)
        return;
    OpenCursor &open = it->second;
    // No work starts when a failure waits, the cursor is done, or enough rows are already packed.
    if (open.aheadFailure || open.ahead.atEnd() || open.ahead.count() >= rows)
        return;
    const int more = rows - open.ahead.count();
    try {
        // The worker holds a reference into m_cursors; closeCursor and the destructor settle
        // before erasing the entry.
        m_packing = std::async(std::launch::async, [&open, more] {
            try {
                open.ahead.read(*open.cursor, more);
            } catch (...) {
                // Kept for nextPacket, which sends the rows packed before the failure first.
                open.aheadFailure = std::current_exception();
            }
        });
    } catch (const std::system_error &) {
        // No thread to spare: the next call reads the rows itself.
    }
}

void Session::settle()
{
    // The worker catches everything, so get() only waits; afterwards the future is invalid and
    // later settles return at once.
    if (m_packing.valid())
        m_packing.get();
}

// Kept as a tick count in an atomic so the idle sweep can read it without the session's mutex.
void Session::touch() { m_lastUsed = std::chrono::steady_clock::now().time_since_epoch().count(); }

std::chrono::steady_clock::time_point Session::lastUsed() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(m_lastUsed.load()));
}

QString newSessionToken()
{
    std::random_device source;  // getrandom(2) on Linux
    QByteArray bytes;
    // Eight 32-bit words make 32 bytes, written as 64 hex characters.
    for (int i = 0; i < 8; ++i) {
        const quint32 word = source();
        bytes.append(reinterpret_cast<const char *>(&word), sizeof word);
    }
    return QString::fromLatin1(bytes.toHex());
}

SessionRegistry::SessionRegistry(Backend &backend, int statementTimeoutMs, SessionLimits limits)
    : m_backend(backend), m_statementTimeoutMs(statementTimeoutMs), m_limits(limits)
{
}

void SessionRegistry::checkRoomFor(const QString &user) const
{
    if (int(m_sessions.size()) >= m_limits.total)
        throw SessionLimitError("the server holds as many sessions as it may");
    const auto ofUser = std::count_if(m_sessions.cbegin(), m_sessions.cend(),
                                      [&](const auto &entry) { return entry.second->user() == user; });
    if (ofUser >= m_limits.perAccount)
        throw SessionLimitError("the account holds as many sessions as it may");
}

QString SessionRegistry::open(const QString &user, const QString &password)
{
    {
        // Turned away before a connection is made, so a flood of logins costs no files.
        std::lock_guard lock(m_mutex);
        checkRoomFor(user);
    }
    auto connection = m_backend.connect();
    connection->setStatementTimeout(m_statementTimeoutMs);
    // Connecting and the password check run outside the registry lock, so a slow login does not
    // hold up other calls.
    if (!AccountPasswords(*connection).verify(user, password))
        throw AccountError("wrong user name or password");
    const QString token = newSessionToken();
    auto session = std::make_shared<Session>(user, std::move(connection));
    std::lock_guard lock(m_mutex);
    // Checked again because other logins may have taken the room meanwhile; a throw here drops the
    // new connection.
    checkRoomFor(user);
    m_sessions.emplace(token, std::move(session));
    return token;
}

std::shared_ptr<Session> SessionRegistry::find(const QString &token)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(token);
    return it == m_sessions.end() ? nullptr : it->second;
}

void SessionRegistry::close(const QString &token)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sessions.find(token);
        if (it == m_sessions.end())
            return;
        session = std::move(it->second);
        m_sessions.erase(it);
    }
    // Wait for a call still running on it; the connection ends with the last reference.
    std::lock_guard sessionLock(session->mutex);
}

int SessionRegistry::closeIdle(std::chrono::steady_clock::duration maxIdle)
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Session>> ended;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_sessions.begin(); it != m_sessions.end();) {
            // Sessions idle longer than maxIdle leave the map under the lock; their mutexes are
            // taken only after it is released.
            if (now - it->second->lastUsed() > maxIdle) {
                ended.push_back(std::move(it->second));
                it = m_sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Taking each mutex waits out a call still running on that session.
    for (const auto &session : ended)
        std::lock_guard sessionLock(session->mutex);
    return int(ended.size());
}

int SessionRegistry::count() const
{
    std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}

} // namespace jianjie::server
