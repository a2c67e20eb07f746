/*
 * Drives BatchPrintDialog through its named child widgets on a DemoDesk. It prints onto recording
 * targets and checks what was printed, the run report, the counters and the prompts. init builds a
 * fresh demo desk, template, filled waybill and PrintCommands for every test, each taking
 * references to the ones before it, and cleanup releases them in the reverse order. openDialog
 * wires a BatchPrintDesk of callbacks to this fixture's fields, so opened targets, feed choices
 * and auto-printer toggles are counted here. Every opened target adds its recorded documents to
 * m_printed when it is destroyed. Tests set m_stopAt or m_cancelFile before pressing a button to
 * steer the next target.
 */
#include "BatchPrintDialog.h"

#include "DemoDesk.h"

#include "FilledWaybill.h"
#include "PrintCalibration.h"
#include "PrintCounters.h"
#include "PrintMessages.h"
#include "RecordingTarget.h"

#include "ListFile.h"

#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace jianjie;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using printing::RecordingTarget;
using printing::ui::BatchPrintDesk;
using printing::ui::BatchPrintDialog;

namespace {

// This fixed date is passed both to the dialog and to PrintCounters::load, so the written and the
// read-back counts fall on the same day.
const QDate today(2026, 12, 12);

// A recording printer that presses "停止打印" as its `stopAt`-th page begins, as a user would
// while the run is going, and leaves what it recorded in `kept` when the run lets it go.
class StoppingTarget : public RecordingTarget
{
public:
    StoppingTarget(BatchPrintDialog *dialog, int stopAt, QList<Document> *kept)
        : m_dialog(dialog)
        , m_stopAt(stopAt)
        , m_kept(kept)
    {
    }
    // The recorded documents are appended to the test's list on destruction, so they outlive the
    // target handed to the dialog.
    ~StoppingTarget() override { *m_kept += documents(); }
    bool newPage() override
    {
        // m_pages starts at 1 for the first page, which begins without newPage. With stopAt 4, the
        // third newPage call makes it 4 and the button is clicked as the fourth page begins. A
        // stopAt of 0 never matches.
        if (++m_pages == m_stopAt)
            m_dialog->findChild<QPushButton *>(u"stopPrint"_s)->click();
        // The base newPage still runs after the click, so the stop takes effect only after this
        // page.
        return RecordingTarget::newPage();
    }

private:
    // The dialog pointer is read from m_dialog when the target is opened, and is used only while
    // that dialog runs.
    BatchPrintDialog *m_dialog;
    int m_stopAt;
    QList<Document> *m_kept;
    int m_pages = 1;
};

} // namespace

// The batch dialog on a desk logged in to a test server with the demo orders in the browser and
// the installed express waybill, printing onto recording printers.
class BatchPrintDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::DemoDesk> m_demo;
    data::DataModule *m_module = nullptr;
    platform::ScriptedPrompter *m_prompter = nullptr;
    std::unique_ptr<TemplateDocument> m_document;
    std::unique_ptr<FilledWaybill> m_waybill;
    std::unique_ptr<PrintCommands> m_commands;
    std::unique_ptr<BatchPrintDialog> m_dialog;
    int m_targetsOpened = 0;
    int m_stopAt = 0;
    bool m_cancelFile = false;
    QList<TemplateRecord::FeedDirection> m_feeds;
    QList<bool> m_autoPrinter;
    QList<RecordingTarget::Document> m_printed;

    // The demo module's client dataset: tests move its current row and read field values from it.
    data::ClientDataset &khzl() { return *m_module->khzl; }

    // recordTotal defaults to 300. continueWalksTheRangeToTheEnd passes 25 so that the range runs
    // out.
    BatchPrintDialog &openDialog(qint64 recordTotal = 300)
    {
        BatchPrintDesk desk;
        // The selection comes back as 5 then 2, and scopesPrintTheirRecords expects rows in that
        // order, not sorted.
        desk.selectedRows = [] { return QList<int>{5, 2}; };
        desk.showPageOf = [](qint64) { return true; };
        desk.firstNumber = [] { return qint64(1); };
        desk.recordTotal = [recordTotal] { return recordTotal; };
        desk.chooseFeed = [this](TemplateRecord::FeedDirection direction) { m_feeds << direction; };
        desk.autoPrinterChanged = [this](bool on) { m_autoPrinter << on; };
        desk.openTarget = [this](const QString &) -> std::unique_ptr<printing::PrintTarget> {
            // Each request is counted even when m_cancelFile makes it return nullptr, the way a
            // cancelled file choice does.
            ++m_targetsOpened;
            if (m_cancelFile)
                return nullptr;
            // m_dialog is read only when a button starts a run, by which time the assignment below
            // has set it.
            return std::make_unique<StoppingTarget>(m_dialog.get(), m_stopAt, &m_printed);
        };
        desk.destinations = {u"记录打印机"_s, u"PDF文件"_s};
        desk.currentDestination = u"记录打印机"_s;
        // Assigning here destroys any earlier dialog before the new one is used.
        m_dialog = std::make_unique<BatchPrintDialog>(*m_module, *m_commands, m_document->record(),
                                                      m_document->name(), std::move(desk), today);
        return *m_dialog;
    }

    template<typename Widget>
    Widget *control(const QString &name)
    {
        Widget *widget = m_dialog->findChild<Widget *>(name);
        // qFatal ends the whole run when a named control is missing, since every later step would
        // use it.
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }

    void click(const QString &name) { control<QAbstractButton>(name)->click(); }

    void setRange(const QString &from, const QString &to)
    {
        // The range scope is clicked first, so the dialog is in range mode before the bounds are
        // typed.
        click(u"scopeRange"_s);
        control<QLineEdit>(u"rangeFrom"_s)->setText(from);
        control<QLineEdit>(u"rangeTo"_s)->setText(to);
    }

    // Rows are zero-based: records 11 to 20 are reported as rows 10 to 19.
    QList<int> printedRows() const { return m_dialog->lastReport().printedRows(); }

