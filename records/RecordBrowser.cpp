/*
 * Drives the paged view of the module's khzl dataset. Each page is loaded by replacing the
 * dataset's command text with PageQuery SQL, routed through PageAnchors. The row count that sizes
 * the paging comes either from the first packet or from a count query run later. Scrolls reported
 * by the module cross page borders through Paging::borderStep, unless a Quiet guard is alive; the
 * browser holds one around its own reopens and moves. Each page change first goes through
 * settleChanges, which may save pending edits, and status text leaves only through signals.
 */
#include "RecordBrowser.h"

#include "PageQuery.h"
#include "Paging.h"
#include "SqlText.h"
#include "DataModule.h"

#include <algorithm>

namespace jianjie::records {

using data::ClientDataset;

namespace {

// What the server or the dataset said, for the one place that shows it as it is.
QString errorText(const std::exception &error)
{
    // A service or dataset exception gives its own message; any other gives what(), read in the
    // local 8-bit encoding.
    if (const auto *service = dynamic_cast<const data::ServiceException *>(&error))
        return service->error().message;
    if (const auto *dataset = dynamic_cast<const data::DatasetException *>(&error))
        return dataset->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// Page loads and moves made by the browser itself: the border rule stays out of them.
class RecordBrowser::Quiet {
public:
    // A counter rather than a flag, so overlapping guards keep the border rule off until the last
    // one ends.
    explicit Quiet(RecordBrowser &browser) : m_browser(browser) { ++m_browser.m_quiet; }
    ~Quiet() { --m_browser.m_quiet; }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    RecordBrowser &m_browser;
};

RecordBrowser::RecordBrowser(data::DataModule &module, QObject *parent) : QObject(parent), m_module(module)
{
    m_fetchTimer.setInterval(500);
    connect(&m_fetchTimer, &QTimer::timeout, this, &RecordBrowser::fetchAllStep);
    connect(&m_module, &data::DataModule::khzlPositionChanged, this, &RecordBrowser::onScrolled);
    // Rows added, deleted or saved change the counter without any scroll.
    ClientDataset *khzl = m_module.khzl;
    connect(khzl, &ClientDataset::currentRowChanged, this, &RecordBrowser::updateCounter);
    connect(khzl, &ClientDataset::rowsInserted, this, &RecordBrowser::updateCounter);
    connect(khzl, &ClientDataset::rowsRemoved, this, &RecordBrowser::updateCounter);
    connect(khzl, &ClientDataset::reset, this, &RecordBrowser::updateCounter);
    connect(khzl, &ClientDataset::stateChanged, this, &RecordBrowser::updateCounter);
    connect(khzl, &ClientDataset::changeCountChanged, this, &RecordBrowser::updateCounter);
}

QString RecordBrowser::pagedTable() const
{
    const auto &session = m_module.session();
    return session.QueryMode ? m_module.resultTable() : session.CurrentTable;
}

QString RecordBrowser::positionText() const
{
    const auto &session = m_module.session();
    const ClientDataset &khzl = *m_module.khzl;
    // While the count is pending the total is unknown, so only the position and an ellipsis show.
    if (m_countPending)
        return QStringLiteral("%1/…").arg(Paging::position(khzl.recordNumber(), m_currentPage, session.PageSize));
    // Unsaved inserts and deletes adjust the last count: 500 counted, 2 inserted and 1 deleted
    // shows 501.
    const qint64 total = session.RecordTotal + khzl.unsentInserts() - khzl.unsentDeletes();
    return Paging::positionText(khzl.recordNumber(), m_currentPage, session.PageSize, total);
}

int RecordBrowser::unsentRows() const
{
    const ClientDataset &khzl = *m_module.khzl;
    // A row still in Insert state counts as one more, besides the changes already logged.
    return khzl.changeCount() + (khzl.state() == ClientDataset::State::Insert ? 1 : 0);
}

QString RecordBrowser::counterText() const
{
    const int unsent = unsentRows();
    return unsent == 0 ? positionText() : positionText() + QStringLiteral(" 未保存 %1").arg(unsent);
}

void RecordBrowser::showPosition()
{
    emit positionChanged(positionText());
    updateCounter();
}

void RecordBrowser::updateCounter()
{
    const QString text = counterText();
    // Several dataset signals can fire for one action; an unchanged text emits nothing.
    if (text == m_counterText)
        return;
    m_counterText = text;
    emit counterChanged(text, unsentRows());
}

bool RecordBrowser::settleChanges()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return true;
    try {
        khzl.checkBrowseMode();
    } catch (const std::exception &) {
        // An edit that cannot be posted goes with the page, as an unposted one always did.
    }
    if (!khzl.hasChanges())
        return true;
    // Declining lets the edits go with the page: true means the move may go ahead.
    if (!m_module.confirm(QStringLiteral("名录数据已经修改，是否保存再继续?")))
        return true;
    // Whatever the save does not get to the server stays on screen with the page.
    int refused = 0;
    try {
        refused = m_module.saveDataset(khzl);
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("保存数据失败！"));
        return false;
    }
    // Refused rows stop the move, so they stay in view.
    if (refused > 0) {
        m_module.showMessage(refusedMessage(refused));
        return false;
    }
    try {
        // pageSaved recounts the table, and a changed count trims the anchors.
        pageSaved();
    } catch (const std::exception &) {
        // Only a lost connection fails the count; loading the page reports it.
    }
    return true;
}

void RecordBrowser::openPage(const QString &table)
{
    const Quiet quiet(*this);
    // Anchors hold IDs of one table only, so switching between the record table and the result
    // table clears them.
    if (table != m_anchoredTable) {
        m_anchors.clear();
        m_anchoredTable = table;
    }
    const int pageSize = m_module.session().PageSize;
    // Without a count, -1 keeps the route from the table's end out of the choice.
    const PageSeek seek = m_anchors.seekTo(m_currentPage, pageSize, m_counted ? m_module.session().RecordTotal : -1);
    m_pageSql = data::SqlText::lines(PageQuery::lines(table, seek, pageSize));
    ClientDataset &khzl = *m_module.khzl;
    khzl.close();
    // The exact SQL is kept in m_pageSql so onScrolled can tell this browser's pages from other
    // queries on the dataset.
    khzl.setCommandText(m_pageSql);
    khzl.open();
    const int id = khzl.fieldIndex(QStringLiteral("ID"));
    m_shownPage = m_currentPage;
    // The first row's ID anchors this page for later seeks; an empty page or a null ID records
    // nothing.
    if (id >= 0 && khzl.recordCount() > 0 && khzl.value(0, id).isValid())
        m_anchors.remember(m_currentPage, khzl.value(0, id).toLongLong());
}

RecordBrowser::Load RecordBrowser::loadPage(const QString &table)
{
    if (!settleChanges())
        return Load::Stayed;
    try {
        openPage(table);
    } catch (const std::exception &error) {
        m_module.showMessage(errorText(error));
        return Load::Failed;
    }
    return Load::Loaded;
}

bool RecordBrowser::loadTablePage() { return loadPage(m_module.session().CurrentTable) == Load::Loaded; }

bool RecordBrowser::loadResultPage() { return loadPage(m_module.resultTable()) == Load::Loaded; }

RecordBrowser::Open RecordBrowser::openTable(const QString &table)
{
    if (table.isEmpty() || !settleChanges())
        return Open::Stayed;
    auto &session = m_module.session();
    session.CurrentTable = table;
    emit statusMessage(QStringLiteral("正在打开表文件... ") + table + QStringLiteral(" ... 请稍候..."));
    m_baseQuery = PageQuery::base(table);
    deletedIds.clear();
    session.QueryMode = false;
    m_currentPage = 1;
    // Page 1, no anchors and no count: nothing known about the previous table carries over.
    forgetPages();
    bool opened = true;
    try {
        openPage(table);
        m_fieldNames.clear();
        for (const auto &field : m_module.khzl->fields())
            m_fieldNames << field.name;
        emit statusMessage(QStringLiteral("打开表文件... ") + table + QStringLiteral(" 完成!"));
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("数据打开失败!"));
        emit statusMessage(QStringLiteral("打开表文件... ") + table + QStringLiteral(" 失败!"));
        opened = false;
    }
    // Even after a failed open the named table is counted, so the page boxes reflect it.
    if (!opened) {
        countTableRows();
        return Open::Failed;
    }
    countAfterFirstPage();
    emit tableOpened(table, m_fieldNames);
    return Open::Opened;
}

