#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace jianjie::server {

// Copies a SQLite file's write-ahead log back into the file on a thread of its own, once a
// commit has left the log a thousand pages long (SQLite's own mark), instead of inside that
// commit: a save then does not wait for the copying and its flush to disk, which take longer
// than writing the rows. The copying never waits for a reader or writer; what it cannot copy
// yet it copies at the next mark.
class WalCheckpointer {
public:
    static constexpr int markPages = 1000;

    explicit WalCheckpointer(const QString &path);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    // Takes over the checkpoints of `db`, a connection to the same file, for as long as this lives.
    void attach(sqlite3 *db);

private:
    static int logGrew(void *checkpointer, sqlite3 *db, const char *database, int pages);
    void run();

    sqlite3 *m_db = nullptr;  // the thread's own
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_due = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace jianjie::server
