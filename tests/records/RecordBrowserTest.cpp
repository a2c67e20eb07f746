/*
 * Tests of RecordBrowser and RecordSaver, driven through a Desk on a test server started for each
 * test. A ScriptedPrompter is installed as the Prompter, so each question gets a queued answer and
 * each message is recorded. Tables are built with makeRecordTable and changed through
 * runAsOtherDesk. The tests then check paging, the background count, save questions before a page
 * or table is left, opening and failed opens, fetching a whole page, query results with pending
 * deletes, the position counter and the server's table list, all against what the server holds.
 */
#include "Desk.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "TableCatalogue.h"
#include "TestMain.h"

#include <QSignalSpy>

using namespace jianjie;
using namespace Qt::StringLiterals;
using data::ClientDataset;
using test::Desk;

class RecordBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesAreCutByCountingIds_data();
    void pagesAreCutByCountingIds();
    void everyRouteToAPageShowsTheCountedRows_data();
    void everyRouteToAPageShowsTheCountedRows();
    void scrollingCrossesPageBorders();
    void largeTableShowsItsFirstPageBeforeItsCount();
    void movesBeforeTheCountCameWaitForIt_data();
    void movesBeforeTheCountCameWaitForIt();
    void smallTableIsCountedByItsFirstPacket();
    void unsavedEditsAskBeforeTheyGo_data();
    void unsavedEditsAskBeforeTheyGo();
    void openingATableStartsAtPage1();
    void failedOpenIsReported();
    void showAllDataStopsAtThePageEnd();
    void queryResultKeepsPendingDeletesAcrossPages();
    void positionCountsRowsNotSavedYet();
    void tableListFromServer();

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
};

namespace {

const QString demoTable = QStringLiteral("客户基本数据");
const QString pagedTable = QStringLiteral("分页表");

// Calls fetchAll first, because an opened dataset may hold only its first packet of rows (500 for
// a table of 3001), so that recordCount covers the whole page.
QList<qint64> idsOf(ClientDataset &dataset)
{
    dataset.fetchAll();
    QList<qint64> ids;
    const int column = dataset.fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < dataset.recordCount(); ++row)
        ids << dataset.value(row, column).toLongLong();
    return ids;
}

} // namespace

// Checks the row-of-total text as rows are added, cancelled, deleted and saved. It also checks the
// counterChanged arguments, which are the text and the number of unsaved changes.
void RecordBrowserTest::positionCountsRowsNotSavedYet()
{
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    ClientDataset &khzl = *desk.module.khzl;
    QSignalSpy counter(&desk.browser, &records::RecordBrowser::counterChanged);
    // moveTo counts from 0, so row 23 is the 24th of the demo table's 300.
    QVERIFY(khzl.moveTo(23));
    QCOMPARE(desk.browser.positionText(), QStringLiteral("24/300"));

    // A new row is the 301st of 301, and waits for 保存.
    QVERIFY(khzl.append());
    // The pending row counts in both the row number and the total, and counterText adds the number
    // of unsaved changes.
    QCOMPARE(desk.browser.positionText(), QStringLiteral("301/301"));
    QCOMPARE(desk.browser.counterText(), QStringLiteral("301/301 未保存 1"));
    // Given up, it leaves the row it was added from as it was.
    khzl.cancel();
    QCOMPARE(desk.browser.positionText(), QStringLiteral("24/300"));
    QCOMPARE(counter.constLast().at(0).toString(), QStringLiteral("24/300"));
    QCOMPARE(counter.constLast().at(1).toInt(), 0);

    // A deleted row is gone from the count while the server still holds it.
    m_prompter->answerConfirm(true);
    // Deleting asks one question, answered yes just above. The total drops to 299 at once, while
    // the server's count stays at 300 until the save.
    QVERIFY(khzl.deleteRecord());
    QCOMPARE(desk.browser.positionText(), QStringLiteral("24/299"));
    QCOMPARE(counter.constLast().at(0).toString(), QStringLiteral("24/299 未保存 1"));
    QCOMPARE(counter.constLast().at(1).toInt(), 1);
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")), 300);

    // Saving writes the one deletion. RecordTotal and the counter then agree with the server at
    // 299, and the unsaved note is gone.
    QCOMPARE(desk.saver.saveRecords(), records::RecordSaver::Save::Saved);
    QCOMPARE(desk.saver.savedRows(), 1);
    QCOMPARE(desk.module.session().RecordTotal, 299);
    QCOMPARE(counter.constLast().at(0).toString(), QStringLiteral("24/299"));
    QCOMPARE(m_prompter->questions(), QStringList{QStringLiteral("删除当前客户数据记录?")});
    QVERIFY(m_prompter->messages().isEmpty());
}

