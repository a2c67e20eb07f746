/*
 * Builds SQL texts over table 访问记录 and runs them through the data module. The list of users is
 * read on the scratch dataset `s1`, which is closed again afterwards. The rows to show go into
 * `fwjl`. Every row query is capped at `shownRows` and ordered by ID descending, so the newest
 * rows come first.
 */
#include "AccessRecordQuery.h"

#include "SqlText.h"
#include "DataModule.h"

using namespace Qt::StringLiterals;

namespace jianjie::admin {

using data::SqlText::quoted;

AccessRecordQuery::AccessRecordQuery(data::DataModule &module)
    : m_module(module)
{
}

QStringList AccessRecordQuery::users()
{
    data::ClientDataset &scratch = *m_module.s1;
    m_module.openQuery(scratch, {u"Select distinct  访问人 from 访问记录"_s});
    QStringList names;
    for (int row = 0; row < scratch.recordCount(); ++row)
        names << scratch.value(row, 0).toString();
    // The names are copied out before returning because the scratch dataset is closed here.
    scratch.close();
    return names;
}

void AccessRecordQuery::openAll()
{
    // Same text as open() but with no where line between the select and the order.
    m_module.openQuery(*m_module.fwjl, {u"Select top %1 * from 访问记录"_s.arg(shownRows), u"order by id DESC"_s});
}

void AccessRecordQuery::openUser(const QString &user) { open(u"where 访问人="_s + quoted(user)); }

bool AccessRecordQuery::search(const QString &column, const QString &text)
{
    if (column.isEmpty() || text.isEmpty())
        return false;
    // The text is wrapped in % on both sides so it matches anywhere in the value; for text ab the
    // pattern is %ab%.
    open(u"where "_s + column + u" like "_s + quoted(u'%' + text + u'%'));
    return true;
}

void AccessRecordQuery::open(const QString &condition)
{
    m_module.openQuery(*m_module.fwjl,
                       {u"Select top %1 * from 访问记录"_s.arg(shownRows), condition, u"order by ID desc"_s});
}

QStringList AccessRecordQuery::columns() const
{
    QStringList names;
    for (const data::FieldDef &field : m_module.fwjl->fields())
        names << field.name;
    return names;
}

QString AccessRecordQuery::position() const
{
    const data::ClientDataset &rows = *m_module.fwjl;
    return u"%1/%2"_s.arg(rows.recordNumber()).arg(rows.recordCount());
}

} // namespace jianjie::admin
