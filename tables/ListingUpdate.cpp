/*
 * Builds and runs the update that sets one field across the rows of the current listing. current()
 * captures the table, the listing's query lines, the result table in query mode, and an owner
 * restriction for users who may change only their own rows. conditionLines builds the where
 * clause; statements() and count() both use it, so the count matches the rows the update on the
 * main table touches.
 */
#include "ListingUpdate.h"

#include "CarryOverSql.h"
#include "DataModule.h"
#include "RecordBrowser.h"
#include "SqlText.h"

namespace jianjie::tables {

using data::SqlText::quoted;

ListingUpdate::Listing ListingUpdate::current(data::DataModule &module, const records::RecordBrowser &browser)
{
    const auto &session = module.session();
    Listing listing{session.CurrentTable, browser.baseQuery(), session.QueryMode ? module.resultTable() : QString(), {}};
    // Without 管理员 or 修改他人数据, only rows whose 录入 is the login user are changed.
    if (!module.right(QStringLiteral("管理员")) && !module.right(QStringLiteral("修改他人数据")))
        listing.ownRowsOf = session.LoginUser;
    return listing;
}

QString ListingUpdate::oldValueCondition(const Change &change) const
{
    // With no old value given, rows are matched whatever the field holds.
    if (!change.oldValue)
        return QString();
    const QString field = records::CarryOverSql::fieldName(change.field);
    if (change.oldValue->isEmpty())
        return QStringLiteral("(%1 = '' or %1 is null)").arg(field);
    return QStringLiteral("%1 = %2").arg(field, quoted(*change.oldValue));
}

QString ListingUpdate::ownRowsCondition() const
{
    return m_listing.ownRowsOf.isEmpty() ? QString() : QStringLiteral("录入 = ") + quoted(m_listing.ownRowsOf);
}

QStringList ListingUpdate::conditionLines(const Change &change) const
{
    QStringList listingLines;
    if (!change.wholeTable) {
        // Starts at 1, skipping the query's first line; blank lines and order by lines are left
        // out because only the set of matching IDs matters.
        for (qsizetype i = 1; i < m_listing.query.size(); ++i) {
            const QString &line = m_listing.query.at(i);
            if (!line.trimmed().isEmpty() && !line.contains(QStringLiteral("order by"), Qt::CaseInsensitive))
                listingLines << line;
        }
    }
    QStringList conditions;
    // The listing's own conditions stay whole inside the subquery, whatever and/or they hold.
    if (!listingLines.isEmpty())
        conditions << QStringLiteral("ID in (select ID from ") + m_listing.table << listingLines << QStringLiteral(")");
    for (const QString &condition : {oldValueCondition(change), ownRowsCondition()}) {
        if (!condition.isEmpty())
            conditions << (conditions.isEmpty() ? condition : QStringLiteral("and ") + condition);
    }
    if (!conditions.isEmpty())
        conditions.first().prepend(QStringLiteral("where "));
    return conditions;
}

QStringList ListingUpdate::statements(const Change &change) const
{
    const QString assignment =
        QStringLiteral(" set %1 = %2").arg(records::CarryOverSql::fieldName(change.field), quoted(change.value));
    QStringList lines;
    // In query mode the result table is updated first, by old value and owner only, since every
    // row it holds belongs to the listing.
    if (!m_listing.resultTable.isEmpty()) {
        // The result table is the listing itself: its rows change by the old value alone.
        QStringList conditions;
        for (const QString &condition : {oldValueCondition(change), ownRowsCondition()}) {
            if (!condition.isEmpty())
                conditions << condition;
        }
        lines << QStringLiteral("update ") + m_listing.resultTable + assignment;
        if (!conditions.isEmpty())
            lines << QStringLiteral("where ") + conditions.join(QStringLiteral(" and "));
    }
    lines << QStringLiteral("update ") + m_listing.table + assignment << conditionLines(change);
    return lines;
}

qint64 ListingUpdate::count(const Change &change)
{
    // Counts on the main table with the same conditions run uses there; rows of the result table
    // are not counted.
    return m_module.queryNumber(QStringList{QStringLiteral("select count(*) as count1 from ") + m_listing.table}
                                + conditionLines(change));
}

qint64 ListingUpdate::run(const Change &change) { return m_module.runStatement(statements(change)); }

} // namespace jianjie::tables
