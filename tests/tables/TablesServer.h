#pragma once

#include "ScriptedPrompter.h"
#include "ServerFixture.h"

#include <memory>

namespace jianjie::test {

// A seeded server with a scripted prompter installed, a clerk 王会计 whose group may make,
// change and drop tables and change records, and a look at the database behind the server's
// back for what no desk may read (its indexes).
class TablesServer {
public:
    static inline const QString clerk = QStringLiteral("王会计");
    static inline const QString password = QStringLiteral("pw");

    void start();
    void stop();

    QString host() const { return m_server->host(); }
    platform::ScriptedPrompter &prompter() const { return *m_prompter; }
    // A group holding exactly the rights named, and one account in it, on either database.
    void addAccount(const QString &user, const QString &group, const QStringList &rights) const;
    // Indexes the database keeps on `table`, the key's own left out.
    qint64 indexCount(const QString &table) const;

private:
    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
};

} // namespace jianjie::test
