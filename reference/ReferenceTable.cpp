/*
 * Wraps one reference table's dataset with DataModule calls that open it whole, reopen it on a
 * single search condition and save its changes.
 */
#include "ReferenceTable.h"

#include "DataModule.h"

namespace jianjie::reference {

ReferenceTable::ReferenceTable(data::DataModule &module, data::ClientDataset &dataset, const QString &table)
    : m_module(module)
    , m_dataset(dataset)
    , m_table(table)
{
}

void ReferenceTable::open() { m_module.openQuery(m_dataset, {QStringLiteral("select * from ") + m_table}); }

QStringList ReferenceTable::searchQuery(search::SearchOperator op, const QString &field, const QString &value) const
{
    if (value.isEmpty())
        return {};
    return {QStringLiteral("select * from  ") + m_table, search::conditionLine(op, field, value)};
}

bool ReferenceTable::search(search::SearchOperator op, const QString &field, const QString &value)
{
    const QStringList query = searchQuery(op, field, value);
    if (query.isEmpty())
        return false;
    // The current command text is kept so that a failed search can reload the rows that were
    // shown.
    const QString shown = m_dataset.commandText();
    try {
        m_module.openQuery(m_dataset, query);
    } catch (...) {
        // Only a std::exception from the reload is swallowed; the search's own exception is
        // rethrown either way.
        try {
            m_dataset.setCommandText(shown);
            m_dataset.open();
        } catch (const std::exception &) {
            // The connection is gone as well; the grid stays empty until the next search.
        }
        throw;
    }
    return true;
}

int ReferenceTable::save() { return m_module.saveDataset(m_dataset); }

} // namespace jianjie::reference
