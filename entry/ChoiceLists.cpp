/*
 * Fills the drop-down lists from reference tables. Each public method builds query lines and hands
 * them to column(), which runs them on the module's scratch dataset s1 and keeps the non-empty
 * texts of the first column.
 */
#include "ChoiceLists.h"

#include "DataModule.h"
#include "SqlText.h"

namespace jianjie::entry {

using data::SqlText::quoted;

QStringList ChoiceLists::classifications(data::DataModule &module, const QStringList &chosen)
{
    // One level below the boxes already chosen, capped at 4. For example, chosen {A, B} gives
    // 行业名称3 with "where 行业名称1 = 'A'" and "and 行业名称2 = 'B'".
    const qsizetype level = std::min<qsizetype>(chosen.size(), 3) + 1;
    const QString name = QStringLiteral("行业名称%1").arg(level);
    QStringList query{QStringLiteral("Select distinct %1 from 行业代码").arg(name)};
    for (qsizetype above = 1; above < level; ++above)
        query << (above == 1 ? QStringLiteral("where ") : QStringLiteral("and "))
                     + QStringLiteral("行业名称%1 = ").arg(above) + quoted(chosen.at(above - 1));
    query << QStringLiteral("order by   ") + name;
    return column(module, query);
}

QStringList ChoiceLists::provinces(data::DataModule &module)
{
    return column(module, {QStringLiteral("Select distinct 省市 from 邮政编码")});
}

QStringList ChoiceLists::counties(data::DataModule &module, const QString &province)
{
    return column(module, {QStringLiteral("Select distinct 县市 from 邮政编码"), QStringLiteral("where 省市=") + quoted(province)});
}

QStringList ChoiceLists::column(data::DataModule &module, const QStringList &query)
{
    // s1 is shared scratch; it is closed on both success and failure, so it is never left open.
    data::ClientDataset &rows = *module.s1;
    QStringList values;
    try {
        module.openQuery(rows, query);
        rows.fetchAll();
        for (int row = 0; row < rows.recordCount(); ++row) {
            const QString value = rows.value(row, 0).toString();
            if (!value.isEmpty())
                values << value;
        }
    } catch (const std::exception &) {
        values.clear();
    }
    rows.close();
    return values;
}

} // namespace jianjie::entry
