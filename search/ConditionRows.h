#pragma once

#include "SearchCondition.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace jianjie::search {

// One row of the multi-condition window.
struct ConditionRow {
    int openBracket = -1;  // index into openBracketItems(), -1 none
    QString field;
    SearchOperator op = SearchOperator::Contains;
    QString value;
    int closeBracket = -1;  // index into closeBracketItems(), -1 none
    bool orRelation = false;  // "一个满足"; otherwise "同时满足"
};

// "((((((((" … "(" and ")" … "))))))))", in the order of their drop-down lists.
const QStringList &openBracketItems();
const QStringList &closeBracketItems();
// "同时满足", "一个满足".
const QStringList &relationItems();

// The rows that take part: those with a value.
QList<ConditionRow> filledRows(const QList<ConditionRow> &rows);

// The brackets of the filled rows nest: counted row by row, never more closed than opened
// and all closed at the end.
bool bracketsBalanced(const QList<ConditionRow> &rows);

// One line per filled row, the first led by "where", the others by "and" or "or".
QStringList conditionLines(const QList<ConditionRow> &rows);

// The union of the same conditions over `tables`: each table read with the first table's
// `columns` by name, so the columns line up whatever their order in each table; a single
// table reads "*". `queryText` is the first table's query text: its select line, then the
// conditions.
QStringList unionText(const QStringList &tables, const QStringList &columns, const QStringList &queryText);

// The first of `columns` that `tableFields` lacks (letter case aside), if any.
std::optional<QString> missingColumn(const QStringList &columns, const QStringList &tableFields);

} // namespace jianjie::search