void RecordBrowserTest::init()
{
    m_server = std::make_unique<test::ServerFixture>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Installed before any Desk is made, so every prompt goes to the script.
    platform::Prompter::setInstance(m_prompter.get());
}

void RecordBrowserTest::cleanup()
{
    // Uninstalled before the prompter is destroyed, so Prompter is not left holding a destroyed
    // instance.
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_server.reset();
}

void RecordBrowserTest::pagesAreCutByCountingIds_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("pages");
    QTest::addColumn<int>("lastPageRows");

    QTest::newRow("emptyTable") << 0 << QString() << qint64(0) << qint64(0) << 0;
    QTest::newRow("pageOfExactly3000Rows") << 3000 << QString() << qint64(3000) << qint64(1) << 3000;
    QTest::newRow("oneRowOverAPage") << 3001 << QString() << qint64(3001) << qint64(2) << 1;
    // Deleting 300 + 3 rows leaves 5997. Page 1 then holds IDs 1–1000 and 1301–3300, exactly 3000
    // rows, and page 2 starts at 3303 with 2997 rows. So pages follow row counts, not ID ranges.
    QTest::newRow("idsWithGaps") << 6300 << QStringLiteral("where (ID>1000 and ID<=1300) or ID=3301 or ID=3302 or ID=6300")
                                 << qint64(5997) << qint64(2) << 2997;
}

void RecordBrowserTest::pagesAreCutByCountingIds()
{
    QFETCH(int, rows);
    QFETCH(QString, deleted);
    QFETCH(qint64, total);
    QFETCH(qint64, pages);
    QFETCH(int, lastPageRows);

    test::makeRecordTable(m_server->host(), pagedTable, rows);
    // delete and its condition are sent as two lines of one statement.
    if (!deleted.isEmpty())
        test::runAsOtherDesk(m_server->host(), {QStringLiteral("delete from ") + pagedTable, deleted});
    Desk desk(m_server->host());
    QSignalSpy pagesChanged(&desk.browser, &records::RecordBrowser::pagesChanged);
    QVERIFY(desk.open(pagedTable));
    QCOMPARE(desk.module.session().RecordTotal, total);
    QCOMPARE(desk.browser.pageCount(), pages);
    // pagesChanged carries the current page and the page count.
    QCOMPARE(pagesChanged.constLast(), (QVariantList{qint64(1), pages}));
    QCOMPARE(desk.browser.positionText(), QStringLiteral("%1/%2").arg(total > 0 ? 1 : 0).arg(total));

    desk.module.openQuery(*desk.module.s2, {QStringLiteral("select ID from ") + pagedTable, QStringLiteral("order by ID")});
    const QList<qint64> allIds = idsOf(*desk.module.s2);
    QCOMPARE(qint64(allIds.size()), total);

    ClientDataset &khzl = *desk.module.khzl;
    QList<qint64> shown;
    // An empty table still visits page 1, which must show no rows.
    for (qint64 page = 1; page <= std::max<qint64>(pages, 1); ++page) {
        QVERIFY(desk.browser.setCurrentPage(page));
        QCOMPARE(desk.browser.currentPage(), page);
        const QList<qint64> ids = idsOf(khzl);
        // Each page holds the next 3000 IDs in ID order, so together the pages show every ID
        // exactly once.
        QCOMPARE(ids, allIds.mid((page - 1) * 3000, 3000));
        if (page == pages)
            QCOMPARE(ids.size(), lastPageRows);
        shown << ids;
    }
    QCOMPARE(shown, allIds);
    // There is no page after the last one, and trying to move there fails without any prompt.
    QVERIFY(!desk.browser.nextPage());
    QVERIFY(m_prompter->calls().isEmpty());
}

