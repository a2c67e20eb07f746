/*
 * Tests LabelGrid, which takes a label size and a paper size in tenths of a millimetre plus a feed
 * direction. The data-driven tests check how many labels fit across and down and which error a bad
 * size gives. They also check where each cell starts in millimetres, how many sheets a record
 * total needs and how many labels go on a given sheet. A last group checks the paper setup asked
 * of the printer. Each test builds its own grid; nothing is shared between them.
 */
#include "LabelGrid.h"

#include "TestMain.h"

using namespace jianjie::templates;
using Feed = TemplateRecord::FeedDirection;
using jianjie::printing::PaperSetup;

// Registered so the feed direction, the error enum and the paper setup can serve as QFETCH
// columns.
Q_DECLARE_METATYPE(Feed)
Q_DECLARE_METATYPE(LabelGrid::Error)
Q_DECLARE_METATYPE(PaperSetup)

namespace {

// A4 in tenths of a millimetre, 210 × 297 mm.
const QSize a4{2100, 2970};

} // namespace

// The sheet grid: how many labels fit, where each cell lies and which records go on a sheet.
class TestLabelGrid : public QObject
{
    Q_OBJECT

private slots:
    void labelsPerSheet_data()
    {
        QTest::addColumn<QSize>("label");
        QTest::addColumn<QSize>("paper");
        QTest::addColumn<Feed>("direction");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<LabelGrid::Error>("error");

        // 2100 / 700 = 3 across and 2970 / 370 = 8.03, so 8 down; the remainder is dropped.
        QTest::newRow("a4ThreeByEight") << QSize(700, 370) << a4 << Feed::Vertical << 3 << 8 << LabelGrid::Error::None;
        // 2970 / 300 = 9.9, so 9 down.
        QTest::newRow("a4Labels700x300Upright")
            << QSize(700, 300) << a4 << Feed::Vertical << 3 << 9 << LabelGrid::Error::None;
        // The paper is turned: its height runs across.
        QTest::newRow("a4Labels700x300Turned")
            << QSize(700, 300) << a4 << Feed::Horizontal << 4 << 7 << LabelGrid::Error::None;
        // 1000 / 800 = 1 across and 9999 / 400 = 24.99, so 24 down.
        QTest::newRow("singleColumnRoll") << QSize(800, 400) << QSize(1000, 9999) << Feed::Vertical << 1 << 24
                                          << LabelGrid::Error::None;
        QTest::newRow("labelExactlyThePaper") << a4 << a4 << Feed::Vertical << 1 << 1 << LabelGrid::Error::None;
        // Too wide gives 0 across while down is still counted as 9; perSheet is then 0.
        QTest::newRow("labelWiderThanPaper")
            << QSize(2200, 300) << a4 << Feed::Vertical << 0 << 9 << LabelGrid::Error::LabelTooBig;
        QTest::newRow("labelTallerThanTurnedPaper")
            << QSize(700, 2200) << a4 << Feed::Horizontal << 4 << 0 << LabelGrid::Error::LabelTooBig;
        // Any non-positive label or paper side gives BadSize with both counts 0.
        QTest::newRow("zeroLabelWidth") << QSize(0, 300) << a4 << Feed::Vertical << 0 << 0 << LabelGrid::Error::BadSize;
        QTest::newRow("negativeLabelHeight")
            << QSize(700, -300) << a4 << Feed::Vertical << 0 << 0 << LabelGrid::Error::BadSize;
        QTest::newRow("zeroPaper") << QSize(700, 300) << QSize(0, 0) << Feed::Vertical << 0 << 0
                                   << LabelGrid::Error::BadSize;
    }

    void labelsPerSheet()
    {
        QFETCH(QSize, label);
        QFETCH(QSize, paper);
        QFETCH(Feed, direction);
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(LabelGrid::Error, error);

        const LabelGrid grid(label, paper, direction);
        QCOMPARE(grid.across(), across);
        QCOMPARE(grid.down(), down);
        QCOMPARE(grid.perSheet(), across * down);
        QCOMPARE(grid.error(), error);
        // Every error row has perSheet 0, so these calls must not divide by it.
        if (error != LabelGrid::Error::None) {
            // Nothing to lay out, and no division by a zero count.
            QCOMPARE(grid.sheetCount(1000), 0);
            QCOMPARE(grid.labelsOn(1, 1000), 0);
        }
    }

