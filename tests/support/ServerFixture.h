#pragma once

#include "Backend.h"
#include "DataServer.h"

#include <QTemporaryDir>

#include <memory>

namespace jianjie::test {

// A seeded server listening on a free loopback port, on a database of its own: a
// new schema on the PostgreSQL server that JIANJIE_TEST_PG names (a libpq connection
// string), otherwise a temporary SQLite file.
class ServerFixture {
public:
    // A fresh, empty database for one test, removed again at its end.
    class Database {
    public:
        Database();
        ~Database();
        Database(const Database &) = delete;
        Database &operator=(const Database &) = delete;

        // The server's --db argument.
        QString dbOption() const { return m_dbOption; }
        bool isPostgres() const { return !m_schema.isEmpty(); }
        std::unique_ptr<server::Backend> open() const { return server::openBackend(m_dbOption); }
        // The SQLite file; empty on PostgreSQL.
        QString sqlitePath() const;

    private:
        QTemporaryDir m_dir;
        QString m_conninfo;
        QString m_schema;
        QString m_dbOption;
    };

    // `options` may set time-outs or TLS; the database, address and port are the fixture's.
    explicit ServerFixture(server::ServerOptions options = {});
    ~ServerFixture();

    QString host() const;  // "127.0.0.1:<port>"
    QString databasePath() const { return m_database.sqlitePath(); }
    const Database &database() const { return m_database; }
    server::DataServer &server() { return *m_server; }

private:
    Database m_database;
    std::unique_ptr<server::DataServer> m_server;
};

// The server's administrator gives an account its password, the one way passwords are written.
void setAccountPassword(const QString &host, const QString &user, const QString &password);

} // namespace jianjie::test
