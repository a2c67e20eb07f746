/*
 * Prints each installed template through PrintRun onto a RecordingTarget. It then compares every
 * recorded text, in order, with the text, position and point size that expectedForm computes from
 * the same document and fixture values. Before the positions are checked, the recorded paper's
 * orientation and resolution are checked against the feed.
 */
#include "ExpectedForm.h"
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintCommands.h"
#include "PrintRun.h"
#include "RecordingTarget.h"

#include "TestMain.h"

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;
using jianjie::printing::PaperSetup;
using jianjie::printing::RecordingTarget;

// Lets FeedDirection be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(TemplateRecord::FeedDirection)

// Where the items of the installed templates land on the printer, through the recording
// device: each text within one printer dot of the place the template gives it, at several
// resolutions, both feed directions and with whole-print offsets.
class TestPrintPositions : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;

private slots:
    void initTestCase() { QVERIFY(m_copy.isValid()); }

    void itemsLandWhereTheTemplatePutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("dpi");
        QTest::addColumn<TemplateRecord::FeedDirection>("feed");
        QTest::addColumn<int>("zuo");
        QTest::addColumn<int>("shang");

        const auto horizontal = TemplateRecord::FeedDirection::Horizontal;
        const auto vertical = TemplateRecord::FeedDirection::Vertical;
        // Five rows per template, named by template, dpi and feed. The 600x300 rows use unequal
        // resolutions, so a swapped axis shows up as a wrong position.
        for (const QString &name : {u"快递单"_s, u"信封"_s, u"汇款单"_s, u"A4地址标签"_s}) {
            const QByteArray row = name.toUtf8();
            QTest::newRow(row + "_300dpi_水平") << name << QSize(300, 300) << horizontal << 0 << 0;
            QTest::newRow(row + "_600dpi_垂直_offsets") << name << QSize(600, 600) << vertical << 15 << -20;
            QTest::newRow(row + "_1200dpi_水平_offsets") << name << QSize(1200, 1200) << horizontal << -35 << 42;
            QTest::newRow(row + "_600x300dpi_水平") << name << QSize(600, 300) << horizontal << 7 << 3;
            QTest::newRow(row + "_600x300dpi_垂直") << name << QSize(600, 300) << vertical << 7 << 3;
        }
    }

    void itemsLandWhereTheTemplatePutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QSize, dpi);
        QFETCH(TemplateRecord::FeedDirection, feed);
        QFETCH(int, zuo);
        QFETCH(int, shang);

        TemplateDocument document = m_copy.open(name);
        document.record().setJinZhiFangXiang(feed);
        document.record().setZuoBianJu(zuo);
        document.record().setShangBianJu(shang);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList recordSource = recordList(1);
        RecordList senderSource = senderList();

        RecordingTarget target(dpi);
        QVERIFY(target.setUpPaper(PrintCommands::paperFor(document.record())));
        PrintRun run(document, waybill, recordSource, &senderSource, target);
        const PrintReport report = run.run({{0}, 1, false, name});
        QCOMPARE(report.status, PrintReport::Status::Done);
        QCOMPARE(target.printedPages().size(), 1);

        // The page as the printer sees it: the paper turned for a vertical feed.
        const RecordingTarget::Document &printed = target.documents().constFirst();
        // For Vertical, the recorded resolution must be dpi.transposed(), so 600 × 300 becomes 300
        // × 600.
        const bool landscape = feed == TemplateRecord::FeedDirection::Vertical;
        QCOMPARE(printed.paper.orientation, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(printed.resolution, landscape ? dpi.transposed() : dpi);

        // expectedForm receives the same record and sender values the run printed, so texts must
        // match in order, index by index.
        const QList<ExpectedText> expected = expectedForm(document, recordValues(1), senderValues());
        const QList<RecordingTarget::Draw> texts = printed.pages.constFirst().texts();
        QCOMPARE(texts.size(), expected.size());
        // Each axis gets its own tolerance from the recorded resolution. At 600 × 300 that is 25.4
        // / 600 ≈ 0.042 mm across and 25.4 / 300 ≈ 0.085 mm down.
        const double dotX = 25.4 / printed.resolution.width();
        const double dotY = 25.4 / printed.resolution.height();
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const ExpectedText &want = expected.at(i);
            const RecordingTarget::Draw &got = texts.at(i);
            QCOMPARE(got.text, want.text);
            const QPointF mm = got.rectMm.topLeft();
            // A single QFAIL reports both coordinates of the printed and expected place in one
            // message.
            if (qAbs(mm.x() - want.mm.x()) > dotX || qAbs(mm.y() - want.mm.y()) > dotY)
                QFAIL(qPrintable(u"%1 at %2, %3 mm, not at %4, %5 mm"_s.arg(want.text)
                                     .arg(mm.x())
                                     .arg(mm.y())
                                     .arg(want.mm.x())
                                     .arg(want.mm.y())));
            // The point size must match exactly, with no tolerance.
            QCOMPARE(got.pointSize, qreal(want.points));
        }
    }
};

JIANJIE_TEST_MAIN(TestPrintPositions)
#include "TestPrintPositions.moc"
