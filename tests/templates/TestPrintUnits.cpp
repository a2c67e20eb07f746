/*
 * Checks PrintUnits, which turns designer pixels and 0.1 mm offsets into device units for the
 * printer, preview and designer canvases. It also checks the font point size each canvas gives a
 * LabelFont. The data rows carry traced numbers. Designer pixels are divided by the scale to get
 * millimetres, offsets in tenths are added, and the sum is multiplied by the canvas factor and
 * rounded half to even.
 */
#include "LabelFont.h"
#include "PrintUnits.h"

#include "TestMain.h"

#include <QImage>

using namespace jianjie::templates;
using namespace Qt::StringLiterals;

namespace {

// A 1×1 image whose only role is to report a resolution to pointSize. For example, 96 dpi is 96 /
// 0.0254 ≈ 3779.5 dots per metre, stored as 3780.
QImage deviceOf(int dpi)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

} // namespace

// Designer pixels and 0.1 mm offsets to device units: the one conversion every canvas uses.
class TestPrintUnits : public QObject
{
    Q_OBJECT

private slots:
    void printerFactor()
    {
        QCOMPARE(PrintUnits::printerFactor(180), 7.1);
        QCOMPARE(PrintUnits::printerFactor(360), 14.2);
        // Not 600 / 25.4: the program's printer millimetre is 7.1 / 180 of an inch.
        QCOMPARE(PrintUnits::printerFactor(600), 600 / 180.0 * 7.1);
    }

    void toDevice_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("dpi");
        QTest::addColumn<int>("zuo");
        QTest::addColumn<int>("shang");
        QTest::addColumn<QPointF>("designer");
        QTest::addColumn<QPoint>("device");

