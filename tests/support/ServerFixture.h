#pragma once

#include "DataServer.h"

#include <QTemporaryDir>

#include <memory>

namespace jianjie::test {

// A seeded server on a temporary SQLite file, listening on a free loopback port.
class ServerFixture {
public:
    ServerFixture();
    ~ServerFixture();

    QString host() const;  // "127.0.0.1:<port>"
    QString databasePath() const;
    server::DataServer &server() { return *m_server; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<server::DataServer> m_server;
};

} // namespace jianjie::test
