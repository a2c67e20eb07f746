#include "BrowserRecords.h"
#include "LabelSheets.h"

#include "DemoDesk.h"

#include "FilledWaybill.h"

#include "RecordingTarget.h"

#include "TestMain.h"

using namespace jianjie;
using namespace jianjie::labels;
using namespace Qt::StringLiterals;
using printing::RecordingTarget;

// Label sheets over the record browser of a desk logged in to a test server, with pages so
// small that one sheet's records lie on several browser pages.
class TestLabelBrowserPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::DemoDesk> m_demo;
    test::Desk *m_desk = nullptr;

    // The mobile numbers of the whole table in the browser's order.
    QStringList allPhones()
    {
        data::DataModule &module = m_desk->module;
        module.openQuery(*module.s2, {u"select 手机 from 客户基本数据"_s, u"order by ID"_s});
        module.s2->fetchAll();
        QStringList phones;
        for (int row = 0; row < module.s2->recordCount(); ++row)
            phones.append(module.s2->value(row, 0).toString());
        module.s2->close();
        return phones;
    }

private slots:
    void init()
    {
        m_demo = std::make_unique<test::DemoDesk>(4);
        QVERIFY(m_demo->isOpen());
        m_desk = m_demo->desk.get();
    }

    void cleanup()
    {
        m_demo.reset();
    }

    void sheetReachesRecordsOnOtherPages_data()
    {
        QTest::addColumn<qint64>("sheet");

        // 3 × 3 labels of 70 × 99 mm: sheet 2 holds records 9..17, on browser pages 3 to 5.
        QTest::newRow("sheetAcrossThreePages") << qint64(2);
        // Back to page 1 from wherever the browser stands.
        QTest::newRow("firstSheetFromLaterPage") << qint64(1);
    }

    void sheetReachesRecordsOnOtherPages()
    {
        QFETCH(qint64, sheet);

        data::DataModule &module = m_desk->module;
        const QStringList phones = allPhones();
        QVERIFY2(phones.size() >= 18, "the demo table needs two sheets of records");
        QVERIFY(m_desk->browser.setCurrentPage(3));
        QVERIFY(module.khzl->moveTo(2));

        templates::TemplateDocument document = m_demo->copy.open(u"A4地址标签"_s);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        BrowserRecords records(module, m_desk->browser);
        QCOMPARE(records.total(), qint64(phones.size()));
        const LabelGrid grid(QSize(700, 990), QSize(2100, 2970), templates::TemplateRecord::FeedDirection::Vertical);
        LabelSheets sheets(document, waybill, records, records.total(), nullptr, grid);

        RecordingTarget screen;
        screen.beginDocument(u"preview"_s);
        QCOMPARE(sheets.previewSheet(screen.painter(), 2.0, sheet), 9);
        screen.endDocument();

        const RecordingTarget::Page page = screen.printedPages().constFirst();
        const qint64 first = grid.firstRecord(sheet);
        for (qsizetype k = 0; k < phones.size(); ++k) {
            const bool onSheet = k >= first && k < first + 9;
            QVERIFY2(bool(page.text(phones.at(k))) == onSheet, qPrintable(u"record %1"_s.arg(k + 1)));
        }
        // The browser shows the page and the record it showed before.
        QCOMPARE(m_desk->browser.currentPage(), qint64(3));
        QCOMPARE(module.khzl->currentRow(), 2);
        QCOMPARE(module.khzl->fieldValue(u"手机"_s).toString(), phones.at(10));
    }

    void closedRecordPageHasNoLabels()
    {
        m_desk->module.khzl->close();
        BrowserRecords records(m_desk->module, m_desk->browser);
        QCOMPARE(records.total(), qint64(0));
        QVERIFY(!records.moveTo(0));
    }
};

JIANJIE_TEST_MAIN(TestLabelBrowserPages)
#include "TestLabelBrowserPages.moc"
