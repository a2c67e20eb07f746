#pragma once

#include "CommandTable.h"

#include <QObject>

class QTreeWidget;
class QWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::search {
class MultiConditionSearch;
class SingleFieldSearch;
}

namespace jianjie::search::ui {

class QueryTreeController;

// The search commands of the main window: the quick search bar above the pages, "单个字段查询"
// (F1), "综合查询" (F2), "查询访问记录" and,
// once shown in a tree, the query tree with its definition window. The search runs on the page the window shows.
class SearchCommands : public QObject
{
    Q_OBJECT

public:
    SearchCommands(data::DataModule &module, records::ui::RecordPage &records, std::function<int()> shownPage,
                   QWidget *window);

    // Before commands(): the query tree lives in `tree`.
    void showQueryTreeIn(QTreeWidget *tree);
    platform::ui::CommandTable commands();
    SingleFieldSearch &search() const { return *m_search; }

    // One field and one value with the quick search bar's operator, on the page shown.
    void searchOneField(const QString &field, const QString &value);

signals:
    // The access records were looked at; their dataset wants to be empty again.
    void accessRecordsClosed();
    // Of the query tree and the multi-condition search; the single-field search has its own.
    void statusMessage(const QString &text);
    void titleChanged(const QString &title);

private:
    bool askBeforeSearch();
    void quickSearch();
    void openSingleFieldWindow();
    void openMultiConditionWindow();
    void openAccessRecords();

    data::DataModule &m_module;
    records::ui::RecordPage &m_records;
    std::function<int()> m_shownPage;
    QWidget *m_window;
    SingleFieldSearch *m_search;
    MultiConditionSearch *m_multi;
    QueryTreeController *m_tree = nullptr;
};

} // namespace jianjie::search::ui
