/*
 * Runs SQLite WAL checkpoints on a background thread with a connection of its own. Connections
 * register through attach, and their WAL hook, logGrew, sets m_due once the log reaches markPages.
 * The thread in run then does a passive checkpoint. m_mutex guards m_due and m_stopping, which the
 * condition variable waits on.
 */
#include "WalCheckpointer.h"

#include <sqlite3.h>

namespace jianjie::server {

WalCheckpointer::WalCheckpointer(const QString &path)
{
    // A connection learns that the file keeps a log only by opening it in that mode.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(m_db, 5000) != SQLITE_OK
        || sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // On any failure m_db stays null, no thread starts, and attach then leaves commits with
        // SQLite's own checkpoints.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        // m_stopping is set under the lock, so the waiting thread cannot miss it between its check
        // and its wait.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    sqlite3_close(m_db);
}

void WalCheckpointer::attach(sqlite3 *db)
{
    // Without a connection of its own, SQLite's checkpoints inside the commits stay.
    if (m_db)
        sqlite3_wal_hook(db, &WalCheckpointer::logGrew, this);
}

int WalCheckpointer::logGrew(void *checkpointer, sqlite3 *, const char *database, int pages)
{
    auto *self = static_cast<WalCheckpointer *>(checkpointer);
    if (pages >= markPages && qstrcmp(database, "main") == 0) {
        {
            std::lock_guard lock(self->m_mutex);
            // One flag absorbs several marks that arrive before the thread wakes, giving a single
            // checkpoint.
            self->m_due = true;
        }
        self->m_wake.notify_all();
    }
    return SQLITE_OK;
}

void WalCheckpointer::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait(lock, [this] { return m_due || m_stopping; });
        if (m_stopping)
            break;
        m_due = false;
        // The lock is released during the checkpoint, so committing threads calling logGrew are
        // not held up by it.
        lock.unlock();
        sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

} // namespace jianjie::server
