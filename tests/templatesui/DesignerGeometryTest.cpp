/*
 * Checks the arithmetic the designer uses between screen pixels and millimetres: the position
 * readout, clamping and bringing back items that leave the paper, centring the paper in its
 * viewport, digit spacing, keyboard nudges and on-screen font sizes. Each case feeds fixed numbers
 * to one DesignerGeometry function and compares the result.
 */
#include "DesignerGeometry.h"

#include "TestMain.h"

using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;

class DesignerGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void positionText_data();
    void positionText();
    void secondLineText();
    void clampedAtCreation_data();
    void clampedAtCreation();
    void broughtBack_data();
    void broughtBack();
    void centred_data();
    void centred();
    void digitsAndFrames();
    void nudged_data();
    void nudged();
    void screenPointSize_data();
    void screenPointSize();
};

void DesignerGeometryTest::positionText_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    // At scale 2.0 a pixel is half a millimetre, so 1 / 2.0 = 0.5 prints as .50, with no zero
    // before the point.
    QTest::newRow("halfMillimetreHasNoLeadingZero") << QPoint(1, 1) << 2.0 << u"当前位置（  .50mm, .50mm  ）"_s;
    QTest::newRow("hundredAndAHalf") << QPoint(201, 0) << 2.0 << u"当前位置（  100.50mm, .00mm  ）"_s;
    // 100 / 3.78 = 26.455 and 480 / 3.78 = 126.984, shown to two decimals as 26.46 and 126.98.
    QTest::newRow("fineScaleRoundsToHundredths") << QPoint(100, 480) << 3.78 << u"当前位置（  26.46mm, 126.98mm  ）"_s;
    QTest::newRow("leftOfThePaper") << QPoint(-1, -30) << 2.0 << u"当前位置（  -.50mm, -15.00mm  ）"_s;
}

void DesignerGeometryTest::positionText()
{
    QFETCH(QPoint, pos);
    QFETCH(double, scale);
    QFETCH(QString, text);
    QCOMPARE(DesignerGeometry::positionText(pos, scale), text);
}

void DesignerGeometryTest::secondLineText()
{
    QCOMPARE(DesignerGeometry::secondLinePositionText(3, 12, {201, 20}, 2.0), u"当前位置（ 折行内容 3 12 100.50mm, 10.00mm  ）"_s);
}

void DesignerGeometryTest::clampedAtCreation_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("clamped");
    QTest::newRow("inside") << QPoint(10, 20) << QPoint(10, 20);
    QTest::newRow("negativeGoesToZero") << QPoint(-5, -1) << QPoint(0, 0);
    QTest::newRow("onTheFarEdgeStays") << QPoint(400, 300) << QPoint(400, 300);
    // Past the far edge of a 400 × 300 paper a point is pulled 8 pixels inside: 400 − 8 = 392, 300
    // − 8 = 292, while exactly 400, 300 stays.
    QTest::newRow("beyondComesBackEightInside") << QPoint(401, 9999) << QPoint(392, 292);
}

void DesignerGeometryTest::clampedAtCreation()
{
    QFETCH(QPoint, pos);
    QFETCH(QPoint, clamped);
    QCOMPARE(DesignerGeometry::clampedIntoPaper(pos, {400, 300}), clamped);
}

void DesignerGeometryTest::broughtBack_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("paper");
    QTest::addColumn<QPoint>("back");
    const QSize paper(400, 300);
    QTest::newRow("insideStays") << QPoint(390, 295) << paper << QPoint(390, 295);
    // Expected points sent back sit at half the width across and half the height plus 20 down: 400
    // / 2 = 200, 300 / 2 + 20 = 170.
    QTest::newRow("leftOfPaper") << QPoint(-1, 50) << paper << QPoint(200, 50);
    QTest::newRow("tooCloseToRightEdge") << QPoint(391, 50) << paper << QPoint(200, 50);
    QTest::newRow("aboveThePaper") << QPoint(50, -3) << paper << QPoint(50, 170);
    QTest::newRow("tooCloseToBottom") << QPoint(50, 296) << paper << QPoint(50, 170);
    // 401 / 2 = 200.5 and 301 / 2 = 150.5 both go to the even 200 and 150, so y is 170.
    QTest::newRow("oddPaperHalvesToEven") << QPoint(-1, -1) << QSize(401, 301) << QPoint(200, 170);
}