bool RecordBrowser::openFirstPage() { return openTable(m_module.session().CurrentTable) == Open::Opened; }

void RecordBrowser::forgetPages()
{
    m_anchors.clear();
    m_counted = false;
}

void RecordBrowser::resetPaging(qint64 total)
{
    m_countPending = false;
    // Anchors survive only when an earlier count of this table equals the new one; otherwise only
    // page 1 stays known.
    if (total != m_module.session().RecordTotal || !m_counted)
        m_anchors.keepOnly(1);
    m_counted = true;
    m_module.session().RecordTotal = total;
    m_pageCount = Paging::pageCount(total, m_module.session().PageSize);
    m_currentPage = 1;
    emit pagesChanged(m_currentPage, m_pageCount);
    showPosition();
}

void RecordBrowser::countAfterFirstPage()
{
    const ClientDataset &khzl = *m_module.khzl;
    // A table shorter than a page, held whole by the first packet, is counted by it.
    if (!khzl.canFetchMore() && khzl.recordCount() < m_module.session().PageSize) {
        resetPaging(khzl.recordCount());
        return;
    }
    // The count of a large table takes a while; the clerk sees its first page meanwhile.
    m_countPending = true;
    // Until the count comes, the rows fetched stand in as RecordTotal and the page count is 1.
    m_module.session().RecordTotal = khzl.recordCount();
    m_pageCount = 1;
    emit pagesChanged(m_currentPage, m_pageCount);
    // Runs the count from the event loop after this call returns; a move made before then runs it
    // itself through countPendingRows.
    QTimer::singleShot(0, this, &RecordBrowser::countPendingRows);
}

