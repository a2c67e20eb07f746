/*
 * Keeps the left-panel query tree in step with the open table and turns clicks into searches. A
 * tableOpened signal loads the tree from its file. The definition window or a refresh rebuilds it
 * through rebuild(). showTree stores the levels the tree was built with in m_levels, and
 * searchNode passes them to QueryTreeSearch together with the path of the clicked node.
 */
#include "QueryTreeController.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "QueryTreeJobs.h"
#include "RecordPage.h"
#include "TreeLevelsWindow.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

QueryTreeController::QueryTreeController(data::DataModule &module, records::ui::RecordPage &records, QTreeWidget *tree,
                                         QWidget *window)
    : QObject(window)
    , m_module(module)
    , m_records(records)
    , m_tree(tree)
    , m_window(window)
    , m_search(new QueryTreeSearch(module, records.browser(), records.saver(), this))
{
    connect(m_search, &QueryTreeSearch::statusMessage, this, &QueryTreeController::statusMessage);
    connect(m_search, &QueryTreeSearch::titleChanged, this, &QueryTreeController::titleChanged);
    connect(&records, &records::ui::RecordPage::tableOpened, this, [this](const QString &table) { loadTree(table); });
    // Clicking a node starts a search, so a simple click on the tree changes the record grid.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { searchNode(item); });
}

platform::ui::CommandTable QueryTreeController::commands()
{
    return {
        {u"Create_Search_list"_s, [this] { openDefinitionWindow(); }},
        {u"N10"_s, [this] { refreshTree(); }},
        {u"N11"_s, [this] { deleteNode(); }},
    };
}

void QueryTreeController::showTree(const QueryTreeData &tree)
{
    m_levels = tree.levels;
    m_tree->clear();
    QList<QTreeWidgetItem *> parents;
    for (const settings::TreeLine &node : tree.nodes) {
        // Each node hangs under the last item seen one level up. For depths 0, 1, 1, 0, the stack
        // becomes [A], then [A,B], is cut back to [A] for C (also under A), and is emptied for the
        // second top-level node.
        parents.resize(node.depth);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.constLast());
        item->setText(0, node.text);
        parents << item;
    }
}

void QueryTreeController::loadTree(const QString &table)
{
    // A table with no readable tree file gets an empty tree, so the previous table's nodes
    // disappear.
    showTree(QueryTreeFile::read(table).value_or(QueryTreeData()));
}

void QueryTreeController::rebuild(const QStringList &levels)
{
    // A non-empty level list is only built in the record view (WindowNo 1). An empty list always
    // goes through.
    if (!levels.isEmpty() && m_module.session().WindowNo != 1)
        return;
    const platform::BusyCursor busy;
    QueryTreeData tree;
    const auto outcome = QueryTreeBuilder(m_module).build(m_module.session().CurrentTable, levels,
                                                          m_records.browser().fieldNames(), tree);
    // Any other outcome leaves the tree as it was.
    if (outcome == QueryTreeBuilder::Outcome::Built || outcome == QueryTreeBuilder::Outcome::NotSaved)
        showTree(tree);
}

void QueryTreeController::searchNode(QTreeWidgetItem *item)
{
    if (m_records.hasUnsentChanges()) {
        m_module.showMessage(u"查询前请先保存数据！"_s);
        return;
    }
    QStringList path;
    // The path runs from the root down to the clicked node, for example ["A", "C"] for node C
    // under A. It is matched against m_levels in order.
    for (const QTreeWidgetItem *node = item; node; node = node->parent())
        path.prepend(node->text(0));
    const platform::BusyCursor busy;
    if (m_search->search(m_module.session().CurrentTable, m_levels, m_records.browser().fieldNames(), path)
        == QueryTreeSearch::Outcome::Searched) {
        m_records.loadGridLayout();
        m_records.applyRights();
    }
}

void QueryTreeController::openDefinitionWindow()
{
    TreeLevelsWindow window(m_module.session().CurrentTable, m_records.browser().fieldNames(),
                            [this](const QStringList &levels) { rebuild(levels); }, m_window);
    window.exec();
}

void QueryTreeController::refreshTree()
{
    // The window is never shown. Its constructor reads the saved level list, and rebuild() passes
    // that list straight to rebuild(levels).
    TreeLevelsWindow window(m_module.session().CurrentTable, m_records.browser().fieldNames(),
                            [this](const QStringList &levels) { rebuild(levels); }, m_window);
    window.rebuild();
}

void QueryTreeController::deleteNode()
{
    // Removes the current node and its children from the view only. With no current item, deleting
    // nullptr does nothing.
    delete m_tree->currentItem();
}

} // namespace jianjie::search::ui
