#pragma once

#include "ChangeApplier.h"
#include "SessionRights.h"
#include "TableKinds.h"

namespace jianjie::server {

// Holds a session's change log to its rights: what the log may do at all is decided here,
// before anything is written; what depends on the stored rows (whose they are, whether the
// session may see them) goes to the ChangeApplier as conditions those rows must meet.
// Throws RightsRefusal. Used by the thread that holds the session.
class ChangeLogPolicy {
public:
    ChangeLogPolicy(const SessionRights &rights, Connection &connection) : m_rights(rights), m_tables(connection) {}

    StoredRowRules check(const QString &querySql, const QStringList &fields, const QList<RowChange> &changes);

private:
    StoredRowRules logRules(const StoredRowRules &rules, const QStringList &fields, const QList<RowChange> &changes);
    StoredRowRules accountRules(const QString &table, const QStringList &fields, const QList<RowChange> &changes);
    StoredRowRules recordRules(const QString &table, const QList<RowChange> &changes);

    SessionRights m_rights;
    TableKinds m_tables;
};

} // namespace jianjie::server
