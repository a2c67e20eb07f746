/*
 * Fetches the record table names with the server's GetAllTables call and builds the query text for
 * the first page of a table.
 */
#include "RecordTables.h"

#include "TDataModule1.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

std::optional<QStringList> RecordTables::names(data::TDataModule1 &module)
{
    try {
        return module.sk().call(u"GetAllTables"_s);
    } catch (const data::ServiceException &) {
        return std::nullopt;
    }
}

QStringList RecordTables::firstPageLines(const QString &table, int pageSize)
{
    // Read as one statement, the lines select the top pageSize rows whose id is at least the
    // table's lowest ID, in id order; pageSize 3000 and table T start "select top 3000 * from T".
    return {u"select top "_s + QString::number(pageSize) + u" * from "_s + table,
            u"where id>="_s,
            u"(select max(ID) from "_s,
            u"(select top 1 ID from "_s + table + u"  order by ID) as T)"_s,
            u" order by id"_s};
}

} // namespace jianjie::app