void RecordBrowserTest::everyRouteToAPageShowsTheCountedRows_data()
{
    // Steps: a page number to type in the page box, next, prior, first, last, or
    // deleteFirstRow (the current page's first row, saved when the page is left).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("jumpsBackAndForth") << QStringList{u"3"_s, u"1"_s, u"4"_s, u"2"_s};
    QTest::newRow("stepsDownFromTheLastPage") << QStringList{u"last"_s, u"prior"_s, u"prior"_s, u"prior"_s};
    QTest::newRow("stepsUpThenJumps") << QStringList{u"next"_s, u"next"_s, u"1"_s, u"4"_s, u"prior"_s};
    QTest::newRow("deletionMovesTheLaterPages")
        << QStringList{u"2"_s, u"deleteFirstRow"_s, u"next"_s, u"prior"_s, u"last"_s, u"first"_s, u"3"_s};
    QTest::newRow("deletionMovesPagesSeenBeforeIt")
        << QStringList{u"3"_s, u"4"_s, u"2"_s, u"deleteFirstRow"_s, u"next"_s, u"4"_s};
    QTest::newRow("deletionSeenFromTheEnd") << QStringList{u"3"_s, u"deleteFirstRow"_s, u"4"_s, u"2"_s, u"3"_s};
}

void RecordBrowserTest::everyRouteToAPageShowsTheCountedRows()
{
    QFETCH(QStringList, steps);
    // 9100 rows with gaps in their IDs: pages of 3000, 3000, 3000 and 100 rows.
    test::makeRecordTable(m_server->host(), pagedTable, 9500);
    // Deleting 300 + 100 rows leaves 9100, so the pages start at IDs 1, 3301, 6401 and 9401.
    test::runAsOtherDesk(m_server->host(), {QStringLiteral("delete from ") + pagedTable,
                                            QStringLiteral("where (ID>100 and ID<=400) or (ID>4000 and ID<=4100)")});
    Desk desk(m_server->host());
    QVERIFY(desk.open(pagedTable));
    QCOMPARE(desk.browser.pageCount(), qint64(4));
    desk.module.openQuery(*desk.module.s2, {QStringLiteral("select ID from ") + pagedTable, QStringLiteral("order by ID")});
    QList<qint64> allIds = idsOf(*desk.module.s2);
    QCOMPARE(allIds.size(), 9100);

    ClientDataset &khzl = *desk.module.khzl;
    for (const QString &step : steps) {
        if (step == u"deleteFirstRow") {
            // A page opens on its first row; moving there would cross into the page before.
            QCOMPARE(khzl.recordNumber(), 1);
            // The expected list loses the deleted ID, so every later page's slice shifts by one
            // row.
            allIds.removeOne(khzl.fieldValue(QStringLiteral("ID")).toLongLong());
            m_prompter->answerConfirm(true);  // delete the record
            QVERIFY(khzl.deleteRecord());
            m_prompter->answerConfirm(true);  // save it before the page goes
            continue;
        }
        bool moved = false;
        if (step == u"next")
            moved = desk.browser.nextPage();
        else if (step == u"prior")
            moved = desk.browser.priorPage();
        else if (step == u"first")
            moved = desk.browser.firstPage();
        else if (step == u"last")
            moved = desk.browser.lastPage();
        else
            moved = desk.browser.setCurrentPage(step.toLongLong());
        QVERIFY2(moved, qPrintable(step));
        const qint64 page = desk.browser.currentPage();
        // Whatever the route, page n shows the (n − 1) × 3000 slice of the IDs still present. So a
        // deletion also moves pages whose first IDs were remembered before it.
        QCOMPARE(idsOf(khzl), allIds.mid((page - 1) * 3000, 3000));
    }
    // RecordTotal follows each saved deletion.
    QCOMPARE(desk.module.session().RecordTotal, qint64(allIds.size()));
    QVERIFY(m_prompter->messages().isEmpty());
}

void RecordBrowserTest::largeTableShowsItsFirstPageBeforeItsCount()
{
    test::makeRecordTable(m_server->host(), pagedTable, 6001);
    Desk desk(m_server->host());
    QSignalSpy pages(&desk.browser, &records::RecordBrowser::pagesChanged);
    // Calling openTable alone, without Desk::open, leaves the count for the event loop to finish.
    QCOMPARE(desk.browser.openTable(pagedTable), records::RecordBrowser::Open::Opened);
    QVERIFY(desk.browser.countPending());
    QCOMPARE(idsOf(*desk.module.khzl).constFirst(), qint64(1));
    // Until the count is known, the total shows as … and the page count as 1.
    QCOMPARE(desk.browser.positionText(), u"1/…"_s);
    QCOMPARE(pages.constLast(), (QVariantList{qint64(1), qint64(1)}));

    // QTRY_VERIFY runs the event loop until the count arrives.
    QTRY_VERIFY(!desk.browser.countPending());
    QCOMPARE(pages.constLast(), (QVariantList{qint64(1), qint64(3)}));
    QCOMPARE(desk.module.session().RecordTotal, qint64(6001));
    // 6001 rows make 3 pages.
    QCOMPARE(desk.browser.positionText(), u"1/6001"_s);
}