void DesignerGeometryTest::broughtBack()
{
    QFETCH(QPoint, pos);
    QFETCH(QSize, paper);
    QFETCH(QPoint, back);
    QCOMPARE(DesignerGeometry::broughtBack(pos, paper), back);
}

void DesignerGeometryTest::centred_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("room") << QSize(1000, 600) << QSize(869, 480) << QPoint(66, 60);
    // (1000 − 873) / 2 = 63.5 becomes 64 and (601 − 480) / 2 = 60.5 becomes 60, each to the even
    // neighbour.
    QTest::newRow("halfPixelToEven") << QSize(1000, 601) << QSize(873, 480) << QPoint(64, 60);
    QTest::newRow("largerThanBoxKeepsTwo") << QSize(500, 300) << QSize(869, 480) << QPoint(2, 2);
}

void DesignerGeometryTest::centred()
{
    QFETCH(QSize, box);
    QFETCH(QSize, panel);
    QFETCH(QPoint, topLeft);
    QCOMPARE(DesignerGeometry::centred(box, panel), topLeft);
}

void DesignerGeometryTest::digitsAndFrames()
{
    // 7 mm pitch at S = 3.78: 26.46 pixels per digit, each rounded from the first.
    const int lefts[] = {100, 126, 153, 179, 206, 232};
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(DesignerGeometry::digitLeft(100, n, 70, 3.78), lefts[n - 1]);
    // A digit's frame starts 4 pixels left of and 3 above the digit: 126 − 4, 40 − 3.
    QCOMPARE(DesignerGeometry::frameTopLeft(126, 40), QPoint(122, 37));
}

void DesignerGeometryTest::nudged_data()
{
    QTest::addColumn<QPoint>("steps");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("moved");
    // A step is a tenth of a millimetre: at 3.78 one step is 0.378 pixel and rounds to 0, two make
    // 0.756 and round to 1, ten make 3.78 and round to 4.
    QTest::newRow("oneStepTooSmallForAPixel") << QPoint(1, 0) << 3.78 << QPoint(0, 0);
    QTest::newRow("twoStepsMakeAPixel") << QPoint(2, 0) << 3.78 << QPoint(1, 0);
    QTest::newRow("tenStepsAMillimetre") << QPoint(0, 10) << 3.78 << QPoint(0, 4);
    QTest::newRow("coarseFiveStepsAPixel") << QPoint(-5, 5) << 2.0 << QPoint(-1, 1);
    QTest::newRow("coarseSevenStepsRoundDown") << QPoint(7, 0) << 2.0 << QPoint(1, 0);
}

void DesignerGeometryTest::nudged()
{
    QFETCH(QPoint, steps);
    QFETCH(double, scale);
    QFETCH(QPoint, moved);
    QCOMPARE(DesignerGeometry::nudged({100, 200}, steps, scale), QPoint(100, 200) + moved);
}

void DesignerGeometryTest::screenPointSize_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("shown");
    QTest::newRow("fineScaleShowsStored") << 12 << 3.78 << 12;
    // At 2.0 a stored 12 shows as 6 and a 17 as 9.
    QTest::newRow("coarseScaleShrinks") << 12 << 2.0 << 6;
    QTest::newRow("roundsToNearest") << 17 << 2.0 << 9;
    QTest::newRow("noSize") << 0 << 3.78 << 0;
}

void DesignerGeometryTest::screenPointSize()
{
    QFETCH(int, stored);
    QFETCH(double, scale);
    QFETCH(int, shown);
    QCOMPARE(DesignerGeometry::screenPointSize(stored, scale), shown);
}

JIANJIE_TEST_MAIN_CORE(DesignerGeometryTest)
#include "DesignerGeometryTest.moc"
