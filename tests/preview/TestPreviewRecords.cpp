#include "SheetPanel.h"
#include "Tylxfw.h"

#include "PrintFixture.h"

#include "FilledWaybill.h"

#include "Desk.h"
#include "RecordingTarget.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"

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

    std::unique_ptr<test::InstalledCopy> m_copy;
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<test::Desk> m_desk;

    QStringList textsOnSheet(Tylxfw &window)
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
        m_copy = std::make_unique<test::InstalledCopy>();
        m_server = std::make_unique<test::ServerFixture>();
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        platform::Prompter::setInstance(m_prompter.get());
        m_desk = std::make_unique<test::Desk>(m_server->host());
        QVERIFY(m_desk->open(u"客户基本数据"_s));
    }

    void cleanup()
    {
        m_desk.reset();
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        m_server.reset();
        m_copy.reset();
    }

    void pagingMovesTheRecords()
    {
        data::ClientDataset &khzl = *m_desk->module.khzl;
        QVERIFY(khzl.recordCount() >= 3);
        QVERIFY(khzl.moveTo(1));
        const auto phone = [&khzl](int row) { return khzl.value(row, khzl.fieldIndex(u"手机"_s)).toString(); };

        templates::TemplateDocument document = m_copy->open(u"快递单"_s);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        Tylxfw window(m_desk->module, document, waybill);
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
        QVERIFY(m_prompter->messages().isEmpty());
    }
};

JIANJIE_TEST_MAIN(TestPreviewRecords)
#include "TestPreviewRecords.moc"