        // 200 / 2.0 = 100 mm plus 1.5 mm of offset is 101.5 mm. At 14.2 units per mm that is
        // 1441.3, so 1441.
        QTest::newRow("360dpiWithLeftOffset") << 2.0 << QSize(360, 360) << 15 << 0 << QPointF(200, 0) << QPoint(1441, 0);
        // The 600-dpi factor is 600 / 180 × 7.1 ≈ 23.667. 507 / 3.78 ≈ 134.13 mm gives 3174.3, so
        // 3174; 62 / 3.78 ≈ 16.40 mm gives 388.2, so 388.
        QTest::newRow("fineScale600dpi") << 3.78 << QSize(600, 600) << 0 << 0 << QPointF(507, 62)
                                         << QPoint(3174, 388);
        // 0.5 mm and 1.5 mm at 71 units per millimetre: 35.5 and 106.5 go to the even neighbour.
        QTest::newRow("halfRoundsUpToEven") << 2.0 << QSize(1800, 1800) << 0 << 0 << QPointF(1, 1) << QPoint(36, 36);
        QTest::newRow("halfRoundsDownToEven") << 2.0 << QSize(1800, 1800) << 0 << 0 << QPointF(3, 3)
                                              << QPoint(106, 106);
        // x: 100 − 1.5 = 98.5 mm × 14.2 = 1398.7, so 1399. y: 50 − 2 = 48 mm × 14.2 = 681.6, so
        // 682.
        QTest::newRow("negativeOffsetsMoveUpAndLeft") << 2.0 << QSize(360, 360) << -15 << -20 << QPointF(200, 100)
                                                      << QPoint(1399, 682);
        // x: 51 mm at about 23.667 gives 1207. y: 50 mm at the 300-dpi factor of about 11.833
        // gives 591.7, so 592.
        QTest::newRow("eachAxisItsOwnResolution") << 2.0 << QSize(600, 300) << 10 << 0 << QPointF(100, 100)
                                                  << QPoint(1207, 592);
        // −20 / 2.0 = −10 mm × 14.2 = −142; positions off the paper are not clamped to zero.
        QTest::newRow("offPaperLeftStaysNegative") << 2.0 << QSize(360, 360) << 0 << 0 << QPointF(-20, 0)
                                                   << QPoint(-142, 0);
    }

    void toDevice()
    {
        QFETCH(double, scale);
        QFETCH(QSize, dpi);
        QFETCH(int, zuo);
        QFETCH(int, shang);
        QFETCH(QPointF, designer);
        QFETCH(QPoint, device);
        QCOMPARE(PrintUnits::forPrinter(scale, dpi, zuo, shang).toDevice(designer), device);
    }

    void halvesOfOffsetsRoundToEven_data()
    {
        QTest::addColumn<int>("zuo");
        QTest::addColumn<int>("x");
        // At one unit per millimetre an offset of k × 5 tenths is exactly k halves.
        QTest::newRow("plusHalf") << 5 << 0;
        // 1.5 and 2.5 both go to 2, and −1.5 goes to −2: halves round to the even neighbour, not
        // away from zero.
        QTest::newRow("oneAndAHalf") << 15 << 2;
        QTest::newRow("twoAndAHalf") << 25 << 2;
        QTest::newRow("minusHalf") << -5 << 0;
        QTest::newRow("minusOneAndAHalf") << -15 << -2;
    }

    void halvesOfOffsetsRoundToEven()
    {
        QFETCH(int, zuo);
        QFETCH(int, x);
        QCOMPARE(PrintUnits::forPreview(2.0, 1.0, zuo, 0).toDevice(QPointF(0, 0)).x(), x);
    }

    // The 15 mm offsets are ignored: 100 / 2 = 50 mm × 14.2 = 710, and 25 mm gives 355.
    void sizesHaveNoOffsets()
    {
        const PrintUnits units = PrintUnits::forPrinter(2.0, QSize(360, 360), 150, 150);
        QCOMPARE(units.sizeToDevice(QSizeF(100, 50)), QSize(710, 355));
    }

    // The origin is in millimetres and is added with the offset. x: 100 + 70 + 1.5 = 171.5 mm ×
    // 14.2 = 2435.3, so 2435. y: 37 mm gives 525.4, so 525.
    void labelCellOriginAddsMillimetres()
    {
        const PrintUnits cell = PrintUnits::forPrinter(2.0, QSize(360, 360), 15, 0).withOrigin(QPointF(70, 37));
        QCOMPARE(cell.toDevice(QPointF(200, 0)), QPoint(2435, 525));
    }

    // On the designer canvas, positions and sizes pass through unchanged at any scale.
    void designerShowsDesignerPixels()
    {
        const PrintUnits designer = PrintUnits::forDesigner(3.78);
        QCOMPARE(designer.toDevice(QPointF(507, 62)), QPoint(507, 62));
        QCOMPARE(designer.sizeToDevice(QSizeF(120, 160)), QSize(120, 160));
    }

    void fontSizes_data()
    {
        QTest::addColumn<QString>("canvas");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("deviceDpi");
        QTest::addColumn<qreal>("points");

        // The printer keeps the stored points whatever the device resolution. A stored size of 0
        // falls back to LabelFont::DefaultPoints.
        QTest::newRow("printerTruePoints") << u"printer"_s << 12 << 600 << qreal(12);
        QTest::newRow("printerSlotWithoutFont") << u"printer"_s << 0 << 600 << qreal(LabelFont::DefaultPoints);
        // round(12 × 2.0 / 3.7776) = 6 points on a 96-dpi screen, so 3 on a 192-dpi one.
        QTest::newRow("previewAtHalfZoom") << u"preview"_s << 12 << 96 << qreal(6);
        QTest::newRow("previewOnSharperScreen") << u"preview"_s << 12 << 192 << qreal(3);
        // The designer label of a 12-point item at S = 2.0: round(12 × 2.0 / 3.78) = 6.
        QTest::newRow("designerLabelSize") << u"designer"_s << 12 << 96 << qreal(6);
    }

    void fontSizes()
    {
        QFETCH(QString, canvas);
        QFETCH(int, stored);
        QFETCH(int, deviceDpi);
        QFETCH(qreal, points);
        const LabelFont font = LabelFont::scaled({u"宋体"_s, stored, 0, 0, 0}, 2.0);
        const PrintUnits units = canvas == u"printer" ? PrintUnits::forPrinter(2.0, QSize(600, 600), 0, 0)
            : canvas == u"preview"                    ? PrintUnits::forPreview(2.0, 2.0, 0, 0)
                                                      : PrintUnits::forDesigner(2.0);
        const QImage device = deviceOf(deviceDpi);
        QCOMPARE(units.pointSize(font, device), points);
    }
};

JIANJIE_TEST_MAIN(TestPrintUnits)
#include "TestPrintUnits.moc"
