/*
 * Builds the multi-condition search text from the window's rows. Only rows with a value take part:
 * `filledRows` picks them, and `bracketsBalanced` and `conditionLines` both go through it, so a
 * blank row's brackets and relation are ignored. The bracket lists are fixed and indexed by each
 * row's drop-down position. `unionText` repeats the same conditions under a select line per table.
 * `missingColumn` tells whether a further table can join that union.
 */
#include "ConditionRows.h"

#include <algorithm>

namespace jianjie::search {

const QStringList &openBracketItems()
{
    // Index 0 holds eight brackets and index 7 holds one, so a row's index does not equal its
    // bracket count.
    static const QStringList items{QStringLiteral("(((((((("), QStringLiteral("((((((("), QStringLiteral("(((((("),
                                   QStringLiteral("((((("),    QStringLiteral("(((("),    QStringLiteral("((("),
                                   QStringLiteral("(("),       QStringLiteral("(")};
    return items;
}

const QStringList &closeBracketItems()
{
    // Unlike the open list, this one grows with the index: index 0 is ")" and index 7 is eight.
    static const QStringList items{QStringLiteral(")"),     QStringLiteral("))"),     QStringLiteral(")))"),
                                   QStringLiteral("))))"),  QStringLiteral(")))))"),  QStringLiteral("))))))"),
                                   QStringLiteral(")))))))"), QStringLiteral("))))))))")};
    return items;
}

const QStringList &relationItems()
{
    static const QStringList items{QStringLiteral("同时满足"), QStringLiteral("一个满足")};
    return items;
}

namespace {

QString itemOf(const QStringList &items, int index)
{
    // An index of -1, or any index outside the list, yields an empty string, so it adds nothing to
    // a line or to a depth.
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

} // namespace

QList<ConditionRow> filledRows(const QList<ConditionRow> &rows)
{
    QList<ConditionRow> filled;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(filled),
                 [](const ConditionRow &row) { return !row.value.isEmpty(); });
    return filled;
}

bool bracketsBalanced(const QList<ConditionRow> &rows)
{
    // Each bracket counts by its string length. For example, an open index of 6 ("((") gives +2
    // and a close index of 1 ("))") gives -2.
    qsizetype depth = 0;
    for (const ConditionRow &row : filledRows(rows)) {
        depth += itemOf(openBracketItems(), row.openBracket).size();
        depth -= itemOf(closeBracketItems(), row.closeBracket).size();
        // Closing more than has been opened so far fails at once, even if later rows would even
        // the count out.
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

QStringList conditionLines(const QList<ConditionRow> &rows)
{
    QStringList lines;
    for (const ConditionRow &row : filledRows(rows)) {
        // The first filled row's own relation is never used. If the rows with values are A and
        // then B with `orRelation`, the lines are "where A…" and "or B…".
        const QString lead = lines.isEmpty() ? QStringLiteral("where ")
                                             : (row.orRelation ? QStringLiteral("or ") : QStringLiteral("and "));
        lines << lead + itemOf(openBracketItems(), row.openBracket) + fieldReference(row.field)
                     + operatorPart(row.op, row.value) + itemOf(closeBracketItems(), row.closeBracket);
    }
    return lines;
}

QStringList unionText(const QStringList &tables, const QStringList &columns, const QStringList &queryText)
{
    // With one table, `columns` is not read and every table line selects "*".
    QString selected = QStringLiteral("*");
    if (tables.size() > 1) {
        QStringList references;
        for (const QString &column : columns)
            references << fieldReference(column);
        selected = references.join(QStringLiteral(", "));
    }
    QStringList text;
    for (const QString &table : tables) {
        if (!text.isEmpty())
            text << QStringLiteral("union");
        text << QStringLiteral("Select  ") + selected + QStringLiteral(" from ") + table;
        // The conditions are repeated under each table's select line. The first line of
        // `queryText`, the first table's own select, is left out.
        text << queryText.mid(1);
    }
    return text;
}

std::optional<QString> missingColumn(const QStringList &columns, const QStringList &tableFields)
{
    for (const QString &column : columns) {
        if (!tableFields.contains(column, Qt::CaseInsensitive))
            return column;
    }
    return std::nullopt;
}

} // namespace jianjie::search
