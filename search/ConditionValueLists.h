#pragma once

#include <QHash>
#include <QStringList>

#include <optional>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::search {

// The values a condition row offers for its preset field: the dictionary values of a field
// in the table's selection-field list, the classes of 数据分类1, an empty list for the other
// 数据分类 fields; nullopt for a plain box. UI thread only.
class ConditionValueLists {
public:
    ConditionValueLists(data::DataModule &module, const QString &table);

    std::optional<QStringList> valuesFor(const QString &field);

private:
    QStringList column(const QStringList &query, const QString &name);

    data::DataModule &m_module;
    QStringList m_selectionFields;
};

} // namespace jianjie::search
