/*
 * Keeps the 表权限 rows that pair a group name with a table name. It can create that table and list
 * every table through a server method. It can also read one group's rows into `Set_Table` and
 * rewrite a group's rows. Writes go as one statement list through runStatement, and a failure
 * there becomes the Failed outcome instead of an exception.
 */
#include "TableRights.h"

#include "SqlText.h"
#include "DataModule.h"

using namespace Qt::StringLiterals;

namespace jianjie::admin {

using data::SqlText::quoted;

TableRights::TableRights(data::DataModule &module)
    : m_module(module)
{
}

void TableRights::ensureTable()
{
    try {
        // A top 0 read only tests that the table exists; a Refused service error is taken as no
        // table and any other error is rethrown.
        m_module.openQuery(*m_module.s1, {u"select top 0 * from 表权限"_s});
        m_module.s1->close();
        return;
    } catch (const data::ServiceException &error) {
        if (error.error().kind != data::ServiceErrorKind::Refused)
            throw;
    }
    m_module.runStatement({u"create table 表权限"_s, u"("_s, u"组名 varchar(30) null,"_s, u"表名 varchar(100) null,"_s,
                           u"ID int IDENTITY PRIMARY KEY"_s, u")"_s});
}

QStringList TableRights::allTables() { return m_module.sk().call(u"GetAllTables1"_s); }

QStringList TableRights::tablesOf(const QString &group)
{
    data::ClientDataset &rows = *m_module.Set_Table;
    m_module.openQuery(rows, {u"select * from 表权限"_s, u"where 组名="_s + quoted(group)});
    QStringList tables;
    const int column = rows.fieldIndex(u"表名"_s);
    for (int row = 0; row < rows.recordCount(); ++row)
        tables << rows.value(row, column).toString();
    return tables;
}

TableRights::Save TableRights::save(const QString &group, const QStringList &tables)
{
    // One text, so the old list is never deleted without the new one taking its place.
    QStringList lines{u"DELETE   FROM 表权限"_s, u"where 组名="_s + quoted(group)};
    for (const QString &table : tables)
        lines << u"insert into 表权限 (组名,表名) values (%1,%2)"_s.arg(quoted(group), quoted(table));
    try {
        m_module.runStatement(lines);
    } catch (const std::exception &) {
        return Save::Failed;
    }
    return tables.isEmpty() ? Save::Emptied : Save::Saved;
}

QString TableRights::message(Save outcome)
{
    switch (outcome) {
    case Save::Saved:
        return u"保存成功！"_s;
    case Save::Failed:
        return u"保存失败！"_s;
    case Save::Emptied:
        // Emptied has no text, so the caller shows nothing for it.
        break;
    }
    return {};
}

} // namespace jianjie::admin
