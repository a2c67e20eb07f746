/*
 * Checks WaybillPainter, which draws a filled waybill in print, preview or design mode. Each test
 * opens an installed template copy, builds a FilledWaybill from it and fills it from demo records
 * with WaybillFiller. It then paints the waybill through draw onto a RecordingTarget and inspects
 * the recorded texts, images and shapes. The checks cover which label texts and frames each mode
 * shows, that printed postal digits follow the stored pitch while the designer keeps dragged
 * positions, and how message boxes and the icon are sized, placed and scaled.
 */
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "IconAndMessages.h"
#include "MessageFiles.h"
#include "PrintCommands.h"
#include "PrintUnits.h"
#include "RecordingTarget.h"
#include "WaybillFiller.h"
#include "WaybillPainter.h"

#include "ListFile.h"

#include "TestMain.h"

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;
using jianjie::printing::RecordingTarget;
using Mode = WaybillPainter::Mode;

namespace {

// Every fill is given this fixed moment, so the filled values do not depend on the clock.
const QDateTime now(QDate(2024, 3, 5), QTime(7, 8));

QStringList textsOf(const RecordingTarget::Page &page)
{
    QStringList texts;
    // Only the strings are kept, so the shown and hidden checks ignore position and font.
    for (const RecordingTarget::Draw &draw : page.texts())
        texts.append(draw.text);
    return texts;
}

// Keeps the page's draws of one kind in their recorded order. It is used to count images and
// shapes.
QList<RecordingTarget::Draw> drawsOf(const RecordingTarget::Page &page, RecordingTarget::Kind kind)
{
    QList<RecordingTarget::Draw> draws;
    for (const RecordingTarget::Draw &draw : page.draws) {
        if (draw.kind == kind)
            draws.append(draw);
    }
    return draws;
}

} // namespace

// One drawing routine for printer, preview and designer: what each mode draws, and where the
// postal digits, message boxes and the icon land.
class TestWaybillPainter : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;

    // One page drawn in `mode` at 600 dpi (printer) or at the designer's / preview's own scale.
    static RecordingTarget::Page draw(const FilledWaybill &waybill, Mode mode, RecordingTarget &target)
    {
        target.beginDocument(u"test"_s);
        // Print mode scales from the waybill's scale and the target's resolution, preview uses the
        // fixed factors 3.78 and 2.0, and design uses the waybill's scale alone.
        const PrintUnits units = mode == Mode::Print ? PrintUnits::forPrinter(waybill.scale, target.resolution(), 0, 0)
            : mode == Mode::Preview               ? PrintUnits::forPreview(3.78, 2.0, 0, 0)
                                                  : PrintUnits::forDesigner(waybill.scale);
        WaybillPainter::paint(target.painter(), waybill, units, mode);
        target.endDocument();
        // The page is taken from the latest document, so a target reused across calls returns the
        // newest page.
        return target.documents().constLast().pages.constFirst();
    }

