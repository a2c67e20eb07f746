#pragma once

#include "Backend.h"

#include <QHash>

namespace jianjie::server {

struct RowChange {
    enum class Kind { Insert, Modify, Delete };
    Kind kind = Kind::Insert;
    ValueRow before;
    ValueRow after;
};

// A condition, in T-SQL over the table's columns, that a stored row must meet before a
// change may touch it, and the refusal when it does not.
struct StoredRowRule {
    QString condition;  // empty: any row
    QString refusal;
};

// What a session's rights ask of the rows a change log modifies or deletes.
struct StoredRowRules {
    QString table;             // as T-SQL names it
    StoredRowRule modify;
    StoredRowRule remove;
    QStringList uncompared;    // columns never sent to clients, so their before-values mean nothing
};

struct ApplyOutcome {
    QList<int> refused;           // positions of the refused changes
    QStringList reasons;          // one per refused change
    QList<qint64> insertedIds;    // one per insert, 0 where refused
};

// Writes a client's change log to the table its query read, in one transaction, rows that
// exist in ascending ID and then the new ones in the order they came.
// A modified or deleted row is found by ID and must still hold its before-values;
// otherwise it is refused and the others are committed. No row is half-written. A row the
// rules forbid throws RightsRefusal, and then nothing of the log is written.
class ChangeApplier {
public:
    explicit ChangeApplier(Connection &connection, StoredRowRules rules = {})
        : m_connection(connection), m_rules(std::move(rules))
    {
    }

    ApplyOutcome apply(const QString &querySql, const QStringList &fields, const QList<RowChange> &changes);

private:
    static constexpr int maxConflictAttempts = 8;

    QStringList tableColumns(const QString &nativeTable);
    // Positions of the changes in the order they are written.
    QList<int> writingOrder(const QList<RowChange> &changes) const;
    // One transaction over all changes, written in `order`; false, with everything undone,
    // when a statement failed while `savepoints` was off. Throws a conflict as it came.
    bool applyAll(const QList<RowChange> &changes, const QList<int> &order, bool savepoints, ApplyOutcome *outcome);
    // Empty when the change was written; otherwise why it was refused.
    QString applyOne(const RowChange &change, qint64 *insertedId);
    void checkStoredRow(const StoredRowRule &rule, const Value &id);
    // The statement of a change of `kind` that writes the fields marked in `written`
    // (a bit per field position), made once per save: rows that change the same
    // fields share its text, so the connection finds its prepared statement at once.
    const QString &statement(RowChange::Kind kind, const QByteArray &written);
    QString makeStatement(RowChange::Kind kind, const QByteArray &written) const;

    Connection &m_connection;
    StoredRowRules m_rules;
    QString m_table;
    QStringList m_columns;  // per field, the table's own spelling of its column; empty when it has none
    QList<int> m_stored;
    QList<int> m_compared;  // of m_stored, those whose before-values must still hold
    int m_idPosition = -1;
    QString m_idColumn;     // the table's ID column, quoted; empty when it has none
    bool m_idIsRowKey = false;
    qsizetype m_fieldCount = 0;
    // The row found by ID and still holding every compared before-value: ID is parameter 1,
    // the compared fields 2 onwards in the order of m_compared.
    QString m_where;
    QHash<QByteArray, QString> m_statements;  // by kind and written fields, for this save
    QByteArray m_written;                     // the key of the change being written
    ValueRow m_parameters;                    // of the change being written
};

} // namespace jianjie::server
