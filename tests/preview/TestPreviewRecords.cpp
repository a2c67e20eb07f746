/*
 * Checks the waybill and label previews against a desk that holds the demo orders. Each test opens
 * a template from the demo's installed copy, builds a FilledWaybill from it and shows a preview
 * over the desk's data module. It reads back what the sheet panel paints by rendering the panel
 * into a RecordingTarget and looking at the drawn texts, their rectangles and their clips. Paging
 * is driven through the window's buttons and checked on the khzl dataset's current row and on the
 * page labels. init opens a new DemoDesk before every test and cleanup destroys it, so no test
 * sees another test's record position or prompter answers.
 */
#include "PreviewEntry.h"
#include "SheetPanel.h"
#include "WaybillPreview.h"
#include "ZoomBox.h"

#include "DemoDesk.h"

#include "FilledWaybill.h"
#include "TemplateDocument.h"

#include "RecordBrowser.h"

#include "RecordingTarget.h"

#include "TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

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

    // Paints the panel named "sheet" onto paper of 9999 by 9999, larger than any form, so nothing
    // is lost at the page edge. It returns the one page recorded, with every draw's rectangle and
    // clip.
    static RecordingTarget::Page renderedSheet(QWidget &window)
    {
        RecordingTarget screen(QSize(96, 96));
        screen.setUpPaper({QPageLayout::Portrait, 9999, 9999});
        screen.beginDocument(u"preview"_s);
        window.findChild<SheetPanel *>(u"sheet"_s)->render(&screen.painter());
        screen.endDocument();
        return screen.printedPages().constFirst();
    }

    // Renders the same panel as renderedSheet but on the target's own paper, and keeps only the
    // strings drawn, in drawing order, for contains() checks.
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
        // Row 1 counts from zero, so it leaves a record on each side to page to. The page label
        // counts from one, so it reads 2.
        QVERIFY(khzl.moveTo(1));
        // Reads the 手机 field of a row: the text that tells which record the sheet is filled from.
        const auto phone = [&khzl](int row) { return khzl.value(row, khzl.fieldIndex(u"手机"_s)).toString(); };

        templates::TemplateDocument document = m_demo->copy.open(u"快递单"_s);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        WaybillPreview window(m_demo->desk->module, document, waybill);
        window.show();
        QLabel *number = window.findChild<QLabel *>(u"pageNumber"_s);
        QCOMPARE(number->text(), u"2"_s);
        // The count is one page per record.
        QCOMPARE(window.findChild<QLabel *>(u"pageCount"_s)->text(), QString::number(khzl.recordCount()));
        QVERIFY(textsOnSheet(window).contains(phone(1)));

        QTest::mouseClick(window.findChild<QPushButton *>(u"nextButton"_s), Qt::LeftButton);
        // Next moves the dataset itself, not only the label, and the sheet follows: row 2's phone
        // shows and row 1's is gone.
        QCOMPARE(khzl.currentRow(), 2);
        QCOMPARE(number->text(), u"3"_s);
        const QStringList third = textsOnSheet(window);
        QVERIFY(third.contains(phone(2)));
        QVERIFY(!third.contains(phone(1)));

        QTest::mouseClick(window.findChild<QPushButton *>(u"priorButton"_s), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton *>(u"priorButton"_s), Qt::LeftButton);
        // Two steps back from row 2 land on the first record.
        QCOMPARE(khzl.currentRow(), 0);
        QCOMPARE(number->text(), u"1"_s);
        // Nothing before the first record.
        QTest::mouseClick(window.findChild<QPushButton *>(u"priorButton"_s), Qt::LeftButton);
        QCOMPARE(number->text(), u"1"_s);
        // Stopping at the first record raises no message.
        QVERIFY(m_demo->prompter.messages().isEmpty());
    }

    // The preview shows the whole form of every ready template, filled with the demo orders,
    // at every zoom and on the sheet of a feeding mode: nothing is cut off at the sheet's edge.
    void wholeFormOnTheSheet_data()
    {
        // Each form gets four rows on the feed direction's sheet, one per zoom, and three rows at
        // 50 % for feeding modes 1, 3 and 6, which makes 21 rows in all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<int>("feedMode");  // 0: the sheet of the feed direction

        for (const QString &name : {u"快递单"_s, u"信封"_s, u"汇款单"_s}) {
            for (const QString &zoom : {u"25%"_s, u"50%"_s, u"75%"_s, u"100%"_s})
                QTest::addRow("%s_%s", qPrintable(name), qPrintable(zoom)) << name << zoom << 0;
            for (const int mode : {1, 3, 6})
                QTest::addRow("%s_feedMode%d", qPrintable(name), mode) << name << u"50%"_s << mode;
        }
    }

    void wholeFormOnTheSheet()
    {
        QFETCH(QString, name);
        QFETCH(QString, zoom);
        QFETCH(int, feedMode);

        data::DataModule &module = m_demo->desk->module;
        module.openQuery(*module.me, {u"Select * from 用户基本资料"_s});
        QVERIFY(module.khzl->moveTo(6));
        templates::TemplateDocument document = m_demo->copy.open(name);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        WaybillPreview window(m_demo->desk->module, document, waybill);
        window.show();
        window.findChild<ZoomBox *>(u"zoomBox"_s)->setCurrentText(zoom);
        // The first feeding mode puts every ready form's top edge under the printer's reach.
        const QStringList questions = feedMode == 1 ? QStringList{u"对于当前单据，上边距数值过小，需要软件自动调整吗？"_s}
                                                    : QStringList();
        // Only feeding mode 1 is expected to ask, so a declining answer is queued only then.
        // Declining leaves the template's top offset as it is.
        if (!questions.isEmpty())
            m_demo->prompter.answerConfirm(false);
        if (feedMode > 0)
            QTest::mouseClick(window.findChild<QToolButton *>(u"feedMode%1"_s.arg(feedMode)), Qt::LeftButton);
        // The questions must match exactly, so the zoom rows and modes 3 and 6 may ask nothing.
        QCOMPARE(m_demo->prompter.questions(), questions);

        // Kept beside the test, for a person to look at.
        window.resize(1100, 800);
        // chopped(1) drops the % sign, so the 75 % row of 快递单 saves waybill-preview-快递单-75-0.png.
        QVERIFY(window.grab().save(u"waybill-preview-%1-%2-%3.png"_s.arg(name, zoom.chopped(1)).arg(feedMode)));
        const RecordingTarget::Page page = renderedSheet(window);
        // Requiring at least eight texts means an empty sheet cannot pass the cut-off loop.
        QVERIFY(page.texts().size() >= 8);
        // The panel clips what it draws to the sheet.
        const QSize sheet = window.findChild<SheetPanel *>(u"sheet"_s)->size();
        QCOMPARE(page.texts().constFirst().clip, QRectF(QPointF(0, 0), QSizeF(sheet)));
        for (const RecordingTarget::Draw &draw : page.cutOff())
            QFAIL(qPrintable(u"“%1” is cut off at the sheet's edge"_s.arg(draw.text)));
    }

    // The preview places every item at the millimetre the printer puts it: its position over
    // the scale the template was laid out with (3.78 for every ready form, the envelope too,
    // whose picture sets it), plus the offsets.
    void itemsWhereThePrinterPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("expressWaybill") << u"快递单"_s;
        QTest::newRow("envelope") << u"信封"_s;
        QTest::newRow("moneyOrder") << u"汇款单"_s;
    }

    void itemsWhereThePrinterPutsThem()
    {
        QFETCH(QString, name);
        data::DataModule &module = m_demo->desk->module;
        module.openQuery(*module.me, {u"Select * from 用户基本资料"_s});
        QVERIFY(module.khzl->moveTo(2));
        templates::TemplateDocument document = m_demo->copy.open(name);
        // Left 30 and top -10 are tenths of a millimetre: 3 mm across and -1 mm down, the
        // QPointF(3.0, -1.0) added below.
        document.record().setZuoBianJu(30);
        document.record().setShangBianJu(-10);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        WaybillPreview window(module, document, waybill);
        window.show();
        const RecordingTarget::Page page = renderedSheet(window);

        // The preview opens at its default 50 %, which is 2 pixels a millimetre, so pixels divided
        // by zoom give millimetres.
        const double zoom = 2.0;
        int checked = 0;
        for (const templates::FilledItem &item : waybill.recipients + waybill.senders) {
            // Only visible first lines longer than three characters are looked up. Items the page
            // did not draw are skipped.
            const RecordingTarget::Draw *draw = item.line1.visible && item.line1.text.size() > 3
                ? page.text(item.line1.text) : nullptr;
            if (!draw)
                continue;
            // For the express waybill's contact at (507, 62): 507 / 3.78 + 3 = 137.127 mm and 62 /
            // 3.78 - 1 = 15.402 mm.
            const QPointF mm = QPointF(item.line1.pos) / 3.78 + QPointF(3.0, -1.0);
            // The allowed error is 1 / zoom mm on each axis, which is one pixel.
            QVERIFY2(qAbs(draw->rect.left() / zoom - mm.x()) <= 1 / zoom
                         && qAbs(draw->rect.top() / zoom - mm.y()) <= 1 / zoom,
                     qPrintable(u"%1: %2, %3 against %4, %5"_s.arg(item.line1.text).arg(draw->rect.left() / zoom)
                                    .arg(draw->rect.top() / zoom).arg(mm.x()).arg(mm.y())));
            ++checked;
        }
        // At least four items must have been found and checked.
        QVERIFY(checked >= 4);
    }

    // Opening the label preview, turning its sheets and printing one leave the record browser
    // on the page and the record it showed.
    void labelPreviewLeavesTheBrowserWhereItWas()
    {
        // This test replaces the desk that init opened with one built with 10.
        m_demo.reset();
        m_demo = std::make_unique<test::DemoDesk>(10);
        QVERIFY(m_demo->isOpen());
        data::DataModule &module = m_demo->desk->module;
        records::RecordBrowser &browser = m_demo->desk->browser;
        // Page 2 and row 3, and that row's phone, are what the browser must still show after the
        // preview closes.
        QVERIFY(browser.setCurrentPage(2));
        QVERIFY(module.khzl->moveTo(3));
        const QString phone = module.khzl->fieldValue(u"手机"_s).toString();

        templates::TemplateDocument document = m_demo->copy.open(u"A4地址标签"_s);
        document.record().setAutoPrinter(true);
        templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
        auto target = std::make_shared<RecordingTarget>();
        QString opened;
        // Runs once openPreview's modal window is up. It notes the window's object name, paints it
        // with grab(), turns to the next sheet, paints again, prints, and closes the window, which
        // lets openPreview return. With no modal window it does nothing and opened stays empty.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = modal->objectName();
            modal->grab();
            QTest::mouseClick(modal->findChild<QPushButton *>(u"nextButton"_s), Qt::LeftButton);
            modal->grab();
            QTest::mouseClick(modal->findChild<QPushButton *>(u"printButton"_s), Qt::LeftButton);
            modal->close();
        });
        openPreview(module, browser, document, waybill, u"0"_s, u"0"_s, nullptr, PreviewPrinting::to(target));

        // Tylw is the label preview, as toolbarButtonOpens also expects for a label template.
        QCOMPARE(opened, u"Tylw"_s);
        // "打印" sent one page to the target.
        QCOMPARE(target->printedPages().size(), 1);
        QCOMPARE(browser.currentPage(), qint64(2));
        QCOMPARE(module.khzl->currentRow(), 3);
        QCOMPARE(module.khzl->fieldValue(u"手机"_s).toString(), phone);
        QVERIFY(m_demo->prompter.messages().isEmpty());
    }
};

JIANJIE_TEST_MAIN(TestPreviewRecords)
#include "TestPreviewRecords.moc"