    void cellsFillColumnByColumn_data()
    {
        QTest::addColumn<QSize>("label");
        QTest::addColumn<QSize>("paper");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QPointF>("originMm");

        const QSize a4Label(700, 370);
        // Cells fill down a column before moving right: cell 7 is 7 × 37 = 259 mm down, cell 8
        // opens column two at 70 mm, and cell 23 is column 23 / 8 = 2 (140 mm), row 7 (259 mm).
        QTest::newRow("a4FirstCell") << a4Label << a4 << 0 << QPointF(0, 0);
        QTest::newRow("a4SecondCellBelowFirst") << a4Label << a4 << 1 << QPointF(0, 37);
        QTest::newRow("a4LastOfFirstColumn") << a4Label << a4 << 7 << QPointF(0, 259);
        QTest::newRow("a4TopOfSecondColumn") << a4Label << a4 << 8 << QPointF(70, 0);
        QTest::newRow("a4LastCell") << a4Label << a4 << 23 << QPointF(140, 259);
        // 705 × 371 fits 2 across and 8 down; cell 10 is column 1, row 2, so 70.5 and 2 × 37.1 =
        // 74.2 mm, the tenths kept.
        QTest::newRow("oddTenthsKept") << QSize(705, 371) << a4 << 10 << QPointF(70.5, 74.2);
        const QSize rollLabel(800, 400);
        const QSize roll(1000, 9999);
        QTest::newRow("rollFirst") << rollLabel << roll << 0 << QPointF(0, 0);
        QTest::newRow("rollFifth") << rollLabel << roll << 4 << QPointF(0, 160);
        // The roll holds one column of 24; cell 23 lies 23 × 40 = 920 mm down.
        QTest::newRow("rollLast") << rollLabel << roll << 23 << QPointF(0, 920);
    }

    void cellsFillColumnByColumn()
    {
        QFETCH(QSize, label);
        QFETCH(QSize, paper);
        QFETCH(int, cell);
        QFETCH(QPointF, originMm);

        const QPointF origin = LabelGrid(label, paper, Feed::Vertical).cellOriginMm(cell);
        // Compared with a tolerance because tenths become millimetres in floating point.
        QVERIFY2(qAbs(origin.x() - originMm.x()) < 1e-9 && qAbs(origin.y() - originMm.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(origin.x()).arg(origin.y())));
    }

    void sheetsForRecords_data()
    {
        QTest::addColumn<qint64>("records");
        QTest::addColumn<qint64>("sheets");
        QTest::addColumn<int>("onLastSheet");

        QTest::newRow("noRecordsNoSheet") << qint64(0) << qint64(0) << 0;
        QTest::newRow("oneRecord") << qint64(1) << qint64(1) << 1;
        QTest::newRow("exactlyOneSheet") << qint64(24) << qint64(1) << 24;
        QTest::newRow("oneOverASheet") << qint64(25) << qint64(2) << 1;
        // 24 a sheet: 1000 = 41 × 24 + 16, so 42 sheets with 16 on the last.
        QTest::newRow("thousandRecords") << qint64(1000) << qint64(42) << 16;
        // A negative total counts as no records.
        QTest::newRow("negativeTotal") << qint64(-5) << qint64(0) << 0;
    }

    void sheetsForRecords()
    {
        QFETCH(qint64, records);
        QFETCH(qint64, sheets);
        QFETCH(int, onLastSheet);

        const LabelGrid grid(QSize(700, 370), a4, Feed::Vertical);
        QCOMPARE(grid.sheetCount(records), sheets);
        QCOMPARE(grid.labelsOn(sheets, records), onLastSheet);
        // A sheet past the last one holds no labels.
        QCOMPARE(grid.labelsOn(sheets + 1, records), 0);
    }

    void secondSheetHoldsTheRemainder()
    {
        const LabelGrid grid(QSize(700, 300), a4, Feed::Vertical);
        // 3 across × 9 down.
        QCOMPARE(grid.perSheet(), 27);
        QCOMPARE(grid.sheetCount(30), 2);
        // Records 28 to 30 (27 to 29 counted from 0) in the first three cells of the first column.
        QCOMPARE(grid.firstRecord(2), 27);
        QCOMPARE(grid.labelsOn(2, 30), 3);
        // Cell 2 of a 30 mm column starts 2 × 30 = 60 mm down.
        QCOMPARE(grid.cellOriginMm(2), QPointF(0, 60));
    }

    void paperAsked_data()
    {
        QTest::addColumn<Feed>("direction");
        QTest::addColumn<PaperSetup>("paper");
        QTest::addColumn<QSize>("sheet");

        // PaperSetup keeps the paper's upright width and height and changes only the orientation;
        // sheetSize swaps to 2970 × 2100 for horizontal feed.
        QTest::newRow("uprightPortrait") << Feed::Vertical << PaperSetup{QPageLayout::Portrait, 2100, 2970}
                                         << QSize(2100, 2970);
        QTest::newRow("turnedLandscape") << Feed::Horizontal << PaperSetup{QPageLayout::Landscape, 2100, 2970}
                                         << QSize(2970, 2100);
    }

    void paperAsked()
    {
        QFETCH(Feed, direction);
        QFETCH(PaperSetup, paper);
        QFETCH(QSize, sheet);

        const LabelGrid grid(QSize(700, 300), a4, direction);
        QCOMPARE(grid.paperSetup(), paper);
        QCOMPARE(grid.sheetSize(), sheet);
    }
};

JIANJIE_TEST_MAIN_CORE(TestLabelGrid)
#include "TestLabelGrid.moc"
