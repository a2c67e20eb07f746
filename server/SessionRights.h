#pragma once

#include "Backend.h"

#include <QSet>

namespace jianjie::server {

// What a session's account may do: the rights of its group (组权限), read afresh for each
// call so that an administrator's change holds from the next call of every open session.
// Used by the thread that holds the session.
class SessionRights {
public:
    // An account that no longer exists, or whose group does not, may do nothing.
    static SessionRights load(Connection &connection, const QString &user);
    // Rights as given, for callers that already know them.
    SessionRights(QString user, QString group, QSet<QString> granted, int secrecyLevel);

    const QString &user() const { return m_user; }
    // The account's group; empty when it has none.
    const QString &group() const { return m_group; }
    bool isAdministrator() const { return has(QStringLiteral("管理员")); }
    bool has(const QString &right) const { return m_granted.contains(right); }
    // Throws RightsRefusal with the refusal when the right is missing.
    void require(const QString &right, const QString &refusal) const;
    // 限制查询: the group sees only the rows its marks allow.
    bool restrictsViewing() const { return has(QStringLiteral("限制查询")); }
    bool sharesInGroup() const { return has(QStringLiteral("组内共享")); }
    int secrecyLevel() const { return m_secrecyLevel; }

private:
    QString m_user;
    QString m_group;
    QSet<QString> m_granted;
    int m_secrecyLevel = 0;
};

} // namespace jianjie::server
