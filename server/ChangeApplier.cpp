#include "ChangeApplier.h"

#include "RightsRefusal.h"
#include "StatementAnalysis.h"
#include "TsqlTranslator.h"

#include <QMap>

#include <chrono>
#include <limits>
#include <random>
#include <thread>

namespace jianjie::server {

QStringList ChangeApplier::tableColumns(const QString &nativeTable)
{
    auto cursor = m_connection.queryNative(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(nativeTable), {});
    QStringList names;
    for (const Column &column : cursor->columns())
        names << column.name;
    return names;
}

ApplyOutcome ChangeApplier::apply(const QString &querySql, const QStringList &fields, const QList<RowChange> &changes)
{
    QString error;
    m_table = dialect::updateTableOfQuery(querySql, m_connection.dialect(), &error);
    if (m_table.isEmpty())
        throw DatabaseError(QStringLiteral("no table to update: %1").arg(error));

    // Only the fields the table has are written or compared; computed ones are skipped.
    const QStringList columns = tableColumns(m_table);
    m_fieldCount = fields.size();
    m_columns.clear();
    m_stored.clear();
    m_compared.clear();
    m_idPosition = -1;
    m_idColumn.clear();
    m_idIsRowKey = false;
    for (const QString &column : columns) {
        if (column.compare(u"ID", Qt::CaseInsensitive) == 0) {
            m_idColumn = m_connection.quoteIdentifier(column);
            m_idIsRowKey = m_connection.isRowKey(m_table, column);
        }
    }
    for (int i = 0; i < fields.size(); ++i) {
        const auto match = std::find_if(columns.cbegin(), columns.cend(), [&](const QString &c) {
            return c.compare(fields.at(i), Qt::CaseInsensitive) == 0;
        });
        // A field named twice (a join's two IDs) is the first one's; the others are skipped.
        const bool usable = match != columns.cend() && !m_columns.contains(*match);
        m_columns << (usable ? *match : QString());
        if (!usable)
            continue;
        if (fields.at(i).compare(u"ID", Qt::CaseInsensitive) == 0) {
            m_idPosition = i;
            continue;
        }
        m_stored << i;
        if (!m_rules.uncompared.contains(*match, Qt::CaseInsensitive))
            m_compared << i;
    }
    m_statements.clear();
    m_where.clear();
    if (m_idPosition >= 0) {
        // Null-safe, so that a null before-value does not make another statement.
        QStringList conditions{m_connection.quoteIdentifier(m_columns.at(m_idPosition)) + QStringLiteral(" = ")
                               + m_connection.parameter(1)};
        for (qsizetype c = 0; c < m_compared.size(); ++c)
            conditions << m_connection.nullSafeEquals(m_connection.quoteIdentifier(m_columns.at(m_compared.at(c))),
                                                      m_connection.parameter(int(c + 2)));
        m_where = conditions.join(u" AND ");
    }

    const QList<int> order = writingOrder(changes);
    // Most saves fail no statement, so their rows go without savepoints. When one fails,
    // the save is undone and done again with a savepoint around each row, so that the
    // failed row leaves nothing behind and the others go on. A save that lost a deadlock
    // to another desk's is done again whole: the other desk's save holds no fault of its rows.
    ApplyOutcome outcome;
    for (int attempt = 1;; ++attempt) {
        try {
            if (!applyAll(changes, order, false, &outcome))
                applyAll(changes, order, true, &outcome);
            return outcome;
        } catch (const DatabaseError &e) {
            if (!e.isConflict() || attempt == maxConflictAttempts)
                throw;
        }
        // Desks that collided start again at different moments.
        thread_local std::minstd_rand jitter(std::random_device{}());
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt + int(jitter() % 20)));
    }
}