void RecordBrowserTest::movesBeforeTheCountCameWaitForIt_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("firstId");
    QTest::newRow("nextPage") << u"next"_s << qint64(2) << qint64(3001);
    QTest::newRow("lastPage") << u"last"_s << qint64(3) << qint64(6001);
    QTest::newRow("typedPage") << u"3"_s << qint64(3) << qint64(6001);
}

void RecordBrowserTest::movesBeforeTheCountCameWaitForIt()
{
    QFETCH(QString, move);
    QFETCH(qint64, page);
    QFETCH(qint64, firstId);
    test::makeRecordTable(m_server->host(), pagedTable, 6001);
    Desk desk(m_server->host());
    QCOMPARE(desk.browser.openTable(pagedTable), records::RecordBrowser::Open::Opened);
    QVERIFY(desk.browser.countPending());
    // A move made while the count is pending completes the count first, so afterwards nothing is
    // pending and there are 3 pages.
    if (move == u"next")
        QVERIFY(desk.browser.nextPage());
    else if (move == u"last")
        QVERIFY(desk.browser.lastPage());
    else
        QVERIFY(desk.browser.setCurrentPage(move.toLongLong()));
    QVERIFY(!desk.browser.countPending());
    QCOMPARE(desk.browser.currentPage(), page);
    QCOMPARE(desk.browser.pageCount(), qint64(3));
    // Page 2 starts at ID 3001 and page 3 at 6001, because this table has no gaps.
    QCOMPARE(idsOf(*desk.module.khzl).constFirst(), firstId);
}

void RecordBrowserTest::smallTableIsCountedByItsFirstPacket()
{
    test::makeRecordTable(m_server->host(), pagedTable, 120);
    Desk desk(m_server->host());
    QCOMPARE(desk.browser.openTable(pagedTable), records::RecordBrowser::Open::Opened);
    // 120 rows fit in the first packet, so the total is known as soon as the table opens and no
    // count is left pending.
    QVERIFY(!desk.browser.countPending());
    QCOMPARE(desk.module.session().RecordTotal, qint64(120));
    QCOMPARE(desk.browser.pageCount(), qint64(1));
    QCOMPARE(desk.browser.positionText(), u"1/120"_s);
}

void RecordBrowserTest::scrollingCrossesPageBorders()
{
    test::makeRecordTable(m_server->host(), pagedTable, 3001);
    Desk desk(m_server->host());
    QSignalSpy position(&desk.browser, &records::RecordBrowser::positionChanged);
    QVERIFY(desk.open(pagedTable));
    ClientDataset &khzl = *desk.module.khzl;

    // moveTo counts from 0, so 2999 is row 3000, the last row of page 1.
    QVERIFY(khzl.moveTo(2999));
    QCOMPARE(position.constLast().constFirst().toString(), QStringLiteral("3000/3001"));
    // Stepping past the end of page 1 loads page 2 and lands on its only row.
    QVERIFY(khzl.next());
    QCOMPARE(desk.browser.currentPage(), qint64(2));
    QCOMPARE(khzl.recordNumber(), 1);
    QCOMPARE(position.constLast().constFirst().toString(), QStringLiteral("3001/3001"));

    // The last row of the last page stays where it is.
    QVERIFY(khzl.next());
    QCOMPARE(desk.browser.currentPage(), qint64(2));

    // Stepping back from row 1 of page 2 loads page 1 at its last row.
    QVERIFY(khzl.prior());
    QCOMPARE(desk.browser.currentPage(), qint64(1));
    QCOMPARE(khzl.recordNumber(), 3000);
    QCOMPARE(position.constLast().constFirst().toString(), QStringLiteral("3000/3001"));

    QVERIFY(desk.browser.lastPage());
    QCOMPARE(desk.browser.currentPage(), qint64(2));
    QCOMPARE(desk.browser.positionText(), QStringLiteral("3001/3001"));
    QVERIFY(desk.browser.firstPage());
    QCOMPARE(desk.browser.currentPage(), qint64(1));
    QCOMPARE(desk.browser.positionText(), QStringLiteral("1/3001"));
    // There is no page before page 1, and no move in this test asks any question.
    QVERIFY(!desk.browser.priorPage());
    QVERIFY(m_prompter->calls().isEmpty());
}

