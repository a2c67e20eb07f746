/*
 * Adapts a ClientDataset to the RecordSource interface by forwarding each call to the dataset.
 * value, isMemo, moveTo and currentRow guard with isOpen, so a closed dataset gives null, false or
 * -1.
 */
#include "DatasetRecords.h"

#include "ClientDataset.h"

namespace jianjie::templates {

DatasetRecords::DatasetRecords(data::ClientDataset &dataset)
    : m_dataset(dataset)
{
}

bool DatasetRecords::isOpen() const
{
    return m_dataset.isOpen();
}

QStringList DatasetRecords::fieldNames() const
{
    QStringList names;
    for (const data::FieldDef &field : m_dataset.fields())
        names.append(field.name);
    return names;
}

QVariant DatasetRecords::value(const QString &name) const
{
    // Only names the dataset knows are passed to fieldValue; an unknown name gives a null
    // QVariant.
    if (!m_dataset.isOpen() || m_dataset.fieldIndex(name) < 0)
        return {};
    return m_dataset.fieldValue(name);
}

bool DatasetRecords::isMemo(const QString &name) const
{
    const int column = m_dataset.isOpen() ? m_dataset.fieldIndex(name) : -1;
    if (column < 0)
        return false;
    const data::FieldDef &field = m_dataset.field(column);
    // A memo is a Text field with size 0. A Text field of size 40 is not a memo.
    return field.type == data::FieldType::Text && field.size == 0;
}

bool DatasetRecords::moveTo(int row)
{
    if (!m_dataset.isOpen() || row < 0)
        return false;
    // Dataset and service exceptions from the move become false; any other exception propagates to
    // the caller.
    try {
        return m_dataset.moveTo(row);
    } catch (const data::DatasetException &) {
        return false;
    } catch (const data::ServiceException &) {
        return false;
    }
}

int DatasetRecords::currentRow() const
{
    return m_dataset.isOpen() ? m_dataset.currentRow() : -1;
}

} // namespace jianjie::templates
