/*
 * Exercises the print commands of a desk logged in to a test server: printing the current record
 * or a batch, reprinting a journal run, and choosing paper and the auto-printer preset. Each test
 * gets a fresh installed copy, server, scripted prompter and data module from init, and cleanup
 * tears them down in reverse. Printing goes to recording targets that keep every document, page
 * and drawn text, so a test can tell which record landed on which page by its mobile number. The
 * prompter's answers are queued before a command runs, and its messages and questions are compared
 * afterwards together with the page layout, print counters and the journal table as read straight
 * from the server.
 */
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintCalibration.h"
#include "PrintCommands.h"
#include "PrintCounters.h"
#include "PrintMessages.h"
#include "PrinterTarget.h"
#include "RecordingTarget.h"
#include "TemplateMessages.h"

#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "SqlText.h"
#include "DataModule.h"

#include "TestMain.h"

#include "JournalMessages.h"
#include "PrintJournal.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using printing::PaperSetup;
using printing::RecordingTarget;

// Registering these types lets them serve as columns of the data-driven tests through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(PrintCommands::Scope)
Q_DECLARE_METATYPE(ProblemChoice)

namespace {

// A recording printer that is a file, as a PDF is.
class FileTarget : public RecordingTarget
{
public:
    // Reporting itself as a file is all that sets this target apart: the tests expect no printer
    // calibration applied to it and "PDF" as its printer in the journal.
    bool isFile() const override { return true; }
};

} // namespace
// Needed for the `sheets` column of labelTemplatePrintsSheets, which lists the rows of each label
// sheet.
Q_DECLARE_METATYPE(QList<QList<int>>)

// The print commands on a desk logged in to a test server: the demo orders in khzl, the
// senders in me, the installed express waybill open.
class TestPrintCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::InstalledCopy> m_copy;
    // Every fixture member is created anew in init and reset in cleanup, so no test sees the
    // server rows, template edits or prompter answers of another.
    std::unique_ptr<test::ServerFixture> m_server;
    // Installed as the global Prompter in init; it records every call, message and question and
    // hands out the answers queued with answerPrinter and answerConfirm.
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    // The document, waybill and commands hold on to one another by reference, so whenever the
    // template changes all three are rebuilt in this order (see useLabels).
    std::unique_ptr<TemplateDocument> m_document;
    std::unique_ptr<FilledWaybill> m_waybill;
    std::unique_ptr<PrintCommands> m_commands;

    // Valid only between init and cleanup, since it dereferences the module.
    data::ClientDataset &khzl() { return *m_module->khzl; }

    // The mobile number of row `row` of khzl: what tells the printed forms apart.
    QString phoneOf(int row)
    {
        // Looks the field index up on every call, so it keeps working after the dataset is
        // re-opened or fully fetched.
        return khzl().value(row, khzl().fieldIndex(u"手机"_s)).toString();
    }

    // For each page this gives the first khzl row whose mobile number appears on it, or -1 when
    // none does; the inner loop stops at the first match, so of two rows sharing a number the
    // earlier wins.
    QList<int> rowsOnPages(const QList<RecordingTarget::Page> &pages)
    {
        QList<int> rows;
        for (const RecordingTarget::Page &page : pages) {
            int shown = -1;
            for (int row = 0; row < khzl().recordCount() && shown < 0; ++row) {
                if (page.text(phoneOf(row)))
                    shown = row;
            }
            rows.append(shown);
        }
        return rows;
    }

    // Switches the fixture to the A4 label template with 自动设置打印机 on, rebuilding waybill and
    // commands because each was built from the previous object.
    void useLabels()
    {
        m_document = std::make_unique<TemplateDocument>(m_copy->open(u"A4地址标签"_s));
        m_document->record().setAutoPrinter(true);
        m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
        m_commands = std::make_unique<PrintCommands>(*m_module, *m_document, *m_waybill);
    }

    // Keeps the order of `rows`, so the result can be compared with phonesIn for a sheet filled
    // cell by cell.
    QStringList phonesOf(const QList<int> &rows)
    {
        QStringList phones;
        for (const int row : rows)
            phones.append(phoneOf(row));
        return phones;
    }

    // The mobile numbers on a page in the order they were drawn.
    QStringList phonesIn(const RecordingTarget::Page &page)
    {
        QStringList all;
        // Fetching everything first makes recordCount cover all records, not just those loaded so
        // far; draws whose text is no record's mobile number are then dropped.
        khzl().fetchAll();
        for (int row = 0; row < khzl().recordCount(); ++row)
            all.append(phoneOf(row));
        QStringList phones;
        for (const RecordingTarget::Draw &draw : page.texts()) {
            if (all.contains(draw.text))
                phones.append(draw.text);
        }
        return phones;
    }

    // Cell `cell` of a sheet of 70 × 37 mm labels, filled down the columns, holds the mobile
    // number of `row` where the template puts item 3 (手机, at 144, 34 pixels of 3.78 a mm).
    void checkLabelCell(const RecordingTarget::Page &page, int cell, int row)
    {
        // 600 / 180 × 7.1 ≈ 23.67 device units a millimetre on the 600-dpi target. For cell 10 the
        // column is 10 / 8 = 1 and the row 10 % 8 = 2, so the number should start at about 38.1 +
        // 70 = 108.1 mm across and 9.0 + 74 = 83.0 mm down, within one device unit.
        const double factor = 600 / 180.0 * 7.1;
        const QPointF mm = QPointF(144 / 3.78 + 70.0 * (cell / 8), 34 / 3.78 + 37.0 * (cell % 8));
        const QString phone = phoneOf(row);
        for (const RecordingTarget::Draw &draw : page.texts()) {
            if (draw.text == phone && qAbs(draw.rect.left() - mm.x() * factor) <= 1
                && qAbs(draw.rect.top() - mm.y() * factor) <= 1)
                return;
        }
        // QFAIL only returns from this helper, but the failure it records still fails the calling
        // test.
        QFAIL(qPrintable(u"%1 is not in cell %2"_s.arg(phone).arg(cell)));
    }

    // The 64-bit ID is what the journal stores as 记录ID, so expected journal rows are built from
    // it.
    qint64 idOf(int row) { return khzl().value(row, khzl().fieldIndex(u"ID"_s)).toLongLong(); }

    // The print journal as stored: "记录ID 份数 打印机 模板 表名 打印人" per row, oldest first.
    QStringList journalRows()
    {
        // Reads the table straight from the server rather than through the module, so the test
        // sees exactly what the commands wrote; ordering by ID puts the oldest row first.
        auto backend = m_server->database().open();
        auto db = backend->connect();
        auto cursor = db->queryNative(u"SELECT 记录ID, 份数, 打印机, 模板, 表名, 打印人 FROM 打印记录 ORDER BY ID"_s, {});
        QList<server::ValueRow> rows;
        cursor->fetch(0, rows);
        QStringList lines;
        for (const server::ValueRow &row : std::as_const(rows)) {
            QStringList cells;
            // Each stored value is either an integer or a text; std::get would throw
            // bad_variant_access on any other alternative.
            for (const server::Value &value : row)
                cells << (std::holds_alternative<qint64>(value) ? QString::number(std::get<qint64>(value))
                                                                 : std::get<QString>(value));
            lines << cells.join(u' ');
        }
        return lines;
    }

    // Matches one journalRows line for a form of the express waybill printed from 客户基本数据 by admin,
    // the user init logs in.
    QString journalRow(int row, int copies, const QString &printer)
    {
        return u"%1 %2 %3 快递单 客户基本数据 admin"_s.arg(idOf(row)).arg(copies).arg(printer);
    }

    // Counters are loaded for a fixed date, so what counts as today does not depend on the clock.
    PrintReport printSelected(printing::PrintTarget &target, const QList<int> &rows, int copies = 1)
    {
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::Selected;
        request.selectedRows = rows;
        request.copies = copies;
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        return m_commands->printBatch(target, request, counters);
    }

    // Takes away the print right that init checked admin has, by clearing 打印信封 in admin's zh row
    // and posting it.
    void withoutPrintRight()
    {
        data::ClientDataset &zh = *m_module->zh;
        QVERIFY(zh.edit());
        zh.setFieldValue(u"打印信封"_s, false);
        QVERIFY(zh.post());
    }