void RecordBrowserTest::unsavedEditsAskBeforeTheyGo_data()
{
    // The columns are: the action, the answer to the save question, whether another desk changes
    // row 1 after the local edit, whether the action went ahead, the messages shown, and the 备注 of
    // row 1 on the server.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("otherDeskChangedTheRow");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("onServer");

    // This is the text shown when the server refuses a save because another desk changed the row
    // first.
    const QString refused = QStringLiteral("保存数据失败！\r有 1 条记录已被他人修改或删除，未能保存。");
    const QString demo = QStringLiteral("演示");
    // Answering no drops the local edit, so the server keeps 演示.
    QTest::newRow("nextPageAnsweredNoDropsTheEdit") << QStringLiteral("nextPage") << false << false << true << QStringList() << demo;
    QTest::newRow("nextPageAnsweredYesSavesFirst") << QStringLiteral("nextPage") << true << false << true << QStringList()
                                                   << QStringLiteral("本机");
    // A refused save keeps the browser where it was, with the edit still pending.
    QTest::newRow("refusedSaveKeepsPageAndEdit") << QStringLiteral("nextPage") << true << true << false << QStringList{refused}
                                                 << QStringLiteral("别处");
    QTest::newRow("refusedSaveKeepsTheOpenTable") << QStringLiteral("openTable") << true << true << false << QStringList{refused}
                                                  << QStringLiteral("别处");
    QTest::newRow("otherTableAnsweredYesSavesFirst") << QStringLiteral("openTable") << true << false << true << QStringList()
                                                     << QStringLiteral("本机");
    QTest::newRow("refreshAnsweredNoDropsTheEdit") << QStringLiteral("refresh") << false << false << true << QStringList() << demo;
    QTest::newRow("refreshRefusedKeepsTheEdit") << QStringLiteral("refresh") << true << true << false << QStringList{refused}
                                                << QStringLiteral("别处");
}

void RecordBrowserTest::unsavedEditsAskBeforeTheyGo()
{
    QFETCH(QString, action);
    QFETCH(bool, answer);
    QFETCH(bool, otherDeskChangedTheRow);
    QFETCH(bool, left);
    QFETCH(QStringList, messages);
    QFETCH(QString, onServer);

    // 3001 rows give two pages, so nextPage has somewhere to go.
    test::makeRecordTable(m_server->host(), pagedTable, 3001);
    // Row 1 starts as 演示 on the server.
    test::runAsOtherDesk(m_server->host(), {QStringLiteral("update 分页表 set 备注='演示' where ID=1")});
    Desk desk(m_server->host());
    QVERIFY(desk.open(pagedTable));
    ClientDataset &khzl = *desk.module.khzl;
    QVERIFY(khzl.edit());
    khzl.setFieldValue(QStringLiteral("备注"), QStringLiteral("本机"));
    // post keeps the edit in the dataset as a pending change, and it reaches the server only when
    // saved.
    QVERIFY(khzl.post());
    // Changing the row without going through this desk makes the coming save fail.
    if (otherDeskChangedTheRow)
        test::runAsOtherDesk(m_server->host(), {QStringLiteral("update 分页表 set 备注='别处' where ID=1")});
    m_prompter->answerConfirm(answer);

    bool moved = false;
    if (action == u"nextPage") {
        moved = desk.browser.nextPage();
        QCOMPARE(desk.browser.currentPage(), qint64(moved ? 2 : 1));
    } else if (action == u"openTable") {
        moved = desk.browser.openTable(demoTable) == records::RecordBrowser::Open::Opened;
        QCOMPARE(desk.module.session().CurrentTable, moved ? demoTable : pagedTable);
        // A refused open keeps 分页表 with its two pages, while the demo table has one page.
        QCOMPARE(desk.browser.pageCount(), qint64(moved ? 1 : 2));
    } else {
        moved = desk.browser.refresh();
    }
    QCOMPARE(moved, left);
    // Every action asks the same question exactly once, whatever the outcome.
    QCOMPARE(m_prompter->questions(), QStringList{QStringLiteral("名录数据已经修改，是否保存再继续?")});
    QCOMPARE(m_prompter->messages(), messages);
    QCOMPARE(desk.valueOf(pagedTable, 1, QStringLiteral("备注")).toString(), onServer);
    // A refused action keeps the edit as the one pending change, while a completed action leaves
    // none.
    if (!moved) {
        QCOMPARE(khzl.changeCount(), 1);
        QCOMPARE(khzl.value(0, khzl.fieldIndex(QStringLiteral("备注"))).toString(), QStringLiteral("本机"));
    } else {
        QCOMPARE(khzl.changeCount(), 0);
    }
}