private slots:
    // Every template the tests open comes from this installed copy, so nothing can run without it.
    void initTestCase() { QVERIFY(m_copy.isValid()); }

    void whatEachModeDraws_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("shapes");

        // 收 holds "亲启"; 年 is no field of the record; the sender dataset is closed.
        QTest::newRow("printOnlyFilledItems") << Mode::Print << QStringList{u"收"_s, u"王小明01"_s, u"￥"_s}
                                              << QStringList{u"亲启"_s, u"年"_s, u"联系人"_s} << 0 << 0;
        QTest::newRow("previewAllLabelTexts") << Mode::Preview << QStringList{u"亲启"_s, u"年"_s, u"联系人"_s}
                                              << QStringList{u"收"_s, u"￥"_s} << 0 << 0;
        // The background picture; six postal frames and no icon outline.
        QTest::newRow("designAlsoPictureAndFrames") << Mode::Design
                                                    << QStringList{u"亲启"_s, u"年"_s, u"联系人"_s, u"￥"_s}
                                                    << QStringList{u"收"_s} << 1 << 6;
    }

    void whatEachModeDraws()
    {
        QFETCH(Mode, mode);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(int, images);
        QFETCH(int, shapes);

        TemplateDocument document = m_copy.open(u"汇款单"_s);
        TemplateRecord &r = document.record();
        const int k = r.sxrCount();
        // Two labels are appended after the k the template already has: 收 at (30, 420), which the
        // record fills, and 年 at (300, 420), which matches no record field.
        r.setSxrName(k + 1, u"收"_s);
        r.setSxrPos(k + 1, {30, 420});
        r.setSxrName(k + 2, u"年"_s);
        r.setSxrPos(k + 2, {300, 420});
        r.setSxrCount(k + 2);
        // The postal frames are switched on for every row, but only the design row expects shapes,
        // six of them.
        r.setPostKuangVisible(true);
        QVariantMap values = recordValues(1);
        values.insert(u"收"_s, u"亲启"_s);
        // The field list is taken from the map's keys, so the added 收 column is part of this
        // one-row RecordList.
        RecordList record(values.keys(), {values});
        FilledWaybill waybill = FilledWaybill::build(document);
        WaybillFiller::fill(waybill, document, record, nullptr, now);

        RecordingTarget target;
        const RecordingTarget::Page page = draw(waybill, mode, target);
        const QStringList texts = textsOf(page);
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString &text : hidden)
            QVERIFY2(!texts.contains(text), qPrintable(text));
        QCOMPARE(drawsOf(page, RecordingTarget::Kind::Image).size(), images);
        QCOMPARE(drawsOf(page, RecordingTarget::Kind::Shape).size(), shapes);
    }

    void printedDigitsKeepTheStoredPitch()
    {
        TemplateDocument document = m_copy.open(u"信封"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList record = recordList(1);
        WaybillFiller::fill(waybill, document, record, nullptr, now);
        // A digit label out of its row, as a half-finished drag leaves it.
        waybill.sxrPost.digits[2].pos += QPoint(17, 9);

        const TemplateRecord &r = document.record();
        // The pitch in millimetres is the stored spacing / 10 × 7.1 / 180 × 25.4. A stored 60, for
        // example, gives 6 × 0.03944 × 25.4 ≈ 6.01 mm.
        const double pitchMm = r.sxrPostJianJu() / 10.0 * 7.1 / 180 * 25.4;
        RecordingTarget printer(QSize(1200, 1200));
        const QList<RecordingTarget::Draw> printed = draw(waybill, Mode::Print, printer).texts();
        for (int n = 1; n < 6; ++n) {
            // Digits 1 to 5 must sit n pitches right of digit 0, within one 1200-dpi dot (25.4 /
            // 1200 ≈ 0.021 mm), and share its top. The displaced digit 2 is therefore printed in
            // its row.
            QVERIFY(qAbs(printed.at(n).rectMm.x() - printed.at(0).rectMm.x() - n * pitchMm) <= 25.4 / 1200);
            QCOMPARE(printed.at(n).rectMm.y(), printed.at(0).rectMm.y());
        }
        RecordingTarget screen(QSize(96, 96));
        const QList<RecordingTarget::Draw> designed = draw(waybill, Mode::Design, screen).texts();
        // In design mode the displaced digit is drawn at its stored position, where the drag left
        // it.
        QCOMPARE(designed.at(2).rect.topLeft().toPoint(), waybill.sxrPost.digits[2].pos);
    }

    void messageBoxesAndIcon()
    {
        InstalledCopy copy;
        TemplateDocument document = copy.open(u"快递单"_s);
        TemplateRecord &r = document.record();
        // Three boxes are set up. Box 1 gets a size and a 20-point font, box 2 is placed above and
        // left of the paper and is smaller than the minimum, and box 3 is placed at x 5000.
        r.setMessageBoxCount(3);
        r.setMessageBoxPos(1, {100, 300});
        r.setMessageBoxSize(1, QSize(400, 120));
        // The printed text later reads back with point size 20 and colour (200, 0, 0) from this
        // font entry.
        r.setMessageBoxFont(1, {u"宋体"_s, 20, 200, 0, 0});
        r.setMessageBoxPos(2, {-5, -7});
        r.setMessageBoxSize(2, QSize(10, 5));
        r.setMessageBoxPos(3, {5000, 40});
        r.setIconVisible(true);
        r.setIconRect(QRect(700, 50, 90, 120));
        // Box 2 takes its text from a two-line list file, which the build joins with a newline.
        // Boxes 1 and 3 have no file and fall back to 留言1 and 留言3.
        QVERIFY(jianjie::settings::ListFile::write(MessageFiles::path(u"快递单"_s, 2), {u"易碎"_s, u"轻放"_s}));
        QVERIFY(IconAndMessages::saveIconPath(WaybillFiller::emptyPhotoPath()));

        FilledWaybill waybill = FilledWaybill::build(document);
        QCOMPARE(waybill.messages.size(), 3);
        QCOMPARE(waybill.messages[0].text, u"留言1"_s);
        QCOMPARE(waybill.messages[1].text, u"易碎\n轻放"_s);
        QCOMPARE(waybill.messages[2].text, u"留言3"_s);
        QCOMPARE(IconAndMessages::texts(waybill.messages), (QStringList{u"留言1"_s, u"易碎\n轻放"_s, u"留言3"_s}));
        // Raised to the smallest box, pulled back onto the paper.
        QCOMPARE(waybill.messages[1].rect, QRect(0, 0, 30, 20));
        QCOMPARE(waybill.messages[2].rect.topLeft(), QPoint(0, 40));
        QCOMPARE(waybill.icon.path, WaybillFiller::emptyPhotoPath());
        // The icon picture loaded from the empty-photo path reads back at 120 × 160.
        QCOMPARE(waybill.icon.picture.size(), QSize(120, 160));

        // A two-line text is put into box 1 so that the line spacing can be measured on the
        // printed page.
        waybill.messages[0].text = u"第一行\n第二行"_s;
        RecordingTarget printer(QSize(600, 600));
        const RecordingTarget::Page page = draw(waybill, Mode::Print, printer);
        const RecordingTarget::Draw *first = page.text(u"第一行"_s);
        const RecordingTarget::Draw *second = page.text(u"第二行"_s);
        QVERIFY(first && second);
        // A 20-point box prints its lines 26 designer pixels apart, whatever the scale.
        const double mmPerPixel = 1 / 3.78 * 7.1 / 180 * 25.4;
        // mmPerPixel is 1 / 3.78 × 7.1 / 180 × 25.4 ≈ 0.2650 mm, so the two lines must be about 26
        // × 0.2650 ≈ 6.89 mm apart, within one 600-dpi dot.
        QVERIFY(qAbs(second->rectMm.y() - first->rectMm.y() - 26 * mmPerPixel) <= 25.4 / 600);
        QCOMPARE(second->rectMm.x(), first->rectMm.x());
        QCOMPARE(first->pointSize, 20.0);
        QCOMPARE(first->colour, QColor(200, 0, 0));

        const QList<RecordingTarget::Draw> images = drawsOf(page, RecordingTarget::Kind::Image);
        QCOMPARE(images.size(), 1);
        // fx is 600 / 180 × 7.1 ≈ 23.67. Icon coordinates are divided by 3.78 and multiplied by
        // fx, so x 700 becomes 700 / 3.78 × 23.67 ≈ 4382.7, which rounds to 4383.
        const double fx = 600 / 180.0 * 7.1;
        QCOMPARE(images[0].rect.toRect(), QRect(qRound(700 / 3.78 * fx), qRound(50 / 3.78 * fx),
                                                qRound(90 / 3.78 * fx), qRound(120 / 3.78 * fx)));
        // The image keeps its own 120 × 160 pixels, and only its drawn rectangle is scaled.
        QCOMPARE(images[0].imageSize, QSize(120, 160));
    }
};

JIANJIE_TEST_MAIN(TestWaybillPainter)
#include "TestWaybillPainter.moc"
