#pragma once

#include "CommandTable.h"
#include "QueryTreeFile.h"

#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::search {
class QueryTreeSearch;
}

namespace jianjie::search::ui {

// The query tree of the left panel: loaded from its file whenever a table opens, rebuilt
// from the definition window or "刷新查询列表", and a click on a node shows that node's records.
class QueryTreeController : public QObject
{
    Q_OBJECT

public:
    QueryTreeController(data::DataModule &module, records::ui::RecordPage &records, QTreeWidget *tree, QWidget *window);

    // "生成字段数据查询列表", "刷新查询列表", "删除查询节点".
    platform::ui::CommandTable commands();

    void loadTree(const QString &table);
    // Builds the tree of the open table from `levels`; only in the record view.
    void rebuild(const QStringList &levels);
    void searchNode(QTreeWidgetItem *item);

signals:
    void statusMessage(const QString &text);
    void titleChanged(const QString &title);

private:
    void showTree(const QueryTreeData &tree);
    void openDefinitionWindow();
    void refreshTree();
    void deleteNode();

    data::DataModule &m_module;
    records::ui::RecordPage &m_records;
    QTreeWidget *m_tree;
    QWidget *m_window;
    QueryTreeSearch *m_search;
    QStringList m_levels;
};

} // namespace jianjie::search::ui
