/*
 * Gives every field source a shared case-insensitive field lookup and a display text. Also
 * provides RecordList, which keeps its rows in memory as maps along with a current index.
 * RecordList starts on row 0 when given rows and on -1 otherwise. Appending to an empty list moves
 * it onto its first row.
 */
#include "FieldSource.h"

namespace jianjie::templates {

FieldSource::~FieldSource() = default;

bool FieldSource::hasField(const QString &name) const
{
    // An empty name never counts as a field, even if a source lists one.
    return !name.isEmpty() && fieldNames().contains(name, Qt::CaseInsensitive);
}

QString FieldSource::text(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

RecordList::RecordList(const QStringList &fields, const QList<QVariantMap> &rows)
    : m_fields(fields)
    , m_rows(rows)
    , m_current(rows.isEmpty() ? -1 : 0)
{
}

void RecordList::append(const QVariantMap &row)
{
    m_rows.append(row);
    if (m_current < 0)
        m_current = 0;
}

void RecordList::setMemoFields(const QStringList &fields)
{
    m_memoFields = fields;
}

QVariant RecordList::value(const QString &name) const
{
    // hasField checks the declared field list, not the row. A declared field missing from this
    // row's map falls through the loop to null.
    if (m_current < 0 || !hasField(name))
        return {};
    const QVariantMap &row = m_rows.at(m_current);
    // Map keys compare with case, so a linear scan is needed to match without it. When two keys
    // differ only in case, the first in map order wins.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

bool RecordList::isMemo(const QString &name) const
{
    return hasField(name) && m_memoFields.contains(name, Qt::CaseInsensitive);
}

bool RecordList::moveTo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_current = row;
    return true;
}

} // namespace jianjie::templates
