/*
 * Builds the export's SQL as lines: the chosen fields of the source, filtered when a condition is
 * given, in ID order, and a query of no rows on the same source.
 */
#include "ExportQuery.h"

#include "SearchCondition.h"

using namespace Qt::StringLiterals;

namespace jianjie::exporting {

QStringList ExportQuery::lines(const QString &source, const QStringList &fields, const QString &condition)
{
    QStringList columns;
    for (const QString &field : fields)
        columns << search::fieldReference(field);
    QStringList sql{u"select "_s + columns.join(u", "_s), u"from "_s + source};
    // Bracketed, so an "or" in the condition cannot reach past it.
    if (!condition.trimmed().isEmpty())
        sql << u"where ("_s + condition + u')';
    sql << u"order by ID"_s;
    return sql;
}

// "top 0" returns no rows at all.
QStringList ExportQuery::none(const QString &source) { return {u"select top 0 ID from "_s + source}; }

} // namespace jianjie::exporting
