#pragma once

#include "Backend.h"

#include <QHash>

#include <mutex>
#include <vector>

struct pg_conn;

namespace jianjie::server {

// A PostgreSQL database through libpq. Each connection is a database session of its
// own, so `#` tables (session temporary tables) and cursors are private to it.
// Connections given back are kept for the next session after everything of the
// old one (temporary tables, cursors, settings) has been discarded.
class PgBackend : public Backend {
public:
    // Connects once to check the server and the database encoding; throws DatabaseError.
    explicit PgBackend(const QString &conninfo);
    ~PgBackend() override;

    std::unique_ptr<Connection> connect() override;

    // Takes back a healthy, idle connection for reuse.
    void giveBack(pg_conn *connection);

    // PostgreSQL keeps names folded to lower case; results show them as they were
    // declared ("ID", not "id"). `folded` as PostgreSQL reports it.
    QString spelling(const QString &folded) const;
    void addSpelling(const QString &folded, const QString &spelled);

private:
    pg_conn *take();
    void loadSpellings(pg_conn *connection);

    QString m_conninfo;
    std::mutex m_mutex;
    std::vector<pg_conn *> m_idle;
    mutable std::mutex m_spellingMutex;
    QHash<QString, QString> m_spellings;
};

} // namespace jianjie::server
