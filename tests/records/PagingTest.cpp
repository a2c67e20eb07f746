/*
 * Table-driven tests of the page arithmetic for pages of 3000 rows. Paging gives the page count,
 * the row-of-total text and the step taken at a page border. PageAnchors is fed the first ID of
 * pages already shown and picks where a requested page's rows are found. Every case is pure
 * calculation, with no server.
 */
#include "PageAnchors.h"
#include "Paging.h"
#include "TestMain.h"

using namespace jianjie::records;

// Declared so the enum and the struct can be QTest data columns.
Q_DECLARE_METATYPE(Paging::BorderStep)
Q_DECLARE_METATYPE(PageSeek)

using Anchors = QList<QPair<qint64, qint64>>;  // page, its first ID

class PagingTest : public QObject {
    Q_OBJECT

private slots:
    void pageCount_data();
    void pageCount();
    void positionText_data();
    void positionText();
    void borderStep_data();
    void borderStep();
    void seekTo_data();
    void seekTo();
};

void PagingTest::pageCount_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("pages");
    // The page count is the total divided by 3000 and rounded up: 3001 gives 2, 1000000 gives 334,
    // and 0 gives no page at all.
    QTest::newRow("emptyTableHasNoPage") << qint64(0) << qint64(0);
    QTest::newRow("oneRow") << qint64(1) << qint64(1);
    QTest::newRow("pageOfExactly3000Rows") << qint64(3000) << qint64(1);
    QTest::newRow("oneRowOverAPage") << qint64(3001) << qint64(2);
    QTest::newRow("twoFullPages") << qint64(6000) << qint64(2);
    QTest::newRow("millionRows") << qint64(1000000) << qint64(334);
}

void PagingTest::pageCount()
{
    QFETCH(qint64, total);
    QFETCH(qint64, pages);
    QCOMPARE(Paging::pageCount(total, 3000), pages);
}

void PagingTest::positionText_data()
{
    QTest::addColumn<int>("recordNumber");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    // The row number is (page − 1) × 3000 + recordNumber, and an empty table shows 0/0 even on
    // page 1.
    QTest::newRow("emptyTable") << 0 << qint64(1) << qint64(0) << QStringLiteral("0/0");
    QTest::newRow("firstRow") << 1 << qint64(1) << qint64(3001) << QStringLiteral("1/3001");
    QTest::newRow("lastRowOfPage1") << 3000 << qint64(1) << qint64(3001) << QStringLiteral("3000/3001");
    QTest::newRow("firstRowOfPage2CountsPage1") << 1 << qint64(2) << qint64(3001) << QStringLiteral("3001/3001");
    // 799999 × 3000 + 5 = 2399997005, which is beyond a 32-bit int, so the sum has to be done in
    // 64 bits.
    QTest::newRow("pageBeyondIntRange") << 5 << qint64(800000) << qint64(2400000000) << QStringLiteral("2399997005/2400000000");
}

void PagingTest::positionText()
{
    QFETCH(int, recordNumber);
    QFETCH(qint64, page);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(Paging::positionText(recordNumber, page, 3000, total), text);
}

void PagingTest::borderStep_data()
{
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<int>("recordNumber");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("pageLimit");
    QTest::addColumn<Paging::BorderStep>("step");
    using Step = Paging::BorderStep;
    // bof on page 2 goes to the last row of page 1, and eof below the page limit goes to the first
    // row of the next page. On page 1, on the last page or with no rows, the browser stays.
    QTest::newRow("upFromFirstRowOfPage2") << true << false << 1 << qint64(2) << qint64(3) << Step::PriorPageLastRow;
    QTest::newRow("upFromFirstRowOfPage1Stays") << true << false << 1 << qint64(1) << qint64(3) << Step::Stay;
    QTest::newRow("downFromLastRowOfPage1") << false << true << 3000 << qint64(1) << qint64(2) << Step::NextPageFirstRow;
    QTest::newRow("downFromLastRowOfLastPageStays") << false << true << 1 << qint64(2) << qint64(2) << Step::Stay;
    QTest::newRow("emptyTableStays") << true << true << 0 << qint64(1) << qint64(0) << Step::Stay;
    QTest::newRow("middleRowStays") << false << false << 17 << qint64(2) << qint64(3) << Step::Stay;
    // With a single row on a later page, both bof and eof are set, and going back wins.
    QTest::newRow("singleRowPageOfLaterPageGoesBack") << true << true << 1 << qint64(2) << qint64(2) << Step::PriorPageLastRow;
}