void RecordBrowserTest::openingATableStartsAtPage1()
{
    test::makeRecordTable(m_server->host(), pagedTable, 3001);
    Desk desk(m_server->host());
    QVERIFY(desk.open(pagedTable));
    QVERIFY(desk.browser.nextPage());
    // Page 2, a pending deleted ID and query mode are set up so the next open has something to
    // reset.
    desk.browser.deletedIds << QStringLiteral("7");
    desk.module.session().QueryMode = true;

    QSignalSpy opened(&desk.browser, &records::RecordBrowser::tableOpened);
    QSignalSpy status(&desk.browser, &records::RecordBrowser::statusMessage);
    // Opening another table clears all three and starts at page 1 with that table's plain base
    // query.
    QVERIFY(desk.open(demoTable));
    QCOMPARE(desk.browser.currentPage(), qint64(1));
    QCOMPARE(desk.browser.pageCount(), qint64(1));
    QCOMPARE(desk.module.khzl->recordCount(), 300);
    QVERIFY(!desk.module.session().QueryMode);
    QVERIFY(desk.browser.deletedIds.isEmpty());
    QCOMPARE(desk.browser.baseQuery(), QStringList{QStringLiteral("select * from 客户基本数据")});
    // tableOpened is sent once, with the table name and its field names, ID first.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.constFirst().at(0).toString(), demoTable);
    const QStringList fields = opened.constFirst().at(1).toStringList();
    QCOMPARE(fields, desk.browser.fieldNames());
    QCOMPARE(fields.constFirst(), QStringLiteral("ID"));
    QVERIFY(fields.contains(QStringLiteral("联系人")));
    // Exactly two status messages appear: one as the open starts and one when it is done.
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.at(0).constFirst().toString(), QStringLiteral("正在打开表文件... 客户基本数据 ... 请稍候..."));
    QCOMPARE(status.at(1).constFirst().toString(), QStringLiteral("打开表文件... 客户基本数据 完成!"));
}

void RecordBrowserTest::failedOpenIsReported()
{
    Desk desk(m_server->host());
    QSignalSpy status(&desk.browser, &records::RecordBrowser::statusMessage);
    QSignalSpy opened(&desk.browser, &records::RecordBrowser::tableOpened);
    // A table the server lacks fails with one message and a 失败 status. It sends no tableOpened and
    // leaves RecordTotal at 0.
    QCOMPARE(desk.browser.openTable(QStringLiteral("没有这个表")), records::RecordBrowser::Open::Failed);
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("数据打开失败!")});
    QCOMPARE(status.constLast().constFirst().toString(), QStringLiteral("打开表文件... 没有这个表 失败!"));
    QVERIFY(opened.isEmpty());
    QCOMPARE(desk.module.session().RecordTotal, 0);

    // Nothing to open while no table is current.
    QCOMPARE(desk.browser.openTable(QString()), records::RecordBrowser::Open::Stayed);
    // An open with no name gives Stayed and shows no second message.
    QCOMPARE(m_prompter->messages().size(), 1);
}