private slots:
    void init()
    {
        m_demo = std::make_unique<test::DemoDesk>();
        QVERIFY(m_demo->isOpen());
        m_module = &m_demo->desk->module;
        m_prompter = &m_demo->prompter;
        m_module->openQuery(*m_module->me, {u"Select * from 用户基本资料"_s});

        m_document = std::make_unique<TemplateDocument>(m_demo->copy.open(u"快递单"_s));
        // Auto printer is switched on in each test, and feedAndAutoPrinterGoToTheMainWindow
        // expects its box checked.
        m_document->record().setAutoPrinter(true);
        m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
        m_commands = std::make_unique<PrintCommands>(*m_module, *m_document, *m_waybill);
        // These counters and lists are reset here because QTest runs every test function on the
        // same fixture object.
        m_targetsOpened = 0;
        m_stopAt = 0;
        m_cancelFile = false;
        m_feeds.clear();
        m_autoPrinter.clear();
        m_printed.clear();
    }

    void cleanup()
    {
        m_dialog.reset();
        m_commands.reset();
        m_waybill.reset();
        m_document.reset();
        m_demo.reset();
    }

    void calibrationShownForThePrinterNotThePdf()
    {
        // The stored calibration has offsets 1.5 and -0.8 mm and scales 1.004 and 0.998. The label
        // shows the offsets signed and the scales to four decimals.
        QVERIFY(CalibrationStore::save(u"记录打印机"_s, u"快递单"_s, {1.5, -0.8, 1.004, 0.998}));
        openDialog();
        QCOMPARE(control<QLabel>(u"calibrationText"_s)->text(),
                 u"校准：水平 +1.5 mm ×1.0040，垂直 -0.8 mm ×0.9980"_s);
        QVERIFY(control<QPushButton>(u"calibrate"_s)->isEnabled());
        auto *destination = control<QComboBox>(u"printerName"_s);
        destination->setCurrentIndex(1);
        // activated is emitted by hand because setCurrentIndex does not emit it. Only a user's
        // choice does.
        emit destination->activated(1);
        QCOMPARE(control<QLabel>(u"calibrationText"_s)->text(), u"校准：PDF文件按模板原样输出，不校准"_s);
        QVERIFY(!control<QPushButton>(u"calibrate"_s)->isEnabled());
    }

    void calibrateWithARuler()
    {
        openDialog();
        QCOMPARE(control<QLabel>(u"calibrationText"_s)->text(), u"校准：未校准"_s);
        bool answered = false;
        // The clerk prints the sheet, measures the crosses 1.5 mm right and 0.8 mm high of where
        // they belong on the 230 × 127 mm waybill, and saves.
        QTimer::singleShot(0, this, [&answered] {
            QWidget *window = QApplication::activeModalWidget();
            // Any other modal window leaves answered false, and the check after the click fails.
            if (!window || window->objectName() != u"CalibrationDialog"_s)
                return;
            window->findChild<QPushButton *>(u"printSheet"_s)->click();
            // The typed crosses lie 210 mm apart across (221.5 − 11.5) and 107 mm apart down
            // (116.2 − 9.2). The saved scales come out at 1.0000 and the offsets at +1.5 and −0.8
            // mm.
            const QStringList typed{u"11.5"_s, u"9.2"_s, u"221.5"_s, u"116.2"_s};
            const QStringList fields{u"firstCrossX"_s, u"firstCrossY"_s, u"secondCrossX"_s, u"secondCrossY"_s};
            for (int i = 0; i < 4; ++i)
                window->findChild<QLineEdit *>(fields.at(i))->setText(typed.at(i));
            window->findChild<QPushButton *>(u"saveCalibration"_s)->click();
            answered = true;
        });
        click(u"calibrate"_s);
        QVERIFY(answered);
        // Printing the sheet opens one target, which records a single document titled 校准页 on the
        // template's paper.
        QCOMPARE(m_printed.size(), 1);
        QCOMPARE(m_printed.constFirst().title, u"校准页"_s);
        QCOMPARE(m_printed.constFirst().paper, PrintCommands::paperFor(m_document->record()));
        const PrintCalibration kept = CalibrationStore::load(u"记录打印机"_s, u"快递单"_s);
        QVERIFY(qAbs(kept.offsetXMm - 1.5) < 1e-9 && qAbs(kept.offsetYMm + 0.8) < 1e-9);
        QVERIFY(qAbs(kept.scaleX - 1) < 1e-9 && qAbs(kept.scaleY - 1) < 1e-9);
        QCOMPARE(control<QLabel>(u"calibrationText"_s)->text(), u"校准：水平 +1.5 mm ×1.0000，垂直 -0.8 mm ×1.0000"_s);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    void rangeFieldsOnlyWithRange_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all") << u"scopeAll"_s << false;
        QTest::newRow("current") << u"scopeCurrent"_s << false;
        QTest::newRow("selected") << u"scopeSelected"_s << false;
        QTest::newRow("range") << u"scopeRange"_s << true;
    }

    void rangeFieldsOnlyWithRange()
    {
        QFETCH(QString, scope);
        QFETCH(bool, enabled);
        openDialog();
        // A new dialog starts on the current-record scope.
        QVERIFY(control<QRadioButton>(u"scopeCurrent"_s)->isChecked());
        click(scope);
        QCOMPARE(control<QLineEdit>(u"rangeFrom"_s)->isEnabled(), enabled);
        QCOMPARE(control<QLineEdit>(u"rangeTo"_s)->isEnabled(), enabled);
        // 继续打印 is enabled under the range scope only, together with the two range fields.
        QCOMPARE(control<QPushButton>(u"continuePrint"_s)->isEnabled(), enabled);
    }

    void scopesPrintTheirRecords_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("forms");
        // Current row 4 with 2 copies gives two forms of the same row. Selected rows print once
        // each, in the order selectedRows returns them.
        QTest::newRow("currentTwice") << u"scopeCurrent"_s << 2 << QList<int>{4} << 2;
        QTest::newRow("selectedInSelectionOrder") << u"scopeSelected"_s << 1 << QList<int>{5, 2} << 2;
    }

    void scopesPrintTheirRecords()
    {
        QFETCH(QString, scope);
        QFETCH(int, copies);
        QFETCH(QList<int>, rows);
        QFETCH(int, forms);
        // The cursor is moved to row 4 before the dialog opens, so that is the row the current
        // scope prints.
        QVERIFY(khzl().moveTo(4));
        openDialog();
        click(scope);
        control<QSpinBox>(u"copies"_s)->setValue(copies);
        click(u"startPrint"_s);
        QCOMPARE(printedRows(), rows);
        QCOMPARE(m_dialog->lastReport().forms, forms);
        QCOMPARE(control<QLineEdit>(u"runCount"_s)->text(), QString::number(forms));
        // Both counters show the forms of this single run.
        QCOMPARE(control<QLineEdit>(u"todayCount"_s)->text(), QString::number(forms));
        QCOMPARE(control<QLabel>(u"statusText"_s)->text(), PrintMessages::finished);
    }

    // 1..10 of 25 records, then 继续打印 twice: 11..20, 21..25, then nothing is left.
    void continueWalksTheRangeToTheEnd()
    {
        openDialog(25);
        setRange(u"1"_s, u"10"_s);
        click(u"startPrint"_s);
        QCOMPARE(printedRows().size(), 10);
        click(u"continuePrint"_s);
        QCOMPARE(control<QLineEdit>(u"rangeFrom"_s)->text(), u"11"_s);
        QCOMPARE(control<QLineEdit>(u"rangeTo"_s)->text(), u"20"_s);
        QCOMPARE(printedRows(), (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
        click(u"continuePrint"_s);
        QCOMPARE(printedRows(), (QList<int>{20, 21, 22, 23, 24}));
        QVERIFY(m_prompter->messages().isEmpty());
        // A fourth press finds nothing left within the 25 records and only prompts.
        // m_targetsOpened stays at 3, one target for each run that printed.
        click(u"continuePrint"_s);
        QCOMPARE(m_prompter->messages(), QStringList{PrintMessages::allPrinted});
        QCOMPARE(m_targetsOpened, 3);
        // Today's count adds up 10 + 10 + 5 over the three runs made in one dialog.
        QCOMPARE(control<QLineEdit>(u"todayCount"_s)->text(), u"25"_s);
    }

    void fieldsThatStopARun_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("fromNotANumber") << u"scopeRange"_s << u"x"_s << u"5"_s << u"startPrint"_s
                                        << u"“x”不是有效的整数！"_s;
        QTest::newRow("toNotANumber") << u"scopeRange"_s << u"1"_s << u"5.5"_s << u"continuePrint"_s
                                      << u"“5.5”不是有效的整数！"_s;
        QTest::newRow("backwards") << u"scopeRange"_s << u"9"_s << u"3"_s << u"startPrint"_s << u"记录范围不正确！"_s;
        QTest::newRow("continueWithoutRange") << u"scopeAll"_s << u"1"_s << u"1"_s << u"continuePrint"_s
                                              << PrintMessages::rangeOnly;
    }

    void fieldsThatStopARun()
    {
        QFETCH(QString, scope);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, button);
        QFETCH(QString, message);
        openDialog();
        // The range is typed before the scope is chosen, so the continueWithoutRange row has valid
        // bounds yet a non-range scope.
        setRange(from, to);
        click(scope);
        // "继续打印" is greyed without a range; its handler must refuse all the same.
        QPushButton *pressed = control<QPushButton>(button);
        pressed->setEnabled(true);
        pressed->click();
        QCOMPARE(m_prompter->messages(), QStringList{message});
        // No refused run opens a target, so each run is checked before a file or printer is asked
        // for.
        QCOMPARE(m_targetsOpened, 0);
    }

    void correctionThatIsNoNumberPrintsNothing()
    {
        openDialog();
        // Correction values are given as text. 1x is no number, so the run stops before any form
        // prints.
        m_dialog->setCorrection(u"1x"_s, u"0"_s);
        click(u"startPrint"_s);
        QCOMPARE(m_prompter->messages(), QStringList{PrintMessages::correctionNotNumbers});
        QCOMPARE(m_dialog->lastReport().forms, 0);
    }

    // Stopping between forms keeps what printed, counts only that, and says so.
    void stopBetweenForms()
    {
        openDialog();
        // The all scope gives far more forms than the stop point, so only the stop can end the run
        // at four.
        click(u"scopeAll"_s);
        m_stopAt = 4;
        click(u"startPrint"_s);
        QCOMPARE(m_dialog->lastReport().status, PrintReport::Status::Cancelled);
        // The form whose page had begun is finished; none follows it.
        QCOMPARE(m_dialog->lastReport().forms, 4);
        QCOMPARE(control<QLineEdit>(u"todayCount"_s)->text(), u"4"_s);
        QVERIFY(control<QLabel>(u"statusText"_s)->text().contains(u"4"_s));
        QVERIFY(control<QPushButton>(u"startPrint"_s)->isEnabled());
        // After the stop the dialog is ready for another run: start is enabled again and stop is
        // greyed.
        QVERIFY(!control<QPushButton>(u"stopPrint"_s)->isEnabled());
    }

    void cancelledFileChoicePrintsNothing()
    {
        openDialog();
        m_cancelFile = true;
        // openTarget returns nullptr here. The dialog asks once, counts nothing and leaves the
        // status at 工作状态.
        click(u"startPrint"_s);
        QCOMPARE(m_targetsOpened, 1);
        QCOMPARE(control<QLineEdit>(u"todayCount"_s)->text(), u"0"_s);
        QCOMPARE(control<QLabel>(u"statusText"_s)->text(), u"工作状态"_s);
    }

    void countersWrittenOnClose_data()
    {
        QTest::addColumn<bool>("byBack");
        QTest::newRow("back") << true;
        QTest::newRow("closeBox") << false;
    }

    void countersWrittenOnClose()
    {
        QFETCH(bool, byBack);
        QVERIFY(QDir().mkpath(QFileInfo(PrintCounters::totalPath()).path()));
        // The total counter file is given 40 before the dialog opens, and the dialog's total field
        // starts there.
        QVERIFY(settings::ListFile::writeValue(PrintCounters::totalPath(), u"40"_s));
        openDialog();
        QCOMPARE(control<QLineEdit>(u"totalCount"_s)->text(), u"40"_s);
        control<QSpinBox>(u"copies"_s)->setValue(3);
        // Three copies of the current record make three forms.
        click(u"startPrint"_s);
        if (byBack)
            click(u"back"_s);
        else
            m_dialog->close();
        // Both ways of leaving must store the counters: 3 for today and 40 + 3 in total.
        const PrintCounters stored = PrintCounters::load(today);
        QCOMPARE(stored.today(), 3);
        QCOMPARE(stored.total(), 43);
    }

    // The batch of a label template prints sheets: 30 records on 70 × 37 mm labels, 24 to an
    // A4 sheet, are two pages of one job, the second holding records 25 to 30.
    void labelTemplatePrintsSheets()
    {
        // The template, waybill and commands are replaced with ones for the label template, in the
        // same order as in init, because each is built from the one before.
        m_document = std::make_unique<TemplateDocument>(m_demo->copy.open(u"A4地址标签"_s));
        m_document->record().setAutoPrinter(true);
        m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
        m_commands = std::make_unique<PrintCommands>(*m_module, *m_document, *m_waybill);
        openDialog();
        setRange(u"1"_s, u"30"_s);
        click(u"startPrint"_s);

        QCOMPARE(m_printed.size(), 1);
        // A4 portrait in tenths of a millimetre, 210 × 297 mm, rather than the label's own size.
        QCOMPARE(m_printed.constFirst().paper, (printing::PaperSetup{QPageLayout::Portrait, 2100, 2970}));
        const QList<RecordingTarget::Page> pages = m_printed.constFirst().pages;
        QCOMPARE(pages.size(), 2);
        const auto rowsOn = [this](const RecordingTarget::Page &page) {
            QList<int> rows;
            for (int row = 0; row < 30; ++row) {
                // A record counts as being on a page when its 手机 value appears there as drawn
                // text. This relies on rows 0 to 29 having different values.
                if (page.text(khzl().value(row, khzl().fieldIndex(u"手机"_s)).toString()))
                    rows.append(row);
            }
            return rows;
        };
        QCOMPARE(rowsOn(pages.at(0)).size(), 24);
        // The first 24 records fill the first sheet, so rows 24 to 29, records 25 to 30, land on
        // the second.
        QCOMPARE(rowsOn(pages.at(1)), (QList<int>{24, 25, 26, 27, 28, 29}));
        // forms counts records, not sheets, so it is 30 for two pages.
        QCOMPARE(m_dialog->lastReport().forms, 30);
        QCOMPARE(control<QLineEdit>(u"runCount"_s)->text(), u"30"_s);
        QCOMPARE(control<QLabel>(u"statusText"_s)->text(), PrintMessages::finished);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    // What did not print is in the run's final report.
    void runReportsWhatDidNotPrint()
    {
        // Label 1 is renamed to a field the records lack, and the waybill is rebuilt so that the
        // change reaches the paint. Both selected forms still print, and a single prompt at the
        // end names the missing field after a \r.
        m_document->record().setSxrName(1, u"客户等级"_s);
        *m_waybill = FilledWaybill::build(*m_document);
        openDialog();
        click(u"scopeSelected"_s);
        click(u"startPrint"_s);
        QCOMPARE(m_dialog->lastReport().forms, 2);
        QCOMPARE(m_prompter->messages(), QStringList{u"以下内容没有打印：\r记录中没有这些字段：客户等级"_s});
    }

    void feedAndAutoPrinterGoToTheMainWindow()
    {
        openDialog();
        click(u"feedVertical"_s);
        // The feed choice is not applied by the dialog but handed to the desk's chooseFeed
        // callback.
        QCOMPARE(m_feeds, QList<TemplateRecord::FeedDirection>{TemplateRecord::FeedDirection::Vertical});
        QVERIFY(control<QCheckBox>(u"autoPrinter"_s)->isChecked());
        click(u"autoPrinter"_s);
        // Unchecking writes false into the template record and also reports it once through
        // autoPrinterChanged.
        QCOMPARE(m_document->record().autoPrinter(), false);
        QCOMPARE(m_autoPrinter, QList<bool>{false});
    }
};

JIANJIE_TEST_MAIN(BatchPrintDialogTest)
#include "BatchPrintDialogTest.moc"