void RecordBrowser::countPendingRows()
{
    // m_countPending makes this run only once, because resetPaging clears it.
    if (m_countPending)
        countTableRows();
}

void RecordBrowser::countTableRows()
{
    qint64 total = 0;
    try {
        total = m_module.queryNumber(PageQuery::count(m_module.session().CurrentTable));
    } catch (const std::exception &) {
        // A failed count pages the table as empty.
        total = 0;
    }
    resetPaging(total);
}

void RecordBrowser::setRecordTotal(qint64 total)
{
    m_countPending = false;
    // Rows added or deleted move every page after the first one they touched.
    if (total != m_module.session().RecordTotal)
        m_anchors.keepOnly(m_shownPage);
    m_module.session().RecordTotal = total;
    m_pageCount = Paging::pageCount(total, m_module.session().PageSize);
    emit pagesChanged(m_currentPage, m_pageCount);
    showPosition();
}

bool RecordBrowser::changePage(qint64 page)
{
    // The page range depends on the real count, so a pending count runs first.
    countPendingRows();
    // Example: page 0 or 9 with 5 pages clamps to 1 or 5; with no pages it clamps to 1.
    page = std::clamp<qint64>(page, 1, std::max<qint64>(m_pageCount, 1));
    if (page == m_currentPage)
        return true;
    const qint64 previous = m_currentPage;
    m_currentPage = page;
    const Load load = loadPage(pagedTable());
    // Only a refused move restores the old number; a failed load keeps the new page number.
    if (load == Load::Stayed)
        m_currentPage = previous;
    emit pagesChanged(m_currentPage, m_pageCount);
    showPosition();
    return load == Load::Loaded;
}

bool RecordBrowser::setCurrentPage(qint64 page) { return changePage(page); }

bool RecordBrowser::firstPage()
{
    if (!changePage(1) || !m_module.khzl->isOpen())
        return false;
    try {
        // Also puts the cursor on row 1 when already on page 1, where changePage returns true
        // without reloading.
        return m_module.khzl->first();
    } catch (const std::exception &) {
        return false;
    }
}

// On page 1 nothing happens and the result is false.
bool RecordBrowser::priorPage() { return m_currentPage > 1 && changePage(m_currentPage - 1); }

bool RecordBrowser::nextPage()
{
    countPendingRows();
    return m_currentPage < m_pageCount && changePage(m_currentPage + 1);
}

bool RecordBrowser::lastPage()
{
    countPendingRows();
    if (!changePage(m_pageCount) || !m_module.khzl->isOpen())
        return false;
    try {
        // Lands on the last row of the last page.
        return m_module.khzl->last();
    } catch (const std::exception &) {
        return false;
    }
}

bool RecordBrowser::refresh()
{
    auto &session = m_module.session();
    if (session.WindowNo != 1)
        return false;
    if (!m_module.zh->isOpen()) {
        try {
            m_module.zh->open();
        } catch (const std::exception &) {
            // The rights stay as they were; the page reload below reports a lost connection.
        }
    }
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen() || !settleChanges())
        return false;
    try {
        const Quiet quiet(*this);
        // Close and open rerun the same page SQL, so the page number and the anchors stay.
        khzl.close();
        khzl.open();
    } catch (const std::exception &error) {
        m_module.showMessage(errorText(error));
        return false;
    }
    showPosition();
    return true;
}