void RecordBrowserTest::showAllDataStopsAtThePageEnd()
{
    test::makeRecordTable(m_server->host(), pagedTable, 3001);
    Desk desk(m_server->host());
    QVERIFY(desk.open(pagedTable));
    ClientDataset &khzl = *desk.module.khzl;
    // Right after opening, only the first 500 rows of page 1 are in the dataset.
    QCOMPARE(khzl.recordCount(), 500);
    QSignalSpy status(&desk.browser, &records::RecordBrowser::statusMessage);

    // showAllData fetches in steps through the event loop. The wait ends at its closing status,
    // with up to a minute allowed.
    desk.browser.showAllData();
    QTRY_COMPARE_WITH_TIMEOUT(status.constLast().constFirst().toString(), QStringLiteral("完成下载所有数据!"), 60000);
    // Fetching stops at the page's 3000 rows, leaving row 3001 on page 2.
    QCOMPARE(khzl.recordCount(), 3000);
    QCOMPARE(desk.browser.currentPage(), qint64(1));
    // The first status names 1500 rows.
    QCOMPARE(status.constFirst().constFirst().toString(), QStringLiteral("正在下载所有数据...1500 条 记录!"));
    // Once the fetch is done, a further step finds nothing more to fetch.
    QVERIFY(!desk.browser.fetchAllStep());
}

void RecordBrowserTest::queryResultKeepsPendingDeletesAcrossPages()
{
    test::makeRecordTable(m_server->host(), pagedTable, 3002);
    Desk desk(m_server->host());
    QVERIFY(desk.open(pagedTable));
    // Searching ID>2 fills the result table #admin with 3000 rows on one page, and TempMaxID is
    // 3002.
    QVERIFY(desk.search(QStringLiteral("where ID>2")));
    const auto &session = desk.module.session();
    QVERIFY(session.QueryMode);
    QCOMPARE(session.RecordTotal, 3000);
    QCOMPARE(session.TempMaxID, 3002);
    QCOMPARE(desk.browser.pageCount(), qint64(1));
    QCOMPARE(desk.browser.pagedTable(), QStringLiteral("#admin"));

    // A second search replaces the result with all 3002 rows, which makes two pages.
    QVERIFY(desk.search(QStringLiteral("where ID>=1")));
    QCOMPARE(desk.browser.pageCount(), qint64(2));
    ClientDataset &khzl = *desk.module.khzl;
    // The fifth row, ID 5, is deleted, and its ID waits in the module's deletedResultIds.
    QVERIFY(khzl.moveTo(4));
    m_prompter->answerConfirm(true);
    QVERIFY(khzl.deleteRecord());
    QCOMPARE(desk.module.deletedResultIds, QStringList{QStringLiteral("5")});

    // Answering yes saves before the page changes. The ID then moves to the browser's deletedIds
    // and the module's list empties.
    m_prompter->answerConfirm(true);
    QVERIFY(desk.browser.nextPage());
    QCOMPARE(desk.browser.deletedIds, QStringList{QStringLiteral("5")});
    QVERIFY(desk.module.deletedResultIds.isEmpty());
    // Page 1 still holds 3000 rows after the deletion, so page 2 holds only ID 3002.
    QCOMPARE(idsOf(khzl), QList<qint64>{3002});
    QVERIFY(desk.browser.firstPage());
    QCOMPARE(desk.browser.deletedIds, QStringList{QStringLiteral("5")});
    // The deletion removed the row only from #admin, so 分页表 still has 3002 rows, and deletedIds
    // stays across page moves.
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from #admin")), 3001);
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 分页表")), 3002);
    QVERIFY(m_prompter->messages().isEmpty());
}

void RecordBrowserTest::tableListFromServer()
{
    test::makeRecordTable(m_server->host(), pagedTable, 1);
    Desk desk(m_server->host());
    // recordTables lists the record tables and makes the first one current. It leaves out 默认表结构,
    // the table makeRecordTable copies its columns from.
    const QStringList tables = records::TableCatalogue::recordTables(desk.module);
    QVERIFY(tables.contains(demoTable));
    QVERIFY(tables.contains(pagedTable));
    QVERIFY(!tables.contains(QStringLiteral("默认表结构")));
    QCOMPARE(desk.module.session().CurrentTable, tables.constFirst());
    QVERIFY(desk.open(demoTable));
    // Every name in systemFields is a field of the demo table.
    for (const QString &field : records::TableCatalogue::systemFields())
        QVERIFY2(desk.browser.fieldNames().contains(field), qPrintable(field));

    // With the connection closed, the list is empty, the current table is cleared and one message
    // is shown.
    desk.module.sk().close();
    QVERIFY(records::TableCatalogue::recordTables(desk.module).isEmpty());
    QVERIFY(desk.module.session().CurrentTable.isEmpty());
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("无表数据文件可操作！")});
}

JIANJIE_TEST_MAIN_CORE(RecordBrowserTest)
#include "RecordBrowserTest.moc"
