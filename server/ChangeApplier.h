#pragma once

#include "Backend.h"

namespace jianjie::server {

struct RowChange {
    enum class Kind { Insert, Modify, Delete };
    Kind kind = Kind::Insert;
    ValueRow before;
    ValueRow after;
};

struct ApplyOutcome {
    QList<int> refused;           // positions of the refused changes
    QStringList reasons;          // one per refused change
    QList<qint64> insertedIds;    // one per insert, 0 where refused
};

// Writes a client's change log to the table its query read, in one transaction.
// A modified or deleted row is found by ID and must still hold its before-values;
// otherwise it is refused and the others are committed. No row is half-written.
class ChangeApplier {
public:
    explicit ChangeApplier(Connection &connection) : m_connection(connection) {}

    ApplyOutcome apply(const QString &querySql, const QStringList &fields, const QList<RowChange> &changes);

private:
    QStringList tableColumns(const QString &nativeTable);
    // One transaction over all changes; false, with everything undone, when a statement
    // failed while `savepoints` was off.
    bool applyAll(const QList<RowChange> &changes, bool savepoints, ApplyOutcome *outcome);
    // Empty when the change was written; otherwise why it was refused.
    QString applyOne(const RowChange &change, qint64 *insertedId);

    Connection &m_connection;
    QString m_table;
    QStringList m_columns;  // per field, the table's own spelling of its column; empty when it has none
    QList<int> m_stored;
    int m_idPosition = -1;
    QString m_idColumn;     // the table's ID column, quoted; empty when it has none
    qsizetype m_fieldCount = 0;
};

} // namespace jianjie::server
