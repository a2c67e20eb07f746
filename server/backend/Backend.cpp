/*
 * Chooses the database from the --db argument: PostgreSQL for a URI or a "postgresql:" prefix, and
 * SQLite for a "sqlite:" prefix or any other text, which is taken as a path.
 */
#include "Backend.h"

#include "PgBackend.h"
#include "SqliteBackend.h"

namespace jianjie::server {

std::unique_ptr<Backend> openBackend(const QString &database)
{
    if (database.startsWith(u"postgresql://") || database.startsWith(u"postgres://"))
        return std::make_unique<PgBackend>(database);
    if (database.startsWith(u"postgresql:")) {
        // 11 is the length of "postgresql:"; the rest is the connection string.
        const QString conninfo = database.mid(11).trimmed();
        if (conninfo.isEmpty())
            throw DatabaseError(QStringLiteral("no PostgreSQL connection given (--db postgresql:CONNINFO)"));
        return std::make_unique<PgBackend>(conninfo);
    }
    // 7 is the length of "sqlite:".
    const QString path = database.startsWith(u"sqlite:") ? database.mid(7) : database;
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("no database given (--db sqlite:PATH or --db postgresql:CONNINFO)"));
    return std::make_unique<SqliteBackend>(path);
}

} // namespace jianjie::server
