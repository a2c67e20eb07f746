#include "DictionaryValues.h"

#include "DataModule.h"
#include "SqlText.h"

namespace jianjie::entry {

QStringList dictionaryValues(data::DataModule &module, const QString &field)
{
    data::ClientDataset &zidian = *module.zidian;
    QStringList values;
    try {
        module.openQuery(zidian, {QStringLiteral("Select * from 数据字典"),
                                  QStringLiteral("where 字段名称 = ") + data::SqlText::quoted(field)});
        const int column = zidian.fieldIndex(QStringLiteral("字典内容"));
        for (int row = 0; column >= 0 && row < zidian.recordCount(); ++row)
            values << zidian.value(row, column).toString();
    } catch (const std::exception &) {
        // Without the dictionary the box still takes typing.
    }
    return values;
}

} // namespace jianjie::entry
