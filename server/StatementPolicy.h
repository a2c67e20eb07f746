#pragma once

#include "SessionRights.h"
#include "StatementAnalysis.h"
#include "TableKinds.h"

namespace jianjie::server {

// Holds a session's SQL to its rights. Returns the text to run in its place: each table the
// session may see only in part is replaced by that part (a filtered subquery under the
// table's name), and updates and deletes are narrowed to the rows it may change. What the
// rights forbid throws RightsRefusal before anything runs. Used by the thread that holds
// the session.
class StatementPolicy {
public:
    StatementPolicy(const SessionRights &rights, Connection &connection) : m_rights(rights), m_tables(connection) {}

    QString permitted(const QString &tsql);

private:
    struct Edit {
        qsizetype begin = 0;
        qsizetype end = 0;
        QString text;
    };

    void check(const dialect::StatementFacts &facts, QList<Edit> *edits);
    // The conditions rows of a written table must meet; refuses what may not be written.
    QStringList writeConditions(const dialect::StatementFacts &facts, qsizetype index);
    QStringList recordWriteConditions(const dialect::StatementFacts &facts, const QString &qualifier);
    // What stands in place of a table the session reads; null when the table itself does.
    QString readSource(const dialect::TableMention &mention);
    // The part of a table the session may read, as a condition; null when it reads all of it.
    QString readCondition(const QString &table);

    SessionRights m_rights;
    TableKinds m_tables;
    QStringList m_madeInText;  // tables the statements checked so far make
};

} // namespace jianjie::server