void RecordBrowser::startNewResult()
{
    auto &session = m_module.session();
    session.QueryMode = true;
    try {
        m_module.runStatement(PageQuery::drop(m_module.resultTable()));
    } catch (const std::exception &) {
        // There is no result table before the first search.
    }
    forgetPages();
    deletedIds.clear();
    m_module.changedResultIds.clear();
    m_module.deletedResultIds.clear();
}

void RecordBrowser::countResultRows()
{
    auto &session = m_module.session();
    const QString result = m_module.resultTable();
    auto number = [this](const QStringList &sql) {
        try {
            return m_module.queryNumber(sql);
        } catch (const std::exception &) {
            return qint64(0);
        }
    };
    // A failing query counts as 0, so a missing result table pages as empty, with TempMaxID 0.
    const qint64 total = number(PageQuery::count(result));
    session.TempMaxID = number(PageQuery::maxId(result));
    resetPaging(total);
}

void RecordBrowser::showAllData()
{
    // The first step runs at once; the timer starts only when rows remain.
    if (fetchAllStep())
        m_fetchTimer.start();
}

bool RecordBrowser::fetchAllStep()
{
    countPendingRows();
    ClientDataset &khzl = *m_module.khzl;
    const QString done = QStringLiteral("完成下载所有数据!");
    // Fetching ends when the dataset is closed or already holds at least RecordTotal rows.
    if (!khzl.isOpen() || khzl.recordCount() >= m_module.session().RecordTotal) {
        m_fetchTimer.stop();
        emit statusMessage(done);
        return false;
    }
    // Stopped while fetching and restarted afterwards, so the 500 ms are counted from the end of
    // each step.
    m_fetchTimer.stop();
    try {
        // The rest of this page only: reaching its end must not turn the page.
        const Quiet quiet(*this);
        // Moves up to 1000 rows ahead per tick.
        khzl.moveBy(1000);
    } catch (const std::exception &error) {
        emit statusMessage(errorText(error));
        return false;
    }
    emit statusMessage(QStringLiteral("正在下载所有数据...%1 条 记录!").arg(khzl.recordCount()));
    showPosition();
    if (khzl.eof()) {
        emit statusMessage(done);
        return false;
    }
    m_fetchTimer.start();
    return true;
}

QString RecordBrowser::refusedMessage(int refused)
{
    return QStringLiteral("保存数据失败！\r有 %1 条记录已被他人修改或删除，未能保存。").arg(refused);
}

void RecordBrowser::pendDeletedIds()
{
    // Appends, so IDs from several applies queue up until they are carried over.
    deletedIds << m_module.deletedResultIds;
    m_module.deletedResultIds.clear();
}

void RecordBrowser::pageSaved()
{
    auto &session = m_module.session();
    pendDeletedIds();
    if (!session.QueryMode)
        session.DataChanged = false;
    // Counts the paged table, which is the result table in QueryMode.
    setRecordTotal(m_module.queryNumber(PageQuery::count(pagedTable())));
}

void RecordBrowser::onScrolled()
{
    ClientDataset &khzl = *m_module.khzl;
    // Only a page this browser opened is part of the paging; other commands may reopen
    // the dataset on queries of their own.
    if (m_quiet == 0 && khzl.isOpen() && khzl.commandText() == m_pageSql) {
        switch (Paging::borderStep(khzl.bof(), khzl.eof(), khzl.recordNumber(), m_currentPage, m_pageCount)) {
        case Paging::BorderStep::PriorPageLastRow:
            // After the prior page loads, PageSize - 1 steps forward (49 with 50-row pages) walk
            // from its first row to its last.
            if (changePage(m_currentPage - 1)) {
                const Quiet quiet(*this);
                try {
                    khzl.moveBy(m_module.session().PageSize - 1);
                } catch (const std::exception &) {
                    // The rows fetched so far stay; the position below shows where it stopped.
                }
            }
            break;
        case Paging::BorderStep::NextPageFirstRow:
            // The next page opens on its first row.
            changePage(m_currentPage + 1);
            break;
        case Paging::BorderStep::Stay:
            break;
        }
    }
    // Every scroll updates the position, whether or not the page changed.
    showPosition();
}

} // namespace jianjie::records
