#pragma once

#include "SearchCondition.h"

#include <QStringList>

namespace jianjie::data {
class ClientDataset;
class DataModule;
}

namespace jianjie::reference {

// One reference table (行业代码, 邮政编码) on its dataset: opened whole, narrowed by the one
// condition of its search bar, saved in one request that skips the rows the server refuses.
// UI thread only.
class ReferenceTable {
public:
    ReferenceTable(data::DataModule &module, data::ClientDataset &dataset, const QString &table);

    const QString &table() const { return m_table; }
    data::ClientDataset &dataset() const { return m_dataset; }

    // "select * from <table>". Throws when the server fails.
    void open();
    // "select * from  <table>" and the condition line; empty for an empty value.
    QStringList searchQuery(search::SearchOperator op, const QString &field, const QString &value) const;
    // Reopens the dataset on searchQuery(); false, with nothing sent, for an empty value.
    // Throws when the server fails, after putting back the rows shown before.
    bool search(search::SearchOperator op, const QString &field, const QString &value);

    // Posts a pending edit and sends every change in one request. Returns the rows the server
    // refused, which stay as they were typed; the table is read again only when none was.
    // Throws when the request fails as a whole; the changes then stay pending.
    int save();

private:
    data::DataModule &m_module;
    data::ClientDataset &m_dataset;
    QString m_table;
};

} // namespace jianjie::reference