QList<int> ChangeApplier::writingOrder(const QList<RowChange> &changes) const
{
    // Every desk locks the rows it changes in ascending ID, so two saves over the same rows
    // wait for each other instead of each holding a row the other needs.
    QList<int> existing, inserts;
    for (int i = 0; i < changes.size(); ++i)
        (changes.at(i).kind == RowChange::Kind::Insert ? inserts : existing) << i;
    auto idOf = [&](int i) {
        const ValueRow &before = changes.at(i).before;
        const Value *id = m_idPosition >= 0 && m_idPosition < before.size() ? &before.at(m_idPosition) : nullptr;
        const auto *number = id ? std::get_if<qint64>(id) : nullptr;
        return number ? *number : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(existing.begin(), existing.end(), [&](int a, int b) { return idOf(a) < idOf(b); });
    return existing + inserts;
}

bool ChangeApplier::applyAll(const QList<RowChange> &changes, const QList<int> &order, bool savepoints,
                             ApplyOutcome *outcome)
{
    *outcome = ApplyOutcome();
    QMap<int, QString> refusals;
    QList<qint64> insertedIds;
    m_connection.begin();
    try {
        for (int index : order) {
            const RowChange &change = changes.at(index);
            if (savepoints)
                m_connection.executeNative(QStringLiteral("SAVEPOINT apply_row"), {});
            QString reason;
            qint64 insertedId = 0;
            try {
                reason = applyOne(change, &insertedId);
            } catch (const DatabaseError &e) {
                // Neither is the fault of this row: the whole save is undone or done again.
                if (e.isConflict() || e.isInterrupted())
                    throw;
                if (!savepoints) {
                    m_connection.rollback();
                    return false;
                }
                reason = e.message();
            }
            if (savepoints && reason.isEmpty()) {
                m_connection.executeNative(QStringLiteral("RELEASE SAVEPOINT apply_row"), {});
            } else if (savepoints) {
                m_connection.executeNative(QStringLiteral("ROLLBACK TO SAVEPOINT apply_row"), {});
                m_connection.executeNative(QStringLiteral("RELEASE SAVEPOINT apply_row"), {});
            }
            if (!reason.isEmpty()) {
                refusals.insert(index, reason);
                insertedId = 0;
            }
            if (change.kind == RowChange::Kind::Insert)
                insertedIds << insertedId;
        }
        m_connection.commit();
    } catch (...) {
        m_connection.rollback();
        throw;
    }
    outcome->refused = refusals.keys();
    outcome->reasons = refusals.values();
    outcome->insertedIds = insertedIds;
    return true;
}

QString ChangeApplier::applyOne(const RowChange &change, qint64 *insertedId)
{
    const bool hasBefore = change.kind != RowChange::Kind::Insert;
    const bool hasAfter = change.kind != RowChange::Kind::Delete;
    if ((hasBefore && change.before.size() != m_fieldCount) || (hasAfter && change.after.size() != m_fieldCount))
        return QStringLiteral("the row does not match the field list");

    m_written.fill('\0', (m_fieldCount + 7) / 8 + 1);
    m_written[0] = char(change.kind);
    m_parameters.clear();
    auto write = [&](int i) {
        m_written[1 + i / 8] = char(m_written.at(1 + i / 8) | (1 << (i % 8)));
        m_parameters << change.after.at(i);
    };

    if (change.kind == RowChange::Kind::Insert) {
        // A null is left to the column's default.
        for (int i : m_stored)
            if (!isNull(change.after.at(i)))
                write(i);
        const ValueRow returned = m_connection.runPrepared(statement(change.kind, m_written), m_parameters, nullptr);
        if (m_idIsRowKey) {
            *insertedId = m_connection.insertedKey();
        } else if (!returned.isEmpty()) {
            if (const auto *id = std::get_if<qint64>(&returned.first()))
                *insertedId = *id;
        }
        return {};
    }

    if (m_idPosition < 0 || isNull(change.before.at(m_idPosition)))
        return QStringLiteral("the row has no ID");
    checkStoredRow(change.kind == RowChange::Kind::Modify ? m_rules.modify : m_rules.remove,
                   change.before.at(m_idPosition));

    m_parameters << change.before.at(m_idPosition);
    for (int i : m_compared)
        m_parameters << change.before.at(i);
    const qsizetype conditionParameters = m_parameters.size();
    if (change.kind == RowChange::Kind::Modify) {
        for (int i : m_stored)
            if (change.before.at(i) != change.after.at(i))
                write(i);
    }
    // A modified row whose values all came back as they were is only checked.
    const bool checkOnly = change.kind == RowChange::Kind::Modify && m_parameters.size() == conditionParameters;
    qint64 affected = 0;
    const ValueRow found =
        m_connection.runPrepared(statement(change.kind, m_written), m_parameters, checkOnly ? nullptr : &affected);
    if (checkOnly)
        affected = found.isEmpty() ? 0 : 1;
    // A table without a unique ID (a copy made by select into) may hold the row twice;
    // the statement changed both, so it has to be undone.
    if (affected > 1)
        throw DatabaseError(QStringLiteral("the row's ID is not unique in %1").arg(m_table));
    return affected == 1 ? QString() : QStringLiteral("the row was changed or deleted by another user");
}

const QString &ChangeApplier::statement(RowChange::Kind kind, const QByteArray &written)
{
    auto it = m_statements.constFind(written);
    if (it == m_statements.cend())
        it = m_statements.insert(written, makeStatement(kind, written));
    return it.value();
}

QString ChangeApplier::makeStatement(RowChange::Kind kind, const QByteArray &written) const
{
    auto isWritten = [&](int i) { return (quint8(written.at(1 + i / 8)) >> (i % 8)) & 1; };
    auto column = [&](int i) { return m_connection.quoteIdentifier(m_columns.at(i)); };
    // Written values follow the condition's parameters.
    int next = kind == RowChange::Kind::Insert ? 1 : int(m_compared.size()) + 2;
    QStringList names, placeholders;
    for (int i : m_stored) {
        if (!isWritten(i))
            continue;
        names << column(i);
        placeholders << m_connection.parameter(next++);
    }

    switch (kind) {
    case RowChange::Kind::Insert: {
        QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(m_table, names.join(u", "), placeholders.join(u", "));
        // Returning a value costs SQLite a scratch table per row; a row key is known anyway.
        if (!m_idColumn.isEmpty() && !m_idIsRowKey)
            sql += QStringLiteral(" RETURNING ") + m_idColumn;
        return sql;
    }
    case RowChange::Kind::Delete:
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, m_where);
    case RowChange::Kind::Modify:
        break;
    }
    if (names.isEmpty())
        return QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(m_table, m_where);
    QStringList assignments;
    for (qsizetype n = 0; n < names.size(); ++n)
        assignments << names.at(n) + QStringLiteral(" = ") + placeholders.at(n);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, assignments.join(u", "), m_where);
}

void ChangeApplier::checkStoredRow(const StoredRowRule &rule, const Value &id)
{
    if (rule.condition.isEmpty())
        return;
    const auto *number = std::get_if<qint64>(&id);
    if (!number)
        throw RightsRefusal(rule.refusal);
    auto cursor = m_connection.query(QStringLiteral("select count(*) as n from %1 where ID = %2 and (%3)")
                                         .arg(dialect::spelledName(m_rules.table), QString::number(*number), rule.condition));
    QList<ValueRow> rows;
    cursor->fetch(0, rows);
    const auto *found = rows.isEmpty() ? nullptr : std::get_if<qint64>(&rows.first().first());
    if (!found || *found == 0)
        throw RightsRefusal(rule.refusal);
}

} // namespace jianjie::server