private slots:
    // The server must exist before the module's connection is pointed at its host, and zh must be
    // open before right() can be asked.
    void init()
    {
        m_copy = std::make_unique<test::InstalledCopy>();
        m_server = std::make_unique<test::ServerFixture>();
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        // The prompter is installed before the module is created, so anything that prompts from
        // here on reaches the script.
        platform::Prompter::setInstance(m_prompter.get());
        m_module = std::make_unique<data::DataModule>();
        data::DataModule &module = *m_module;
        // The login user is what the journal records as 打印人;
        // journalThatCannotBeWrittenKeepsThePrint changes it to break the journal.
        module.session().LoginUser = u"admin"_s;
        module.sk().setHost(m_server->host());
        module.sk().open(u"admin"_s, u"1"_s, u"账套"_s);
        module.openQuery(*module.zh, {u"Select * from 员工账号,组权限"_s, u"where 用户名称 ='admin'"_s,
                                      u"and 组名=所属组名"_s});
        module.openQuery(*module.khzl, {u"select * from 客户基本数据"_s, u"order by ID"_s});
        module.openQuery(*module.me, {u"Select * from 用户基本资料"_s});
        // The tests that expect forms to print rely on admin holding this right.
        QVERIFY(module.right(u"打印信封"_s));

        m_document = std::make_unique<TemplateDocument>(m_copy->open(u"快递单"_s));
        m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
        m_commands = std::make_unique<PrintCommands>(module, *m_document, *m_waybill);
    }

    // Commands, waybill and document go before the module they use, and the global prompter is
    // cleared before the object it points at is destroyed.
    void cleanup()
    {
        m_commands.reset();
        m_waybill.reset();
        m_document.reset();
        m_module.reset();
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        m_server.reset();
        m_copy.reset();
    }

    // Printing the current record draws one form of that record only and neither moves the browser
    // nor asks anything.
    void currentRecordPrintsOneForm()
    {
        QVERIFY(khzl().moveTo(4));
        // The spy starts after moveTo, so only moves made while printing are counted.
        QSignalSpy moves(m_module.get(), &data::DataModule::khzlPositionChanged);
        RecordingTarget target;
        const PrintReport report = m_commands->printCurrent(target, u"15"_s, u"-20"_s);

        QCOMPARE(report.status, PrintReport::Status::Done);
        QCOMPARE(rowsOnPages(target.printedPages()), QList<int>{4});
        // The waybill template opens with 自动设置打印机 on, so the job carries the paper that paperFor
        // works out from its record.
        QCOMPARE(target.documents().constFirst().paper, PrintCommands::paperFor(m_document->record()));
        // The offsets typed are in force; the sender prints from me.
        QCOMPARE(m_document->record().zuoBianJu(), 15);
        QCOMPARE(m_document->record().shangBianJu(), -20);
        const QString shop = m_module->me->fieldValue(u"店铺名称"_s).toString();
        QVERIFY(target.printedPages().constFirst().text(shop));
        QCOMPARE(khzl().currentRow(), 4);
        QCOMPARE(moves.count(), 0);
        QVERIFY(m_prompter->calls().isEmpty());
    }

    // The PDF is checked with the external pdftotext tool, so this test needs it installed; "-"
    // sends the extracted text to standard output.
    void currentRecordIntoPdf()
    {
        QVERIFY(khzl().moveTo(7));
        QTemporaryDir dir;
        const QString file = dir.filePath(u"当前.pdf"_s);
        const auto pdf = printing::PrinterTarget::pdf(file);
        QCOMPARE(m_commands->printCurrent(*pdf, u"0"_s, u"0"_s).forms, 1);
        QProcess tool;
        tool.start(u"pdftotext"_s, {file, u"-"_s});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(phoneOf(7)));
    }

    // Each command has its own refusal message when the print right is missing.
    void withoutRightNothingPrints_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("message");
        QTest::newRow("currentRecord") << false << PrintMessages::noPrintRight;
        QTest::newRow("batch") << true << PrintMessages::noBatchRight;
    }

    // Nothing is drawn or counted; mayPrintBatch also answers false and shows noBatchRight itself,
    // which is why the second check expects two messages.
    void withoutRightNothingPrints()
    {
        QFETCH(bool, batch);
        QFETCH(QString, message);
        withoutPrintRight();
        RecordingTarget target;
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        // The empty request is the default Batch.
        const PrintReport report = batch ? m_commands->printBatch(target, {}, counters)
                                         : m_commands->printCurrent(target, u"0"_s, u"0"_s);
        QCOMPARE(m_prompter->messages(), QStringList{message});
        QVERIFY(target.documents().isEmpty());
        QCOMPARE(report.forms, 0);
        QCOMPARE(counters.today(), 0);
        QCOMPARE(m_commands->mayPrintBatch(), false);
        QCOMPARE(m_prompter->messages(), (QStringList{message, PrintMessages::noBatchRight}));
    }

    // Offsets must be whole numbers: letters, empty text, a decimal and a lone space are all
    // refused, with a different message for each command.
    void offsetsThatAreNoNumbers_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("message");
        QTest::newRow("currentLetters") << false << u"1x"_s << u"0"_s << TemplateMessages::offsetsNotNumbers;
        QTest::newRow("currentEmpty") << false << u"0"_s << QString() << TemplateMessages::offsetsNotNumbers;
        QTest::newRow("batchDecimal") << true << u"1.5"_s << u"0"_s << PrintMessages::correctionNotNumbers;
        QTest::newRow("batchSpaces") << true << u"0"_s << u" "_s << PrintMessages::correctionNotNumbers;
    }

    void offsetsThatAreNoNumbers()
    {
        QFETCH(bool, batch);
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, message);
        // A known left offset is set first so the test can see that refused offsets are never
        // applied.
        m_document->record().setZuoBianJu(33);
        RecordingTarget target;
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        PrintCommands::Batch request;
        request.horizontal = left;
        request.vertical = top;
        // A batch takes its offsets in the request; the current-record command takes them as
        // arguments.
        batch ? m_commands->printBatch(target, request, counters) : m_commands->printCurrent(target, left, top);
        QCOMPARE(m_prompter->messages(), QStringList{message});
        QVERIFY(target.documents().isEmpty());
        QCOMPARE(m_document->record().zuoBianJu(), 33);
    }

    // A printer that refuses the paper ends the command with printerNotSet before any document
    // starts.
    void printerRefusesPaper()
    {
        RecordingTarget target;
        target.setPaperRefused(true);
        m_commands->printCurrent(target, u"0"_s, u"0"_s);
        QCOMPARE(m_prompter->messages(), QStringList{PrintMessages::printerNotSet});
        QVERIFY(target.documents().isEmpty());
    }

    // Without 自动设置打印机 the printer is asked for first: cancelling stops silently, a known printer
    // (the record's or another) is used, and an unknown name gives printerNotSet.
    void setUpDialogWithoutAutoPrinter_data()
    {
        QTest::addColumn<QString>("answer");  // empty: cancelled
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelledSilently") << QString() << QString() << QStringList();
        QTest::newRow("samePrinter") << u"记录打印机"_s << u"记录打印机"_s << QStringList();
        QTest::newRow("otherPrinter") << u"仓库打印机"_s << u"仓库打印机"_s << QStringList();
        QTest::newRow("unknownPrinter") << u"没有"_s << QString() << QStringList{PrintMessages::printerNotSet};
    }

    void setUpDialogWithoutAutoPrinter()
    {
        QFETCH(QString, answer);
        QFETCH(QString, printer);
        QFETCH(QStringList, messages);
        m_document->record().setAutoPrinter(false);
        if (answer.isEmpty())
            m_prompter->cancelPrinter();
        else
            m_prompter->answerPrinter(answer);
        RecordingTarget target;
        target.setOtherPrinters({u"仓库打印机"_s});
        m_commands->printCurrent(target, u"0"_s, u"0"_s);

        // The first prompt of the run must be the printer question.
        QCOMPARE(m_prompter->calls().constFirst().kind, platform::ScriptedPrompter::Kind::Printer);
        QCOMPARE(m_prompter->messages(), messages);
        QCOMPARE(target.documents().size(), printer.isEmpty() ? 0 : 1);
        if (!printer.isEmpty()) {
            QCOMPARE(target.documents().constFirst().printer, printer);
            // Without 自动设置打印机 the printer keeps its own paper.
            QCOMPARE(target.documents().constFirst().paper, (PaperSetup{QPageLayout::Portrait, 2100, 2970}));
        }
    }

    // Current with 3 copies prints row 4 three times as three jobs; Selected prints in the order
    // chosen in one job; Range 3 to 7 counts from 1 and includes both ends, so rows 2 to 6; an
    // empty selection prints nothing and says nothing.
    void batchScopes_data()
    {
        QTest::addColumn<PrintCommands::Scope>("scope");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("pageRows");
        QTest::addColumn<int>("documents");

        QTest::newRow("currentEachCopyAJob") << PrintCommands::Scope::Current << 3 << QList<int>() << QList<int>{4, 4, 4}
                                             << 3;
        QTest::newRow("selectedInSelectionOrder") << PrintCommands::Scope::Selected << 1 << QList<int>{9, 2, 5}
                                                  << QList<int>{9, 2, 5} << 1;
        QTest::newRow("rangeThreeToSeven") << PrintCommands::Scope::Range << 1 << QList<int>() << QList<int>{2, 3, 4, 5, 6}
                                           << 1;
        QTest::newRow("selectedNothing") << PrintCommands::Scope::Selected << 2 << QList<int>() << QList<int>() << 0;
    }

    // from and to are set in every row, yet only Range uses them, as the expected pages show.
    void batchScopes()
    {
        QFETCH(PrintCommands::Scope, scope);
        QFETCH(int, copies);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, pageRows);
        QFETCH(int, documents);

        QVERIFY(khzl().moveTo(4));
        PrintCommands::Batch request;
        request.scope = scope;
        request.copies = copies;
        request.selectedRows = selected;
        request.from = 3;
        request.to = 7;
        RecordingTarget target;
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        // The total must grow by exactly the number of forms drawn.
        const qint64 before = counters.total();
        QList<int> progress;
        PrintRun::Progress watch;
        // formDrawn is called once for each form, so its count matches the pages of this
        // one-form-a-page template.
        watch.formDrawn = [&](int forms) { progress.append(forms); };
        const PrintReport report = m_commands->printBatch(target, request, counters, watch);

        QCOMPARE(rowsOnPages(target.printedPages()), pageRows);
        QCOMPARE(target.documents().size(), documents);
        QCOMPARE(report.forms, int(pageRows.size()));
        QCOMPARE(counters.total() - before, qint64(pageRows.size()));
        QCOMPARE(progress.size(), pageRows.size());
        // Whatever the scope, the browser ends on the row it started on.
        QCOMPARE(khzl().currentRow(), 4);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    // All prints every record in browser order, one page each; fetchAll comes after printing so
    // recordCount reflects every record.
    void allRecordsEachOnItsOwnPage()
    {
        RecordingTarget target(QSize(300, 300));
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::All;
        const PrintReport report = m_commands->printBatch(target, request, counters);
        khzl().fetchAll();
        QCOMPARE(report.forms, khzl().recordCount());
        QCOMPARE(target.printedPages().size(), khzl().recordCount());
        QCOMPARE(rowsOnPages({target.printedPages().constFirst()}), QList<int>{0});
        QCOMPARE(rowsOnPages({target.printedPages().constLast()}), QList<int>{khzl().recordCount() - 1});
    }

    // The third page fails, so only rows 10 and 11 print. The message numbers the forms from
    // firstNumber by row: 3001 + 10 = 3011 and 3001 + 13 = 3014, and only the two printed forms
    // are counted.
    void batchFailingPartWay()
    {
        RecordingTarget target;
        target.failAtPage(3);
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        const qint64 before = counters.today();
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::Selected;
        request.selectedRows = {10, 11, 12, 13};
        request.firstNumber = 3001;
        const PrintReport report = m_commands->printBatch(target, request, counters);

        QCOMPARE(report.printedRows(), (QList<int>{10, 11}));
        QCOMPARE(report.notPrinted, (QList<int>{12, 13}));
        QCOMPARE(counters.today() - before, 2);
        QCOMPARE(m_prompter->messages(),
                 QStringList{u"打印出错：打印机没有响应\r已打印记录：3011-3012\r未打印记录：3013-3014"_s});
    }

    // A label template prints its records side by side, 3 across and 8 down on the A4 default
    // paper, filling column by column, the sheets in one job, never a page per label.
    void labelTemplatePrintsSheets_data()
    {
        QTest::addColumn<PrintCommands::Scope>("scope");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<QList<int>>>("sheets");  // rows of each sheet, cell by cell

        // Records 1 to 30 are rows 0 to 29: 24 fill the first sheet, the other 6 start a second.
        QList<int> first24;
        for (int row = 0; row < 24; ++row)
            first24.append(row);
        QTest::newRow("rangeOf30OnTwoSheets") << PrintCommands::Scope::Range << 1 << QList<int>()
                                              << QList<QList<int>>{first24, {24, 25, 26, 27, 28, 29}};
        QTest::newRow("selectedInSelectionOrder") << PrintCommands::Scope::Selected << 1 << QList<int>{9, 2, 5}
                                                  << QList<QList<int>>{{9, 2, 5}};
        QTest::newRow("currentThriceOnOneSheet") << PrintCommands::Scope::Current << 3 << QList<int>()
                                                 << QList<QList<int>>{{4, 4, 4}};
        QTest::newRow("selectedTwiceEach") << PrintCommands::Scope::Selected << 2 << QList<int>{7, 3}
                                           << QList<QList<int>>{{7, 7, 3, 3}};
    }

    // All labels go into a single A4 job; each sheet must hold its rows' numbers in drawing order,
    // each at its cell, nothing cut off; forms counts labels and pages counts sheets.
    void labelTemplatePrintsSheets()
    {
        QFETCH(PrintCommands::Scope, scope);
        QFETCH(int, copies);
        QFETCH(QList<int>, selected);
        QFETCH(QList<QList<int>>, sheets);

        useLabels();
        QVERIFY(khzl().moveTo(4));
        PrintCommands::Batch request;
        request.scope = scope;
        request.copies = copies;
        request.selectedRows = selected;
        // Only the Range row of the data uses from and to.
        request.from = 1;
        request.to = 30;
        RecordingTarget target(QSize(600, 600));
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        const PrintReport report = m_commands->printBatch(target, request, counters);

        QCOMPARE(target.documents().size(), 1);
        QCOMPARE(target.documents().constFirst().paper, (PaperSetup{QPageLayout::Portrait, 2100, 2970}));
        const QList<RecordingTarget::Page> pages = target.printedPages();
        QCOMPARE(pages.size(), sheets.size());
        int labels = 0;
        for (qsizetype sheet = 0; sheet < sheets.size(); ++sheet) {
            QCOMPARE(phonesIn(pages.at(sheet)), phonesOf(sheets.at(sheet)));
            for (qsizetype cell = 0; cell < sheets.at(sheet).size(); ++cell)
                checkLabelCell(pages.at(sheet), int(cell), sheets.at(sheet).at(cell));
            // cutOff lists the draws that cross the page edge, and any one of them fails the test.
            for (const RecordingTarget::Draw &draw : pages.at(sheet).cutOff())
                QFAIL(qPrintable(u"%1 leaves the sheet"_s.arg(draw.text)));
            labels += int(sheets.at(sheet).size());
        }
        QCOMPARE(report.forms, labels);
        QCOMPARE(report.pages, int(sheets.size()));
        QCOMPARE(khzl().currentRow(), 4);
        QVERIFY(m_prompter->calls().isEmpty());
    }

    // More than 24 records guarantee a second sheet. Sheets are records / 24 rounded up and the
    // last holds the rest: with 30 records, (30 + 23) / 24 = 2 sheets and 30 − 24 × 1 = 6 labels
    // on the last; with 48, 2 sheets and 24 on the last.
    void allRecordsOnLabelSheets()
    {
        useLabels();
        RecordingTarget target(QSize(300, 300));
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::All;
        const PrintReport report = m_commands->printBatch(target, request, counters);
        khzl().fetchAll();
        const int records = khzl().recordCount();
        QVERIFY(records > 24);
        QCOMPARE(target.documents().size(), 1);
        QCOMPARE(target.printedPages().size(), (records + 23) / 24);
        QCOMPARE(phonesIn(target.printedPages().constLast()).size(), records - 24 * ((records - 1) / 24));
        QCOMPARE(report.forms, records);
        // The day's counter grows by one per label, not per sheet.
        QCOMPARE(counters.today(), records);
    }

    // Every ready template through both commands: the current record, and records 1 to 30 as a
    // batch; each form or sheet on the paper 自动设置打印机 asks for, nothing off its edges.
    void everyReadyTemplatePrints_data()
    {
        // A batch of records 1 to 30 is 30 forms; single-form templates print a page each, labels
        // fill 2 sheets, and the current record is one page.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<PaperSetup>("paper");
        QTest::addColumn<int>("pages");

        const PaperSetup a4{QPageLayout::Portrait, 2100, 2970};
        for (const bool batch : {false, true}) {
            const char *command = batch ? "batch" : "current";
            // Fed 水平: portrait, as wide as the form is long.
            QTest::addRow("expressWaybill_%s", command) << u"快递单"_s << batch
                                                        << PaperSetup{QPageLayout::Portrait, 2300, 1270} << (batch ? 30 : 1);
            QTest::addRow("envelope_%s", command) << u"信封"_s << batch
                                                  << PaperSetup{QPageLayout::Portrait, 2200, 1100} << (batch ? 30 : 1);
            QTest::addRow("moneyOrder_%s", command) << u"汇款单"_s << batch
                                                    << PaperSetup{QPageLayout::Portrait, 2200, 1200} << (batch ? 30 : 1);
            // 24 labels of 70 × 37 mm to an A4 sheet.
            QTest::addRow("labels_%s", command) << u"A4地址标签"_s << batch << a4 << (batch ? 2 : 1);
        }
    }

    void everyReadyTemplatePrints()
    {
        QFETCH(QString, name);
        QFETCH(bool, batch);
        QFETCH(PaperSetup, paper);
        QFETCH(int, pages);

        m_document = std::make_unique<TemplateDocument>(m_copy->open(name));
        // Each ready template opens with 自动设置打印机 on; otherwise a printer question would be asked
        // and the paper would not follow the template.
        QVERIFY(m_document->record().autoPrinter());
        m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
        m_commands = std::make_unique<PrintCommands>(*m_module, *m_document, *m_waybill);
        QVERIFY(khzl().moveTo(5));
        RecordingTarget target(QSize(300, 300));
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::Range;
        request.from = 1;
        request.to = 30;
        const PrintReport report = batch ? m_commands->printBatch(target, request, counters)
                                         : m_commands->printCurrent(target, u"0"_s, u"0"_s);

        QCOMPARE(report.status, PrintReport::Status::Done);
        QCOMPARE(report.forms, batch ? 30 : 1);
        QCOMPARE(target.documents().size(), 1);
        QCOMPARE(target.documents().constFirst().paper, paper);
        QCOMPARE(target.printedPages().size(), pages);
        for (const RecordingTarget::Page &page : target.printedPages()) {
            // Five texts at least on every page tells a filled form from a nearly empty one.
            QVERIFY(page.texts().size() >= 5);
            for (const RecordingTarget::Draw &draw : page.cutOff())
                QFAIL(qPrintable(u"“%1” leaves the paper"_s.arg(draw.text)));
        }
        // The current record's mobile number is on its form.
        if (!batch)
            QVERIFY(target.printedPages().constFirst().text(phoneOf(5)));
        QVERIFY(m_prompter->messages().isEmpty());
    }

    // The printer set-up dialog of a run without 自动设置打印机 keeps the paper and orientation the
    // clerk chose in it.
    void setUpDialogKeepsThePaperChosen_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<bool>("batch");
        QTest::newRow("currentWaybill") << u"快递单"_s << false;
        QTest::newRow("batchOfWaybills") << u"快递单"_s << true;
        QTest::newRow("batchOfLabels") << u"A4地址标签"_s << true;
    }

    // The fixture starts on the waybill, so only the label row needs to switch template.
    void setUpDialogKeepsThePaperChosen()
    {
        QFETCH(QString, templateName);
        QFETCH(bool, batch);
        if (templateName != m_document->name())
            useLabels();
        m_document->record().setAutoPrinter(false);
        const PaperSetup chosen{QPageLayout::Landscape, 1480, 2100};
        RecordingTarget target;
        target.choosePaperInSetup(chosen);
        // The one printer answer is queued; pendingAnswers of 0 afterwards shows it was used, even
        // for a batch.
        m_prompter->answerPrinter(target.printerName());
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::Selected;
        request.selectedRows = {1, 2};
        batch ? m_commands->printBatch(target, request, counters) : m_commands->printCurrent(target, u"0"_s, u"0"_s);

        QCOMPARE(target.documents().size(), 1);
        QCOMPARE(target.documents().constFirst().paper, chosen);
        QCOMPARE(m_prompter->pendingAnswers(), 0);
    }

    // What of the form will not print is told: before the single form prints, at the end of a
    // batch; and the form still prints.
    void formsThatPrintIncomplete_data()
    {
        // Item 1 of the recipient or sender is renamed to a field the table or the senders lack,
        // or the amount is too large for its boxes. The single form warns "不会打印" before printing;
        // a batch warns "没有打印" once at the end, listing every kind of problem.
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("message");

        QTest::newRow("recipientFieldNotInTable")
            << u"快递单"_s << u"recipient"_s << false
            << u"以下内容不会打印：\r记录中没有这些字段：客户等级"_s;
        QTest::newRow("senderFieldNotInSenders")
            << u"快递单"_s << u"sender"_s << false
            << u"以下内容不会打印：\r发件人资料中没有这些字段：旺旺号"_s;
        QTest::newRow("bothInABatch")
            << u"快递单"_s << u"both"_s << true
            << u"以下内容没有打印：\r记录中没有这些字段：客户等级\r发件人资料中没有这些字段：旺旺号"_s;
        QTest::newRow("amountTooLargeForItsBoxes")
            << u"汇款单"_s << u"amount"_s << false
            << u"以下内容不会打印：\r金额 123456789.5 不能填入金额格"_s;
        QTest::newRow("labelsInABatch")
            << u"A4地址标签"_s << u"recipient"_s << true
            << u"以下内容没有打印：\r记录中没有这些字段：客户等级"_s;
    }

    void formsThatPrintIncomplete()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, change);
        QFETCH(bool, batch);
        QFETCH(QString, message);

        if (templateName != m_document->name()) {
            m_document = std::make_unique<TemplateDocument>(m_copy->open(templateName));
            m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
            m_commands = std::make_unique<PrintCommands>(*m_module, *m_document, *m_waybill);
        }
        TemplateRecord &record = m_document->record();
        if (change == u"recipient"_s || change == u"both"_s)
            record.setSxrName(1, u"客户等级"_s);
        if (change == u"sender"_s || change == u"both"_s)
            record.setFxrName(1, u"旺旺号"_s);
        *m_waybill = FilledWaybill::build(*m_document);
        QVERIFY(khzl().moveTo(3));
        if (change == u"amount"_s) {
            // The row is left in edit mode without posting; the expected message shows that the
            // amount printed is the edited one.
            QVERIFY(khzl().edit());
            khzl().setFieldValue(u"金额小写"_s, 123456789.5);
        }
        RecordingTarget target;
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::Selected;
        request.selectedRows = {3, 4};
        const PrintReport report = batch ? m_commands->printBatch(target, request, counters)
                                         : m_commands->printCurrent(target, u"0"_s, u"0"_s);

        QCOMPARE(m_prompter->messages(), QStringList{message});
        QCOMPARE(report.status, PrintReport::Status::Done);
        QCOMPARE(report.forms, batch ? 2 : 1);
        // Two forms of the waybill take two pages, while two labels share one sheet.
        QCOMPARE(target.printedPages().size(), 1 + (batch && templateName != u"A4地址标签"_s ? 1 : 0));
    }

    void checkBeforeTheBatch_data()
    {
        QTest::addColumn<ProblemChoice>("choice");
        QTest::addColumn<QList<int>>("printedRows");
        QTest::newRow("fixFirstPrintsNothing") << ProblemChoice::Fix << QList<int>();
        QTest::newRow("skipLeavesTheBadRecordOut") << ProblemChoice::Skip << QList<int>{2, 4};
        QTest::newRow("printAnywayPrintsAll") << ProblemChoice::PrintAnyway << QList<int>{2, 3, 4};
    }

    // Row 3 loses its mobile number; the review is called once with all problems found before
    // anything is drawn, and the choice decides: Fix cancels everything, Skip leaves row 3 out,
    // PrintAnyway prints all three.
    void checkBeforeTheBatch()
    {
        QFETCH(ProblemChoice, choice);
        QFETCH(QList<int>, printedRows);
        QVERIFY(khzl().moveTo(3));
        QVERIFY(khzl().edit());
        khzl().setFieldValue(u"手机"_s, QString());
        QVERIFY(khzl().post());
        QVERIFY(khzl().moveTo(2));
        QList<PrintProblem> seen;
        int drawnBeforeReview = -1;
        RecordingTarget target;
        // The callback captures the target so it can count the documents started when the review
        // runs.
        m_commands->setProblemReview([&](const QList<PrintProblem> &problems) {
            seen = problems;
            drawnBeforeReview = int(target.documents().size());
            return choice;
        });
        PrintCommands::Batch request;
        request.scope = PrintCommands::Scope::Selected;
        request.selectedRows = {2, 3, 4};
        PrintCounters counters = PrintCounters::load(QDate(2024, 3, 5));
        QList<int> checked;
        PrintRun::Progress progress;
        // recordChecked reports the running count of records checked, 1 to 3 for three selected.
        progress.recordChecked = [&](int records) { checked.append(records); };
        const PrintReport report = m_commands->printBatch(target, request, counters, progress);

        // The demo records have no landline: only row 3, now without its mobile too, has no phone.
        QCOMPARE(seen, (QList<PrintProblem>{{PrintProblem::Kind::EmptyItem, 3, u"手机"_s, QString()},
                                            {PrintProblem::Kind::EmptyItem, 3, u"电话"_s, QString()}}));
        QCOMPARE(checked, (QList<int>{1, 2, 3}));
        QCOMPARE(drawnBeforeReview, 0);
        QCOMPARE(report.printedRows(), printedRows);
        QCOMPARE(report.status, choice == ProblemChoice::Fix ? PrintReport::Status::Cancelled : PrintReport::Status::Done);
        QCOMPARE(target.documents().size(), printedRows.isEmpty() ? 0 : 1);
        // The browser stays on the row the clerk was on.
        QCOMPARE(khzl().currentRow(), 2);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    // Row 3 is given a four-digit postal code; row 2 prints without review, and for row 3 both Fix
    // and Skip print nothing while PrintAnyway prints the form.
    void checkBeforeTheCurrentForm_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<ProblemChoice>("choice");
        QTest::addColumn<int>("reviews");
        QTest::addColumn<int>("forms");
        QTest::newRow("cleanRecordPrintsUnasked") << 2 << ProblemChoice::Fix << 0 << 1;
        QTest::newRow("badRecordFixedFirst") << 3 << ProblemChoice::Fix << 1 << 0;
        QTest::newRow("badRecordSkipped") << 3 << ProblemChoice::Skip << 1 << 0;
        QTest::newRow("badRecordPrintedAnyway") << 3 << ProblemChoice::PrintAnyway << 1 << 1;
    }

    void checkBeforeTheCurrentForm()
    {
        QFETCH(int, row);
        QFETCH(ProblemChoice, choice);
        QFETCH(int, reviews);
        QFETCH(int, forms);
        QVERIFY(khzl().moveTo(3));
        QVERIFY(khzl().edit());
        khzl().setFieldValue(u"邮政编码"_s, u"3100"_s);
        QVERIFY(khzl().post());
        QVERIFY(khzl().moveTo(row));
        int reviewed = 0;
        m_commands->setProblemReview([&](const QList<PrintProblem> &problems) {
            ++reviewed;
            // QCOMPARE returns from the function it is in on failure, while this callback must
            // return a choice, so the check runs in its own immediately called lambda.
            [&] { QCOMPARE(problems, (QList<PrintProblem>{{PrintProblem::Kind::PostalCode, 3, u"邮政编码"_s, u"3100"_s}})); }();
            return choice;
        });
        RecordingTarget target;
        const PrintReport report = m_commands->printCurrent(target, u"0"_s, u"0"_s);
        QCOMPARE(reviewed, reviews);
        QCOMPARE(report.forms, forms);
        QCOMPARE(target.printedPages().size(), forms);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    void calibrationOfThePrinterNotOfThePdf_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<double>("shiftMm");
        QTest::newRow("printerCalibrated") << false << 2.0;
        QTest::newRow("pdfIsTheProof") << true << 0.0;
    }

    // A first print without calibration gives the reference position; calibration is then saved
    // for the recording printer's name and this template, and the same record prints again to
    // either the PDF file or a fresh recording printer.
    void calibrationOfThePrinterNotOfThePdf()
    {
        QFETCH(bool, file);
        QFETCH(double, shiftMm);
        QVERIFY(khzl().moveTo(2));
        RecordingTarget plain;
        QCOMPARE(m_commands->printCurrent(plain, u"0"_s, u"0"_s).forms, 1);
        QVERIFY(CalibrationStore::save(plain.printerName(), u"快递单"_s, {2, 0, 1, 1}));
        FileTarget pdf;
        RecordingTarget printer;
        RecordingTarget &target = file ? pdf : printer;
        // The record printed once already.
        m_prompter->answerConfirm(true);
        QCOMPARE(m_commands->printCurrent(target, u"0"_s, u"0"_s).forms, 1);
        const RecordingTarget::Draw *before = plain.printedPages().constFirst().text(phoneOf(2));
        const RecordingTarget::Draw *after = target.printedPages().constFirst().text(phoneOf(2));
        QVERIFY(before && after);
        // 600 dpi: 600 / 180 × 7.1 device units a millimetre; a printer that prints 2 mm right
        // is sent the form 2 mm left.
        QVERIFY(qAbs(before->rect.left() - after->rect.left() - shiftMm * 600 / 180.0 * 7.1) <= 1);
        QCOMPARE(after->rect.top(), before->rect.top());
    }

    // Horizontal feed gives portrait length by height, vertical gives landscape with the two
    // swapped; a length of 0 becomes 100 and 20000 is held at 9999.
    void paperForFeedDirection_data()
    {
        QTest::addColumn<int>("feed");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("height");
        QTest::addColumn<PaperSetup>("paper");

        QTest::newRow("horizontalPortrait") << 0 << 2300 << 1270 << PaperSetup{QPageLayout::Portrait, 2300, 1270};
        QTest::newRow("verticalLandscape") << 1 << 2300 << 1270 << PaperSetup{QPageLayout::Landscape, 1270, 2300};
        QTest::newRow("zeroAsTheFieldShowsIt") << 0 << 0 << 1270 << PaperSetup{QPageLayout::Portrait, 100, 1270};
        QTest::newRow("tooLongAsTheFieldShowsIt") << 1 << 20000 << 1270
                                                  << PaperSetup{QPageLayout::Landscape, 1270, 9999};
    }

    void paperForFeedDirection()
    {
        QFETCH(int, feed);
        QFETCH(int, length);
        QFETCH(int, height);
        QFETCH(PaperSetup, paper);
        TemplateRecord record;
        record.setJinZhiFangXiang(TemplateRecord::FeedDirection(feed));
        record.setChangDu(length);
        record.setGaoDu(height);
        QCOMPARE(PrintCommands::paperFor(record), paper);
    }

    void autoPrinterPresetFile_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::addColumn<bool>("preset");
        QTest::newRow("one") << QByteArray("1\r\n") << true;
        QTest::newRow("zero") << QByteArray("0\r\n") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }

    // zdse.cfg in the installed copy presets 自动设置打印机 only when it holds 1; a 0 or a missing file
    // does not.
    void autoPrinterPresetFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, preset);
        if (!content.isEmpty()) {
            QFile file(m_copy->path(u"zdse.cfg"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(PrintCommands::autoPrinterPreset(), preset);
    }
    // Two copies of rows 3 and 1 are four forms but two journal rows, one per record with its
    // copies, in print order; the PDF goes in with "PDF" as its printer. No record here was
    // printed before, so nothing is asked.
    void printedRecordsGoToTheJournal()
    {
        m_module->session().CurrentTable = u"客户基本数据"_s;
        RecordingTarget printer;
        QCOMPARE(printSelected(printer, {3, 1}, 2).forms, 4);
        QVERIFY(khzl().moveTo(5));
        FileTarget pdf;
        QCOMPARE(m_commands->printCurrent(pdf, u"0"_s, u"0"_s).forms, 1);
        QCOMPARE(journalRows(), (QStringList{journalRow(3, 2, printer.printerName()),
                                             journalRow(1, 2, printer.printerName()), journalRow(5, 1, u"PDF"_s)}));
        QVERIFY(m_prompter->calls().isEmpty());
    }

    // When the job fails at its end the run is Failed, one message is shown and no journal row is
    // written.
    void printerFailureLeavesNoJournal()
    {
        m_module->session().CurrentTable = u"客户基本数据"_s;
        RecordingTarget target;
        target.setEndFails(true);
        const PrintReport report = printSelected(target, {1, 2});
        QCOMPARE(report.status, PrintReport::Status::Failed);
        QCOMPARE(m_prompter->messages().size(), 1);
        QVERIFY(journalRows().isEmpty());
    }

    // Row 4 has been printed twice and row 6 once before each case. One record asks with its own
    // count, a batch with how many of its records were printed, whatever their order; a no cancels
    // everything, and row 8, never printed, is not asked about.
    void recordsPrintedBeforeAskFirst_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("forms");

        QTest::newRow("currentRecordNotAgain") << QList<int>{4} << u"该记录已经打印过 2 次，是否继续打印？"_s << false << 0;
        QTest::newRow("currentRecordAgain") << QList<int>{4} << u"该记录已经打印过 2 次，是否继续打印？"_s << true << 1;
        QTest::newRow("batchNamesHowMany") << QList<int>{4, 6, 7} << u"有 2 条记录已经打印过，是否继续打印？"_s << false << 0;
        QTest::newRow("batchAgain") << QList<int>{7, 4, 6} << u"有 2 条记录已经打印过，是否继续打印？"_s << true << 3;
        QTest::newRow("neverPrinted") << QList<int>{8} << QString() << false << 1;
    }

    void recordsPrintedBeforeAskFirst()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(int, forms);
        m_module->session().CurrentTable = u"客户基本数据"_s;
        RecordingTarget earlier;
        // The first run prints rows 4 and 6; printing row 4 again asks, answered yes beforehand,
        // and says it was printed once.
        QCOMPARE(printSelected(earlier, {4, 6}).forms, 2);
        m_prompter->answerConfirm(true);
        QCOMPARE(printSelected(earlier, {4}).forms, 1);
        QCOMPARE(m_prompter->questions(), QStringList{u"该记录已经打印过 1 次，是否继续打印？"_s});
        m_prompter->clearCalls();
        const QStringList before = journalRows();

        if (!question.isEmpty())
            m_prompter->answerConfirm(answer);
        RecordingTarget target;
        PrintReport report;
        if (rows.size() == 1) {
            QVERIFY(khzl().moveTo(rows.first()));
            report = m_commands->printCurrent(target, u"0"_s, u"0"_s);
        } else {
            report = printSelected(target, rows);
        }
        QCOMPARE(m_prompter->questions(), question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(report.forms, forms);
        QCOMPARE(target.printedPages().size(), forms);
        // A run that prints adds one journal row for each record, and a cancelled one adds none.
        QCOMPARE(journalRows().size(), before.size() + (forms > 0 ? rows.size() : 0));
        if (forms == 0)
            QCOMPARE(report.status, PrintReport::Status::Cancelled);
    }

    // The desk names another user than the one its session logged in with, so the journal write
    // fails; the form still prints and only one message tells of the missing record.
    void journalThatCannotBeWrittenKeepsThePrint()
    {
        m_module->session().CurrentTable = u"客户基本数据"_s;
        // The desk names another user than its session's: the server refuses the rows.
        m_module->session().LoginUser = u"李四"_s;
        QVERIFY(khzl().moveTo(2));
        RecordingTarget target;
        QCOMPARE(m_commands->printCurrent(target, u"0"_s, u"0"_s).forms, 1);
        QCOMPARE(rowsOnPages(target.printedPages()), QList<int>{2});
        const QStringList messages = m_prompter->messages();
        QCOMPARE(messages.size(), 1);
        // notRecorded with an empty argument is compared as a prefix, since what follows it in the
        // message varies.
        QVERIFY2(messages.first().startsWith(journal::JournalMessages::notRecorded(QString())), qPrintable(messages.first()));
        QVERIFY(journalRows().isEmpty());
    }

    void yesterdaysRunPrintsAgain_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("clerkGoesOn") << true;
        QTest::newRow("clerkStops") << false;
    }

    // Three journal rows are written for a past run: row 5 twice, an ID of 999999 that the test
    // expects no khzl record to have, and row 2 once. Reprinting leaves that form out, asks about
    // the 2 records printed before, and on a yes prints 5, 5, 2 as a new run of today.
    void yesterdaysRunPrintsAgain()
    {
        QFETCH(bool, answer);
        {
            auto backend = m_server->database().open();
            auto db = backend->connect();
            // The forms are inserted as a single run, so runsOn that day finds one run of three
            // forms.
            const QList<QPair<qint64, int>> forms{{idOf(5), 2}, {999999, 1}, {idOf(2), 1}};
            for (const auto &[id, copies] : forms)
                db->executeNative(u"INSERT INTO 打印记录 (运行号, 表名, 记录ID, 模板, 打印机, 份数, 打印人, 打印日期, 打印时间) "
                                  u"VALUES ('yesterday', '客户基本数据', %1, '快递单', 'HP', %2, 'admin', '2026-12-12', '17:30:00')"_s
                                      .arg(id)
                                      .arg(copies),
                                  {});
        }
        journal::PrintJournal journal(*m_module);
        const QList<journal::JournalRun> runs = journal.runsOn(u"2026-12-12"_s);
        QCOMPARE(runs.size(), 1);
        const QList<journal::JournalForm> forms = journal.formsOf(runs.first().run);
        QCOMPARE(forms.size(), 3);

        // The record deleted since is left out; the others print as they did, copies included.
        m_prompter->answerConfirm(answer);
        RecordingTarget target;
        const PrintReport report = m_commands->reprint(target, u"0"_s, u"0"_s, u"客户基本数据"_s, forms);
        QCOMPARE(m_prompter->questions(), QStringList{u"有 2 条记录已经打印过，是否继续打印？"_s});
        if (!answer) {
            QVERIFY(target.documents().isEmpty());
            // A declined reprint adds no run: the latest day still has only the past run.
            QCOMPARE(journal.runsOn(journal.days().first()).size(), 1);
            return;
        }
        QCOMPARE(report.forms, 3);
        QCOMPARE(rowsOnPages(target.printedPages()), (QList<int>{5, 5, 2}));
        // The reprint is a run of today's, in the journal like any other.
        const QStringList days = journal.days();
        QCOMPARE(days.size(), 2);
        // days() puts the newest day first, so today's date comes before the past run's.
        QVERIFY(days.first() > u"2026-12-12"_s);
        const QList<journal::JournalRun> today = journal.runsOn(days.first());
        QCOMPARE(today.size(), 1);
        QCOMPARE(journal.formsOf(today.first().run), (QList<journal::JournalForm>{{idOf(5), 2}, {idOf(2), 1}}));
        QCOMPARE(today.first().printer, target.printerName());
    }

    // When no form of the run matches a record, the commands say recordsGone and print nothing.
    void runWhoseRecordsAreGone()
    {
        RecordingTarget target;
        m_commands->reprint(target, u"0"_s, u"0"_s, u"客户基本数据"_s, {{999999, 1}});
        QCOMPARE(m_prompter->messages(), QStringList{journal::JournalMessages::recordsGone});
        QVERIFY(target.documents().isEmpty());
    }
};

JIANJIE_TEST_MAIN(TestPrintCommands)
#include "TestPrintCommands.moc"
