#include "SheetPanel.h"
#include "WaybillPreview.h"

#include "DemoDesk.h"

#include "FilledWaybill.h"

#include "RecordingTarget.h"

#include "TestMain.h"

#include <QLabel>
#include <QPushButton>

using namespace jianjie;
using namespace jianjie::preview;
using namespace Qt::StringLiterals;
using printing::RecordingTarget;

// The waybill preview on a desk with the demo orders: its paging moves the record page and the
// sheet shows the record it stands on.
class TestPreviewRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::DemoDesk> m_demo;

    QStringList textsOnSheet(WaybillPreview &window)
    {
        RecordingTarget screen(QSize(96, 96));
        screen.beginDocument(u"preview"_s);
        window.findChild<SheetPanel *>(u"sheet"_s)->render(&screen.painter());
        screen.endDocument();
        QStringList texts;
        for (const RecordingTarget::Draw &draw : screen.printedPages().constFirst().texts())
            texts.append(draw.text);
        return texts;
    }

private slots:
    void init()
    {
        m_demo = std::make_unique<test::DemoDesk>();
        QVERIFY(m_demo->isOpen());
    }

    void cleanup()
    {
        m_demo.reset();
    }

    void pagingMovesTheRecords()
    {
        data::ClientDataset &khzl = *m_demo->desk->module.khzl;
        QVERIFY(khzl.recordCount() >= 3);
        QVERIFY(khzl.moveTo(1));
        const auto phone = [&khzl](int row) { return khzl.value(row, khzl.fieldIndex(u"手机"_s)).toString(); };

        templates::TemplateDocument document = m_demo->copy.open(u"快递单"_s);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        WaybillPreview window(m_demo->desk->module, document, waybill);
        window.show();
        QLabel *number = window.findChild<QLabel *>(u"pageNumber"_s);
        QCOMPARE(number->text(), u"2"_s);
        QCOMPARE(window.findChild<QLabel *>(u"pageCount"_s)->text(), QString::number(khzl.recordCount()));
        QVERIFY(textsOnSheet(window).contains(phone(1)));

        QTest::mouseClick(window.findChild<QPushButton *>(u"nextButton"_s), Qt::LeftButton);
        QCOMPARE(khzl.currentRow(), 2);
        QCOMPARE(number->text(), u"3"_s);
        const QStringList third = textsOnSheet(window);
        QVERIFY(third.contains(phone(2)));
        QVERIFY(!third.contains(phone(1)));

        QTest::mouseClick(window.findChild<QPushButton *>(u"priorButton"_s), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton *>(u"priorButton"_s), Qt::LeftButton);
        QCOMPARE(khzl.currentRow(), 0);
        QCOMPARE(number->text(), u"1"_s);
        // Nothing before the first record.
        QTest::mouseClick(window.findChild<QPushButton *>(u"priorButton"_s), Qt::LeftButton);
        QCOMPARE(number->text(), u"1"_s);
        QVERIFY(m_demo->prompter.messages().isEmpty());
    }
};

JIANJIE_TEST_MAIN(TestPreviewRecords)
#include "TestPreviewRecords.moc"
