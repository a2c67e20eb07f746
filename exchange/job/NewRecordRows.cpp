/*
 * Builds record rows for the import. The constructor maps field names to columns and fits the
 * stamp values once into a template row. rowOf() copies that row and fits each checked value into
 * its column.
 */
#include "NewRecordRows.h"

#include "DatasetException.h"
#include "FieldFitting.h"

namespace jianjie::exchange {

NewRecordRows::NewRecordRows(QList<data::FieldDef> fields, const data::DataModule::FieldStamp &stamp)
    : m_fields(std::move(fields)), m_stamped(m_fields.size())
{
    for (int column = 0; column < m_fields.size(); ++column)
        m_columns.insert(m_fields.at(column).name, column);
    for (const auto &[field, value] : stamp) {
        const int column = columnOf(field);
        // A stamp field the table lacks is left out.
        if (column >= 0)
            m_stamped[column] = data::fittedValue(m_fields.at(column), value);
    }
}

int NewRecordRows::columnOf(const QString &field) const
{
    // The exact name is looked up first; otherwise the first field equal to it in any letter case
    // wins.
    const int column = m_columns.value(field, -1);
    if (column >= 0)
        return column;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

data::RowValues NewRecordRows::rowOf(const QList<FieldValue> &values) const
{
    data::RowValues row = m_stamped;
    for (const FieldValue &value : values) {
        const int column = columnOf(value.field);
        // rowOf() throws rather than dropping the value; ImportBatchReader catches the exception
        // and ends the reading.
        if (column < 0)
            throw data::DatasetException(data::DatasetErrorKind::UnknownField,
                                         QStringLiteral("the table has no field %1").arg(value.field));
        row[column] = data::fittedValue(m_fields.at(column), value.value);
    }
    return row;
}

} // namespace jianjie::exchange
