/*
 * Reads or opens the 数据字典 rows of one field on the module's zidian dataset. Both functions leave
 * zidian open on those rows.
 */
#include "DictionaryValues.h"

#include "DataModule.h"
#include "SqlText.h"

namespace jianjie::entry {

namespace {

void openRowsOf(data::DataModule &module, const QString &field)
{
    module.openQuery(*module.zidian, {QStringLiteral("Select * from 数据字典"),
                                      QStringLiteral("where 字段名称 = ") + data::SqlText::quoted(field)});
}

} // namespace

QStringList dictionaryValues(data::DataModule &module, const QString &field)
{
    data::ClientDataset &zidian = *module.zidian;
    QStringList values;
    try {
        openRowsOf(module, field);
        const int column = zidian.fieldIndex(QStringLiteral("字典内容"));
        for (int row = 0; column >= 0 && row < zidian.recordCount(); ++row)
            values << zidian.value(row, column).toString();
    } catch (const std::exception &) {
        // Without the dictionary the box still takes typing.
    }
    return values;
}

void openDictionary(data::DataModule &module, const QString &field)
{
    // The session's field is set before opening, so it names the field even if opening then
    // throws.
    module.session().DictFieldName = field;
    openRowsOf(module, field);
}

} // namespace jianjie::entry
