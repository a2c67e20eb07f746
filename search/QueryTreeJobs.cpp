/*
 * Builds a table's query tree and runs the search for a clicked node. The builder checks the level
 * list against the open table's fields, runs one distinct query, assembles the tree and saves it
 * with its levels. The node search checks the saved levels again, turns the node's path into
 * conditions and gives the result to a `ResultTableSearch` it owns. Both classes report problems
 * through the data module's messages.
 */
#include "QueryTreeJobs.h"

#include "DataModule.h"
#include "QueryTree.h"

#include <algorithm>

namespace jianjie::search {

namespace {

bool allFields(const QStringList &levels, const QStringList &fields)
{
    // The match ignores letter case. An empty level list passes this check.
    return std::all_of(levels.cbegin(), levels.cend(),
                       [&](const QString &level) { return fields.contains(level, Qt::CaseInsensitive); });
}

} // namespace

QueryTreeBuilder::Outcome QueryTreeBuilder::build(const QString &table, const QStringList &levels,
                                                  const QStringList &fields, QueryTreeData &tree)
{
    if (levels.isEmpty()) {
        m_module.showMessage(QStringLiteral("未定义查询字段！"));
        return Outcome::NoLevels;
    }
    // Every listed level is checked, including any past the fourth that the query will not use.
    if (!allFields(levels, fields)) {
        m_module.showMessage(QStringLiteral("左边的列表有误，不属于右边列表的一部分！"));
        return Outcome::NotFields;
    }
    const QStringList used = levels.mid(0, QueryTree::maxLevels);
    QList<QVariantList> rows;
    try {
        data::ClientDataset &values = *m_module.s1;
        m_module.openQuery(values, QueryTree::buildQuery(table, used));
        values.fetchAll();
        rows.reserve(values.recordCount());
        for (int row = 0; row < values.recordCount(); ++row) {
            QVariantList cells;
            // Each cell of each result row is copied in query order, so the cell at position k
            // holds level k+1.
            for (int column = 0; column < values.fieldCount(); ++column)
                cells << values.value(row, column);
            rows << cells;
        }
        values.close();
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("检索列表生成失败！"));
        return Outcome::Failed;
    }
    // The tree is set before saving, so the caller has it even when the outcome is `NotSaved`.
    tree = {used, QueryTree::assemble(rows)};
    QString error;
    if (!QueryTreeFile::write(table, tree, &error)) {
        m_module.showMessage(QStringLiteral("检索列表保存失败！\r") + error);
        return Outcome::NotSaved;
    }
    return Outcome::Built;
}

QueryTreeSearch::QueryTreeSearch(data::DataModule &module, records::RecordBrowser &browser, records::RecordSaver &saver,
                                 QObject *parent)
    : QObject(parent), m_module(module), m_results(new ResultTableSearch(module, browser, saver, this))
{
    connect(m_results, &ResultTableSearch::statusMessage, this, &QueryTreeSearch::statusMessage);
    connect(m_results, &ResultTableSearch::titleChanged, this, &QueryTreeSearch::titleChanged);
}

QueryTreeSearch::Outcome QueryTreeSearch::search(const QString &table, const QStringList &treeLevels,
                                                 const QStringList &fields, const QStringList &path)
{
    const auto conditions = QueryTree::nodeConditions(treeLevels, path);
    // If the tree has no levels, `nodeConditions` gives nullopt for every path, so a tree file
    // without levels always counts as outdated. It is also outdated when a level is no longer a
    // field of the open table.
    if (!conditions || !allFields(treeLevels, fields)) {
        m_module.showMessage(outdatedMessage);
        return Outcome::Outdated;
    }
    emit statusMessage(QStringLiteral("正在查询数据.....  请稍候"));
    const QStringList query = QStringList{QStringLiteral("Select  * from ") + table} + *conditions;
    const auto outcome = m_results->run(
        {QStringList{QStringLiteral("select * from ") + table} + *conditions, query, QStringLiteral("查询数据表文件:") + table, query});
    switch (outcome) {
    case ResultTableSearch::Outcome::Searched:
        emit statusMessage(QueryTree::currentDataText(path));
        return Outcome::Searched;
    case ResultTableSearch::Outcome::Refused:
        emit statusMessage(QStringLiteral("查询失败！"));
        return Outcome::Refused;
    case ResultTableSearch::Outcome::Stayed:
        break;
    }
    // A search that stayed on the current view only resets the status text.
    emit statusMessage(QStringLiteral("完成"));
    return Outcome::Stayed;
}

} // namespace jianjie::search
