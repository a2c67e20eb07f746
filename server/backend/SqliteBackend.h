#pragma once

#include "Backend.h"

#include <memory>

namespace jianjie::server {

class WalCheckpointer;

// SQLite database file in WAL mode; each connection is its own sqlite3 handle,
// so `#` tables (SQLite temp tables) are private to it.
class SqliteBackend : public Backend {
public:
    // Opens (creating if missing) the file once to check it; throws DatabaseError.
    explicit SqliteBackend(const QString &path);
    std::unique_ptr<Connection> connect() override;

private:
    QString m_path;
    // Shared with the connections, whose commits call it, so it outlives the last of them.
    std::shared_ptr<WalCheckpointer> m_checkpointer;
};

} // namespace jianjie::server
