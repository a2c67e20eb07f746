/*
 * Tests the whole ruler-calibration path, from measurements to placement to storage.
 * `PrintCalibration::fromMeasurements` turns the two measured crosses into an offset and scale,
 * and `sentFor` inverts them. A real `PrintRun` into a `RecordingTarget` shows where the contact
 * of record 1 lands. `CalibrationStore` keeps one entry per printer and template in a single list
 * file, and `CalibrationSheet` draws the crosses. The store tests write the real
 * `CalibrationStore::path()`, so each removes or empties the file.
 */
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintCalibration.h"
#include "PrintCommands.h"
#include "PrintRun.h"
#include "PrintUnits.h"
#include "RecordingTarget.h"

#include "ListFile.h"

#include "TestMain.h"

#include <QFile>

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;
using jianjie::printing::RecordingTarget;

// QFETCH and QTest columns need the type registered as a metatype.
Q_DECLARE_METATYPE(PrintCalibration)

namespace {

// Where the contact of record 1 was drawn on the first page, device units.
QPointF contactAt(const RecordingTarget &target)
{
    // The first drawn text equal to the fixture's contact wins. If none is found, the result is
    // (−1, −1), which fails the x > 0 check of the caller.
    const QString contact = recordValues(1).value(u"联系人"_s).toString();
    for (const RecordingTarget::Draw &draw : target.printedPages().value(0).texts()) {
        if (draw.text == contact)
            return draw.rect.topLeft();
    }
    return {-1, -1};
}

} // namespace