void PagingTest::borderStep()
{
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    QFETCH(int, recordNumber);
    QFETCH(qint64, page);
    QFETCH(qint64, pageLimit);
    QFETCH(Paging::BorderStep, step);
    QCOMPARE(Paging::borderStep(bof, eof, recordNumber, page, pageLimit), step);
}


void PagingTest::seekTo_data()
{
    QTest::addColumn<Anchors>("anchors");
    QTest::addColumn<qint64>("total");  // -1: not counted yet
    QTest::addColumn<qint64>("page");
    QTest::addColumn<PageSeek>("expected");
    using From = PageSeek::From;

    // With nothing known, a page is reached by skipping (page − 1) × 3000 rows from the start, so
    // page 167 skips 498000.
    QTest::newRow("firstPageOfATableJustOpened") << Anchors{} << qint64(-1) << qint64(1) << PageSeek{From::Start, 0, 0};
    QTest::newRow("farPageWithNothingKnownCountsFromTheStart")
        << Anchors{} << qint64(-1) << qint64(167) << PageSeek{From::Start, 498000, 0};
    QTest::newRow("pageShownBeforeStartsAtItsFirstId")
        << Anchors{{1, 1}, {5, 12001}} << qint64(1000000) << qint64(5) << PageSeek{From::Anchor, 0, 12001};
    // Starting from page 167's first ID 498001, page 168 lies 3000 rows after it and page 166 lies
    // 3000 rows before it.
    QTest::newRow("nextPageSkipsOnePageFromTheShownOne")
        << Anchors{{1, 1}, {167, 498001}} << qint64(1000000) << qint64(168) << PageSeek{From::Anchor, 3000, 498001};
    QTest::newRow("priorPageCountsBackFromTheShownOne")
        << Anchors{{1, 1}, {167, 498001}} << qint64(1000000) << qint64(166)
        << PageSeek{From::BeforeAnchor, 3000, 498001};
    // From the end the walk is total − (page − 1) × 3000 rows. Page 334 gives 1000000 − 999000 =
    // 1000, and page 200 gives 403000, which is fewer than the 597000 from the start.
    QTest::newRow("lastPageCountsBackFromTheEnd")
        << Anchors{{1, 1}} << qint64(1000000) << qint64(334) << PageSeek{From::End, 1000, 0};
    QTest::newRow("pagePastTheMiddleCountsBackFromTheEnd")
        << Anchors{{1, 1}} << qint64(1000000) << qint64(200) << PageSeek{From::End, 403000, 0};
    // Page 300 is 30000 rows past page 290's anchor but 103000 rows from the end, so the anchor is
    // used.
    QTest::newRow("nearerPageBeatsTheEnd")
        << Anchors{{1, 1}, {290, 867001}} << qint64(1000000) << qint64(300) << PageSeek{From::Anchor, 30000, 867001};
    // With no count the end cannot be used. Page 334 is 999000 rows from the start, the same
    // distance as from page 1's anchor, and Start is expected.
    QTest::newRow("withoutTheCountTheEndIsUnknown")
        << Anchors{{1, 1}} << qint64(-1) << qint64(334) << PageSeek{From::Start, 999000, 0};
    // 5000 rows make two pages. Page 3 lies past the end, so it is counted from the start as 6000
    // rows.
    QTest::newRow("pagePastTheCountIsCountedFromTheStart")
        << Anchors{} << qint64(5000) << qint64(3) << PageSeek{From::Start, 6000, 0};
}

void PagingTest::seekTo()
{
    QFETCH(Anchors, anchors);
    QFETCH(qint64, total);
    QFETCH(qint64, page);
    QFETCH(PageSeek, expected);
    PageAnchors known;
    for (const auto &[anchorPage, firstId] : anchors)
        known.remember(anchorPage, firstId);
    // Each member is compared on its own, so a failure names the member that differs.
    const PageSeek seek = known.seekTo(page, 3000, total);
    QCOMPARE(int(seek.from), int(expected.from));
    QCOMPARE(seek.rows, expected.rows);
    QCOMPARE(seek.anchorId, expected.anchorId);
}

JIANJIE_TEST_MAIN_CORE(PagingTest)
#include "PagingTest.moc"
