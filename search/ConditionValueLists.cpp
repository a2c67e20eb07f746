/*
 * Fills the value drop-down of a condition row. It offers the dictionary entries of a field named
 * in the table's selection-field list, the distinct classes of 数据分类1, or an empty list for the
 * other 数据分类 fields. A field in none of these gets no list. The lookups run on the data module's
 * `zidian` dataset.
 */
#include "ConditionValueLists.h"

#include "DataModule.h"
#include "DefaultCopy.h"
#include "ListFile.h"
#include "SqlText.h"

namespace jianjie::search {

ConditionValueLists::ConditionValueLists(data::DataModule &module, const QString &table)
    : m_module(module)
    , m_selectionFields(settings::ListFile::read(settings::DefaultCopy::tablePath(table, QStringLiteral("khzlFieldList_select.dat")))
                            .value_or(QStringList()))
{
}

QStringList ConditionValueLists::column(const QStringList &query, const QString &name)
{
    QStringList values;
    try {
        data::ClientDataset &rows = *m_module.zidian;
        m_module.openQuery(rows, query);
        rows.fetchAll();
        // If the column is not in the result, the index is -1 and the loop adds no value.
        const int index = rows.fieldIndex(name);
        for (int row = 0; index >= 0 && row < rows.recordCount(); ++row) {
            const QString value = rows.value(row, index).toString();
            // Empty values are skipped, so the list has no blank entry.
            if (!value.isEmpty())
                values << value;
        }
        rows.close();
    } catch (const std::exception &) {
        // A list that cannot be read leaves the box to typing.
    }
    return values;
}

std::optional<QStringList> ConditionValueLists::valuesFor(const QString &field)
{
    // The selection list is checked first, so a 数据分类 field named in it gets its dictionary entries
    // instead of the class rules below.
    if (m_selectionFields.contains(field))
        return column({QStringLiteral("select * from 数据字典"), QStringLiteral("where 字段名称=") + data::SqlText::quoted(field)},
                      QStringLiteral("字典内容"));
    if (field == u"数据分类1")
        return column({QStringLiteral("Select distinct 数据分类1 from 数据分类")}, QStringLiteral("数据分类1"));
    if (field.contains(QStringLiteral("数据分类")))
        return QStringList();
    return std::nullopt;
}

} // namespace jianjie::search
