/*
 * Counts 访问记录 rows whose 访问内容 is the export text for `table`, quoted as an SQL literal.
 */
#include "ExportChecks.h"

#include "Desk.h"
#include "SqlText.h"

namespace jianjie::test {

qint64 exportAccessRecords(Desk &desk, const QString &table)
{
    return desk.number(QStringLiteral("select count(*) as count1 from 访问记录 where 访问内容 = ")
                       + data::SqlText::quoted(QStringLiteral("导出数据到EXCEL文件:") + table));
}

} // namespace jianjie::test