// Calibrating a printer with a ruler: the arithmetic from the measured crosses, where forms are
// then sent, the file that keeps it per printer and template, and the PDF that takes none.
class TestPrintCalibration : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;
    // Opened once in initTestCase and used by every print run of printContact.
    TemplateDocument m_document;

    // Each call builds a fresh waybill, one-record list and sender list against the caller's
    // target. The paper is set up on the target before the run, and the calibration is set before
    // `run`, so the whole page is drawn with it.
    QPointF printContact(RecordingTarget &target, const PrintCalibration &calibration)
    {
        FilledWaybill waybill = FilledWaybill::build(m_document);
        RecordList list = recordList(1);
        RecordList sender = senderList();
        target.setUpPaper(PrintCommands::paperFor(m_document.record()));
        PrintRun run(m_document, waybill, list, &sender, target);
        run.setCalibration(calibration);
        run.run({{0}, 1, false, u"快递单"_s});
        return contactAt(target);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_copy.isValid());
        m_document = m_copy.open(u"快递单"_s);
    }

    void fromMeasuredCrosses_data()
    {
        // A 230 × 127 mm waybill: the crosses are printed at (10, 10) and (220, 117).
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<PrintCalibration>("expected");
        QTest::newRow("exactPrinter") << QPointF(10, 10) << QPointF(220, 117) << PrintCalibration{0, 0, 1, 1};
        // With both scales 1 the offset is measured minus meant: 11.5 − 10 = 1.5 and 9.2 − 10 =
        // −0.8.
        QTest::newRow("shiftedRightAndUp") << QPointF(11.5, 9.2) << QPointF(221.5, 116.2)
                                           << PrintCalibration{1.5, -0.8, 1, 1};
        // 212.1 mm between crosses sent 210 mm apart: 1.01; the first cross then sits exactly.
        QTest::newRow("stretchedAcross") << QPointF(10.1, 10) << QPointF(222.2, 117) << PrintCalibration{0, 0, 1.01, 1};
        // 207.9 / 210 and 105.93 / 107 are 0.99; 12 − 9.9 and 11 − 9.9 are what is left.
        QTest::newRow("shrunkAndShifted") << QPointF(12, 11) << QPointF(219.9, 116.93)
                                          << PrintCalibration{2.1, 1.1, 0.99, 0.99};
    }

    void fromMeasuredCrosses()
    {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(PrintCalibration, expected);
        const QSizeF paper(230, 127);
        const std::optional<PrintCalibration> found = PrintCalibration::fromMeasurements(
            CalibrationSheet::firstCross(), CalibrationSheet::secondCross(paper), first, second);
        QVERIFY(found);
        // Compared within 1e-9 rather than exactly, since the divisions in fromMeasurements rarely
        // give exact binary values.
        QVERIFY(qAbs(found->offsetXMm - expected.offsetXMm) < 1e-9);
        QVERIFY(qAbs(found->offsetYMm - expected.offsetYMm) < 1e-9);
        QVERIFY(qAbs(found->scaleX - expected.scaleX) < 1e-9);
        QVERIFY(qAbs(found->scaleY - expected.scaleY) < 1e-9);
        // Sent where the calibration says, both crosses land where they were meant.
        for (const QPointF &meant : {CalibrationSheet::firstCross(), CalibrationSheet::secondCross(paper)}) {
            const QPointF sent = found->sentFor(meant);
            // The printer is taken to print at sent × scale + offset. For the stretched row, the
            // first cross is sent at 10 and printed at 10 × 1.01 = 10.1, matching the measurement.
            QVERIFY(qAbs(sent.x() * found->scaleX + found->offsetXMm - meant.x()) < 1e-9);
            QVERIFY(qAbs(sent.y() * found->scaleY + found->offsetYMm - meant.y()) < 1e-9);
        }
    }

    void measurementsThatCannotBeRight_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<QString>("error");
        const QString tooFar = u"量得的距离与校准页相差太多，请重新测量！"_s;
        const QSizeF waybill(230, 127);
        // Swapped crosses measure the distance as negative. Read in centimetres, the second cross
        // lies 12 mm from the first instead of 210 mm. 243.1 − 10 = 233.1 mm is 1.11 times 210,
        // which is rejected where 1.01 was accepted.
        QTest::newRow("crossesSwapped") << waybill << QPointF(220, 117) << QPointF(10, 10) << tooFar;
        QTest::newRow("secondReadInCentimetres") << waybill << QPointF(10, 10) << QPointF(22, 11.7) << tooFar;
        QTest::newRow("elevenPercentLonger") << waybill << QPointF(10, 10) << QPointF(243.1, 117) << tooFar;
        // A 15 mm label has its second cross left of its first.
        QTest::newRow("paperTooSmallForTheCrosses") << QSizeF(15, 15) << QPointF(10, 10) << QPointF(5, 5)
                                                    << u"纸张太小，不能打印校准页！"_s;
    }

    void measurementsThatCannotBeRight()
    {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(QString, error);
        QFETCH(QSizeF, paper);
        QString reason;
        // On failure no calibration is returned and the message is written through `reason`.
        QVERIFY(!PrintCalibration::fromMeasurements(CalibrationSheet::firstCross(), CalibrationSheet::secondCross(paper),
                                                    first, second, &reason));
        QCOMPARE(reason, error);
    }

    void sentWhereThePrinterPlacesItRight_data()
    {
        QTest::addColumn<PrintCalibration>("calibration");
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<QPointF>("sent");
        QTest::newRow("none") << PrintCalibration() << QPointF(100, 50) << QPointF(100, 50);
        // With scale 1 the position sent is wanted minus offset: 100 − 1.5 = 98.5 and 50 + 0.8 =
        // 50.8.
        QTest::newRow("offsetOnly") << PrintCalibration{1.5, -0.8, 1, 1} << QPointF(100, 50) << QPointF(98.5, 50.8);
        // (100 − 2.1) / 0.99 and (50 − 1.1) / 0.99.
        QTest::newRow("offsetAndScale") << PrintCalibration{2.1, 1.1, 0.99, 0.99} << QPointF(100, 50)
                                        << QPointF(98.888888889, 49.393939394);
    }

    void sentWhereThePrinterPlacesItRight()
    {
        QFETCH(PrintCalibration, calibration);
        QFETCH(QPointF, wanted);
        QFETCH(QPointF, sent);
        const QPointF found = calibration.sentFor(wanted);
        // The tolerance is 1e-6 because the expected values are rounded to nine decimals.
        QVERIFY(qAbs(found.x() - sent.x()) < 1e-6);
        QVERIFY(qAbs(found.y() - sent.y()) < 1e-6);
    }

    // The same contact is printed three times, each into its own target, so the positions compare
    // directly. Each check allows one device unit for rounding of the drawn rectangles.
    void printedFormsMoveByTheCalibration()
    {
        // 600 dpi: 600 / 180 × 7.1 device units a millimetre.
        const double perMm = 600 / 180.0 * 7.1;
        RecordingTarget plain;
        const QPointF at = printContact(plain, {});
        QVERIFY(at.x() > 0);
        RecordingTarget shifted;
        const QPointF moved = printContact(shifted, {1.5, -0.8, 1, 1});
        // The offset is subtracted, so x moves 1.5 mm left and y moves 0.8 mm down.
        QVERIFY(qAbs((at.x() - moved.x()) - 1.5 * perMm) <= 1);
        QVERIFY(qAbs((at.y() - moved.y()) + 0.8 * perMm) <= 1);
        RecordingTarget scaled;
        const QPointF shrunk = printContact(scaled, {0, 0, 1.01, 1.02});
        // With zero offset the scale only divides, so the contact moves toward the page's
        // top-left.
        QVERIFY(qAbs(shrunk.x() - at.x() / 1.01) <= 1);
        QVERIFY(qAbs(shrunk.y() - at.y() / 1.02) <= 1);
    }

    void keptPerPrinterAndTemplate()
    {
        const QString file = CalibrationStore::path();
        // With the file gone, the first load finds nothing and gives the default, uncalibrated
        // value.
        QFile::remove(file);
        QVERIFY(file.endsWith(u"/set/printcal.cfg"_s));
        QCOMPARE(CalibrationStore::load(u"柜台打印机"_s, u"快递单"_s), PrintCalibration());
        const PrintCalibration counter{1.5, -0.8, 1.004, 0.998};
        const PrintCalibration office{-0.5, 2, 1, 1.01};
        QVERIFY(CalibrationStore::save(u"柜台打印机"_s, u"快递单"_s, counter));
        QVERIFY(CalibrationStore::save(u"办公室打印机"_s, u"快递单"_s, office));
        QCOMPARE(CalibrationStore::load(u"柜台打印机"_s, u"快递单"_s), counter);
        QCOMPARE(CalibrationStore::load(u"办公室打印机"_s, u"快递单"_s), office);
        // The same printer with another template is a separate entry, so it is still uncalibrated.
        QCOMPARE(CalibrationStore::load(u"柜台打印机"_s, u"信封"_s), PrintCalibration());
        // Calibrating again replaces; calibrating to none forgets.
        QVERIFY(CalibrationStore::save(u"柜台打印机"_s, u"快递单"_s, office));
        QCOMPARE(CalibrationStore::load(u"柜台打印机"_s, u"快递单"_s), office);
        QVERIFY(CalibrationStore::save(u"办公室打印机"_s, u"快递单"_s, {}));
        // Only the counter printer's line is left after the office entry was forgotten.
        QCOMPARE(jianjie::settings::ListFile::read(file)->size(), 1);
        // Forgetting the last entry leaves no calibration for tests that follow.
        QVERIFY(CalibrationStore::save(u"柜台打印机"_s, u"快递单"_s, {}));
    }

    void nonsenseLineIsNoCalibration_data()
    {
        QTest::addColumn<QString>("line");
        // Each line holds a printer, a template and four tab-separated numbers. Any line that
        // doesn't parse loads as the default.
        QTest::newRow("notNumbers") << u"柜台打印机\t快递单\tx\t0\t1\t1"_s;
        QTest::newRow("scaleOffTheRuler") << u"柜台打印机\t快递单\t0\t0\t3\t1"_s;
        QTest::newRow("fieldMissing") << u"柜台打印机\t快递单\t0\t0\t1"_s;
    }

    void nonsenseLineIsNoCalibration()
    {
        QFETCH(QString, line);
        // Writing the line directly replaces the whole file, and it is removed afterwards so rows
        // don't see each other's line.
        QVERIFY(jianjie::settings::ListFile::write(CalibrationStore::path(), {line}));
        QCOMPARE(CalibrationStore::load(u"柜台打印机"_s, u"快递单"_s), PrintCalibration());
        QFile::remove(CalibrationStore::path());
    }

    void sheetCrossesWhereTheClerkMeasures()
    {
        RecordingTarget target;
        target.setUpPaper({QPageLayout::Portrait, 2300, 1270});
        // The sheet is printed for 230 × 127 mm paper onto a target set up with 2300 × 1270.
        QVERIFY(CalibrationSheet::print(target, {230, 127}));
        const double perMm = 600 / 180.0 * 7.1;
        const RecordingTarget::Page page = target.printedPages().value(0);
        // The cross arms through (10, 10) and (220, 117) mm, 16 mm long.
        int arms = 0;
        // Only shapes count. An arm is a rectangle under one device unit thin and 16 mm long,
        // centred on a cross, and every arm is checked against both crosses.
        for (const RecordingTarget::Draw &draw : page.draws) {
            if (draw.kind != RecordingTarget::Kind::Shape)
                continue;
            const QRectF &arm = draw.rect;
            const double length = qMax(arm.width(), arm.height());
            for (const QPointF &cross : {QPointF(10, 10), QPointF(220, 117)}) {
                if (qAbs(length - 16 * perMm) <= 1 && qMin(arm.width(), arm.height()) < 1
                    && qAbs(arm.center().x() - cross.x() * perMm) <= 1 && qAbs(arm.center().y() - cross.y() * perMm) <= 1)
                    ++arms;
            }
        }
        // Each cross has one horizontal and one vertical arm, so two crosses give four.
        QCOMPARE(arms, 4);
    }
};

JIANJIE_TEST_MAIN(TestPrintCalibration)
#include "TestPrintCalibration.moc"
