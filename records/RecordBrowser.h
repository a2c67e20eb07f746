#pragma once

#include "PageAnchors.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::records {

// Pages through the open record table, or the query result "#" + user, PageSize rows at a
// time: the page shown, the page count, crossing page borders while scrolling, and the
// question before unsaved edits would go with the page they are on. The window shows what
// the signals say and sets the page spin box without calling back. UI thread only.
class RecordBrowser : public QObject {
    Q_OBJECT

public:
    explicit RecordBrowser(data::DataModule &module, QObject *parent = nullptr);

    qint64 currentPage() const { return m_currentPage; }
    qint64 pageCount() const { return m_pageCount; }
    // The table pages are cut from: CurrentTable, or the query result in QueryMode.
    QString pagedTable() const;
    // The open table's fields in the dataset's order, for the field box and every command
    // that needs them.
    QStringList fieldNames() const { return m_fieldNames; }
    // "select * from " + table, with a search's condition lines after it.
    QStringList baseQuery() const { return m_baseQuery; }
    void setBaseQuery(const QStringList &lines) { m_baseQuery = lines; }
    // Status panel 3: the current row's number over the whole table, "/", RecordTotal with
    // the rows added and deleted on this page but not saved yet.
    QString positionText() const;
    // Rows of this page whose change the server does not have yet, one being added included.
    int unsentRows() const;
    // positionText(), and how many rows wait for 保存 when any do.
    QString counterText() const;

    enum class Open {
        Opened,
        Stayed,  // no table, or the unsaved edits could not be saved: the old page stays
        Failed,  // the server failed ("数据打开失败!")
    };
    // Opens `table` at page 1.
    Open openTable(const QString &table);
    // CurrentTable at page 1; true when it opened.
    bool openFirstPage();
    // Loads page currentPage() of the record table / of the query result.
    bool loadTablePage();
    bool loadResultPage();
    void countTableRows();
    // The count opening a table left to follow its first page, if it has not come yet.
    // Every move that needs the count makes it come first.
    void countPendingRows();
    bool countPending() const { return m_countPending; }
    // The page spin box changed: loads that page. False when the old page stays.
    bool setCurrentPage(qint64 page);
    bool firstPage();
    bool priorPage();
    bool nextPage();
    bool lastPage();
    // "刷新": reopens the page shown.
    bool refresh();

    // Query state for a new search: drops the old result table and empties the ID lists.
    void startNewResult();
    // Counts the new result table and resets the paging to its page 1 without loading it.
    void countResultRows();
    // RecordTotal changed by a save; the page shown stays.
    void setRecordTotal(qint64 total);

    // "显示所有数据": fetches the rest of the page on a 500 ms timer.
    void showAllData();
    // One tick of that timer; false when the page is complete.
    bool fetchAllStep();
    // Stops fetching the rest of the page; the rows held so far stay.
    void stopFetching() { m_fetchTimer.stop(); }

    // "保存数据失败！" with the number of rows the server refused.
    static QString refusedMessage(int refused);

    // After a successful apply: the deleted-ID list goes to the end of the pending-delete list.
    void pendDeletedIds();
    // After the page's change log reached the server: the deleted IDs wait for the carry-over,
    // RecordTotal is counted again, and outside a query result nothing is left to carry
    // over. Throws when the count fails.
    void pageSaved();

    // deletedIds: IDs deleted from the query result, still to be deleted from the record table.
    QStringList deletedIds;

signals:
    void statusMessage(const QString &text);  // status panel 1
    void positionChanged(const QString &text);  // the current record moved
    // Status panel 3 shows something else: counterText() and unsentRows().
    void counterChanged(const QString &text, int unsentRows);
    // Value and upper limit of the page spin box, and the page count box.
    void pagesChanged(qint64 currentPage, qint64 pageCount);
    // The field box, the remembered search field, the query tree and the grid layout follow.
    void tableOpened(const QString &table, const QStringList &fields);

private:
    enum class Load { Loaded, Stayed, Failed };

    class Quiet;

    // Asks before unsaved edits go; false when they are to stay.
    bool settleChanges();
    void openPage(const QString &table);
    Load loadPage(const QString &table);
    bool changePage(qint64 page);
    void resetPaging(qint64 total);
    void countAfterFirstPage();
    // A table opened or a result made anew: no page of it is known, nor its count.
    void forgetPages();
    void onScrolled();
    void showPosition();
    void updateCounter();

    data::DataModule &m_module;
    qint64 m_currentPage = 1;
    qint64 m_pageCount = 0;
    QStringList m_fieldNames;
    QStringList m_baseQuery;
    QString m_pageSql;
    PageAnchors m_anchors;
    QString m_anchoredTable;  // the table whose pages m_anchors knows
    bool m_counted = false;   // RecordTotal counts the paged table
    bool m_countPending = false;
    qint64 m_shownPage = 0;   // the page whose rows the dataset holds; a save changes only it
    int m_quiet = 0;
    QTimer m_fetchTimer;
    QString m_counterText;
};

} // namespace jianjie::records
