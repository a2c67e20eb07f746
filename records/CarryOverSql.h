#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::records::CarryOverSql {

// The statements that carry a query result (`result`, "#" + user) back to its record
// table, through the copy of its changed rows (`copy`, "#2" + user). Field names that are
// not plain words go between brackets.

QString fieldName(const QString &field);

// Copies the changed rows to `copy` and writes them over the record table's rows.
QStringList changeStep(const QString &result, const QString &copy, const QString &table, const QStringList &fields,
                       const QStringList &ids);
// Appends the result's rows above `tempMaxId` to the record table, which gives them new IDs.
QStringList newRowStep(const QString &result, const QString &table, const QStringList &fields, qint64 tempMaxId);
QStringList deleteStep(const QString &table, const QStringList &ids);

} // namespace jianjie::records::CarryOverSql
