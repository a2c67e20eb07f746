#pragma once

#include "RecentList.h"

namespace jianjie::app {

// The login's files in the program folder: the server entry chosen last (ServerNameList.Cfg)
// and the most-recent-first user and database names (YongHuNameList.Cfg, zhangtaoList.Cfg).
class LoginLists
{
public:
    LoginLists();

    // Loads the two name lists; a missing file leaves its list empty.
    void load();

    // The entry chosen last, 0–3; -1 when the file is missing or its first line is anything
    // but one of those numbers.
    static int readServerIndex();
    static void writeServerIndex(int index);

    const QStringList &users() const { return m_users.entries(); }
    const QStringList &databases() const { return m_databases.entries(); }
    // Puts the name first and writes the list; an empty name is not remembered.
    void useUser(const QString &name);
    void useDatabase(const QString &name);

private:
    settings::RecentList m_users;
    settings::RecentList m_databases;
};

} // namespace jianjie::app
