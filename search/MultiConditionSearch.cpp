/*
 * Runs the multi-condition search over one or more tables. It checks that a table is given and
 * that the brackets pair up. With several tables it also makes sure every table has the first
 * table's fields. It then builds the first table's query, wraps it in a union, and passes both to
 * a `ResultTableSearch` it owns. Status text comes from this class and is forwarded from the
 * result search. The rows are saved after each attempt that gets that far.
 */
#include "MultiConditionSearch.h"

#include "DataModule.h"
#include "SavedConditions.h"

namespace jianjie::search {

MultiConditionSearch::MultiConditionSearch(data::DataModule &module, records::RecordBrowser &browser,
                                           records::RecordSaver &saver, QObject *parent)
    : QObject(parent), m_module(module), m_results(new ResultTableSearch(module, browser, saver, this))
{
    connect(m_results, &ResultTableSearch::statusMessage, this, &MultiConditionSearch::statusMessage);
    connect(m_results, &ResultTableSearch::titleChanged, this, &MultiConditionSearch::titleChanged);
}

QStringList MultiConditionSearch::queryText(const QString &table, const QList<ConditionRow> &rows, const Viewer &viewer)
{
    // The select line is always the first entry. `unionText` relies on that when it drops it to
    // reuse only the conditions.
    QStringList text{QStringLiteral("select  * from ") + table};
    const QStringList conditions = conditionLines(rows);
    // The visibility lines learn whether any condition line came before them.
    text << conditions << visibilityLines(viewer, !conditions.isEmpty());
    return text;
}

QStringList MultiConditionSearch::recordTables()
{
    try {
        return m_module.sk().call(QStringLiteral("GetAllTables"));
    } catch (const std::exception &) {
        // Then only the open table can be searched.
        return {};
    }
}

std::optional<QStringList> MultiConditionSearch::fieldsOf(const QString &table)
{
    try {
        // "top 0" returns only the field layout, with no records.
        m_module.openQuery(*m_module.s1, {QStringLiteral("select top 0 * from ") + table});
    } catch (const std::exception &) {
        return std::nullopt;
    }
    QStringList names;
    // The names come out in the table's own column order. The first table's order then sets the
    // column order of the whole union.
    for (const auto &field : m_module.s1->fields())
        names << field.name;
    m_module.s1->close();
    return names;
}

std::optional<QStringList> MultiConditionSearch::sharedColumns(const QStringList &tables)
{
    const auto columns = fieldsOf(tables.constFirst());
    if (!columns) {
        m_module.showMessage(ResultTableSearch::refusedMessage);
        return std::nullopt;
    }
    // The first table's columns are the reference, and the other tables are only checked against
    // them. Extra fields in a later table are allowed.
    for (const QString &table : tables.mid(1)) {
        const auto fields = fieldsOf(table);
        if (!fields) {
            m_module.showMessage(ResultTableSearch::refusedMessage);
            return std::nullopt;
        }
        // If several columns are missing, only the first one is reported.
        if (const auto missing = missingColumn(*columns, *fields)) {
            m_module.showMessage(QStringLiteral("表文件%1中没有字段%2，不能与%3一起查询！")
                                     .arg(table, *missing, tables.constFirst()));
            return std::nullopt;
        }
    }
    return columns;
}

MultiConditionSearch::Outcome MultiConditionSearch::search(const QStringList &tables, const QList<ConditionRow> &rows,
                                                           const QStringList &fields)
{
    if (tables.isEmpty()) {
        m_module.showMessage(QStringLiteral("无表文件可查询!"));
        return Outcome::NoTable;
    }
    if (!bracketsBalanced(rows)) {
        m_module.showMessage(QStringLiteral("括号设置不对称！"));
        return Outcome::Unbalanced;
    }
    const QString first = tables.constFirst();
    // This stays empty for a single table, and `unionText` then selects "*".
    QStringList columns;
    if (tables.size() > 1) {
        const auto shared = sharedColumns(tables);
        if (!shared)
            return Outcome::MissingColumn;
        columns = *shared;
    }
    const QStringList query = queryText(first, rows, Viewer::of(m_module));
    const QStringList text = unionText(tables, columns, query);

    emit statusMessage(QStringLiteral("正在查询表文件... ") + first + QStringLiteral(" ... 请稍候..."));
    // The multi-table flag is set when the result merges several tables.
    const auto outcome = m_results->run({text, query, QStringLiteral("综合查询数据:") + first, text, tables.size() > 1});
    // Switched only now: the carry-over of the last result still went to the table it came
    // from, and a refused search leaves the open table as it was.
    if (outcome == ResultTableSearch::Outcome::Searched)
        m_module.session().CurrentTable = first;
    emit statusMessage(outcome == ResultTableSearch::Outcome::Searched ? QStringLiteral("查询结束！")
                                                                       : QStringLiteral("查询发现错误！"));
    QString error;
    // Saving runs whatever the search outcome was. It is skipped only by the three early returns
    // above.
    if (!SavedConditions::save(rows, fields, &error))
        emit statusMessage(QStringLiteral("查询条件保存失败！") + error);
    switch (outcome) {
    case ResultTableSearch::Outcome::Searched: return Outcome::Searched;
    case ResultTableSearch::Outcome::Refused: return Outcome::Refused;
    case ResultTableSearch::Outcome::Stayed: return Outcome::Stayed;
    }
    // This is reached only for a value outside the enum's three cases.
    return Outcome::Refused;
}

} // namespace jianjie::search
