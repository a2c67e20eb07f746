#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::app {

// The hosts behind the login's four server entries, read from ServerList.Cfg in the program
// folder: one "host[:port]" per line, or "local" for the server run inside the program.
class ServerHosts
{
public:
    static constexpr int entryCount = 4;
    static constexpr int defaultPort = 211;
    // The entry whose host the connection keeps when no entry is chosen ("服务器二").
    static constexpr int defaultEntry = 1;

    explicit ServerHosts(const QStringList &lines = {});
    // ServerList.Cfg of the program folder; a missing file names no host.
    static ServerHosts read();

    // The host of entry `index` (0–3), or of the default entry for any other index; empty
    // when the list names none there.
    QString hostFor(int index) const;

    // "local" as it is, a host without a port with the default port added.
    static QString normalised(const QString &line);

private:
    QStringList m_hosts;
};

} // namespace jianjie::app
