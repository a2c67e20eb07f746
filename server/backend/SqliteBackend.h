#pragma once

#include "Backend.h"

namespace jianjie::server {

// SQLite database file in WAL mode; each connection is its own sqlite3 handle,
// so `#` tables (SQLite temp tables) are private to it.
class SqliteBackend : public Backend {
public:
    // Opens (creating if missing) the file once to check it; throws DatabaseError.
    explicit SqliteBackend(const QString &path);
    std::unique_ptr<Connection> connect() override;

private:
    QString m_path;
};

} // namespace jianjie::server
