/*
 * Drives PrintRun through print(), using the 快递单 template opened once in initTestCase. The target
 * is a RecordingTarget that can fail at a chosen page or when a document ends. Each test checks
 * the PrintReport's status, form count and printed and not-printed rows against the recorded
 * pages, recognising records by their contact text. Further tests cover PrintRange's row
 * arithmetic, PrintCounters' day and total files, forms staying on their paper, forms placed in
 * sheet cells, and the text of PrintMessages::failed.
 */
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintCommands.h"
#include "PrintCounters.h"
#include "PrintMessages.h"
#include "PrintRange.h"
#include "PrintRun.h"
#include "RecordingTarget.h"

#include "TestMain.h"

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;
using jianjie::printing::RecordingTarget;

namespace {

// The contact of record `number` as the fixture fills it.
QString contactOf(int number)
{
    return recordValues(number).value(u"联系人"_s).toString();
}

// The record each page shows, by its contact; 0 for a page without one.
QList<int> numbersOnPages(const QList<RecordingTarget::Page> &pages, int records)
{
    // Record numbers start at 1 while plan rows start at 0, so row 0 shows as 1. A page matching
    // several contacts reports the largest number, since the loop keeps the last match.
    QList<int> numbers;
    for (const RecordingTarget::Page &page : pages) {
        int shown = 0;
        for (int number = 1; number <= records; ++number) {
            if (page.text(contactOf(number)))
                shown = number;
        }
        numbers.append(shown);
    }
    return numbers;
}

} // namespace

// Runs over many records: one form per page, copies, the report of what printed when the
// printer fails part-way, cancelling between forms, record ranges and the statistics.
class TestPrintRun : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;
    // Opened once in initTestCase and shared by every test that calls print().
    TemplateDocument m_document;

    // Builds a fresh waybill, `records` fixture records and the sender list for each call, and
    // sets up the target's paper from the shared document before running the plan.
    PrintReport print(RecordingTarget &target, const PrintPlan &plan, int records,
                      const PrintRun::Progress &progress = {})
    {
        FilledWaybill waybill = FilledWaybill::build(m_document);
        RecordList list = recordList(records);
        RecordList sender = senderList();
        target.setUpPaper(PrintCommands::paperFor(m_document.record()));
        return PrintRun(m_document, waybill, list, &sender, target).run(plan, progress);
    }

    // Inclusive on both ends: rows(2, 4) gives {2, 3, 4}, and first > last gives an empty list.
    static QList<int> rows(int first, int last)
    {
        QList<int> result;
        for (int row = first; row <= last; ++row)
            result.append(row);
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_copy.isValid());
        m_document = m_copy.open(u"快递单"_s);
    }

    void oneFormPerPageCopiesTogether()
    {
        RecordingTarget target;
        // Rows 0 to 2 with two copies each. Copies of a record come together, so the pages show 1,
        // 1, 2, 2, 3, 3 and six forms are counted.
        const PrintReport report = print(target, {rows(0, 2), 2, false, u"快递单"_s}, 3);
        QCOMPARE(report.status, PrintReport::Status::Done);
        QCOMPARE(report.forms, 6);
        QCOMPARE(target.documents().size(), 1);
        QCOMPARE(numbersOnPages(target.printedPages(), 3), (QList<int>{1, 1, 2, 2, 3, 3}));
        QCOMPARE(report.printed, (QList<PrintedRecord>{{0, 2}, {1, 2}, {2, 2}}));
        QVERIFY(report.notPrinted.isEmpty());
        QCOMPARE(target.documents().constFirst().title, u"快递单"_s);
    }

    void jobPerCopy()
    {
        RecordingTarget target;
        // With the third plan field true, each of the three copies is its own ended document,
        // holding only record 2 (row 1).
        const PrintReport report = print(target, {{1}, 3, true, {}}, 3);
        QCOMPARE(report.forms, 3);
        QCOMPARE(target.documents().size(), 3);
        for (const RecordingTarget::Document &document : target.documents()) {
            QVERIFY(document.ended);
            QCOMPARE(numbersOnPages(document.pages, 3), QList<int>{2});
        }
    }

    void copiesIntoAFileStayInOneDocument()
    {
        // A target that reports itself as a file keeps all three copies in one document, even
        // though a job per copy is asked for.
        struct FileTarget : RecordingTarget {
            bool isFile() const override { return true; }
        } target;
        const PrintReport report = print(target, {{1}, 3, true, {}}, 3);
        QCOMPARE(report.forms, 3);
        QCOMPARE(target.documents().size(), 1);
        QVERIFY(target.documents().constFirst().ended);
        QCOMPARE(numbersOnPages(target.documents().constFirst().pages, 3), (QList<int>{2, 2, 2}));
    }

    void targetFailingPartWay_data()
    {
        QTest::addColumn<int>("failingPage");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<PrintedRecord>>("printed");
        QTest::addColumn<QList<int>>("notPrinted");

        // Failing at page 1 prints nothing, so all six rows are reported as not printed.
        QTest::newRow("firstPage") << 1 << 1 << QList<PrintedRecord>() << rows(0, 5);
        QTest::newRow("fourthOfSix") << 4 << 1 << QList<PrintedRecord>{{0, 1}, {1, 1}, {2, 1}} << rows(3, 5);
        QTest::newRow("lastOfSix") << 6 << 1 << QList<PrintedRecord>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}
                                   << QList<int>{5};
        // Page 4 is the second copy of the second record: one copy of it printed.
        QTest::newRow("betweenCopies") << 4 << 2 << QList<PrintedRecord>{{0, 2}, {1, 1}} << rows(2, 5);
    }

    void targetFailingPartWay()
    {
        QFETCH(int, failingPage);
        QFETCH(int, copies);
        QFETCH(QList<PrintedRecord>, printed);
        QFETCH(QList<int>, notPrinted);

        RecordingTarget target;
        target.failAtPage(failingPage);
        const PrintReport report = print(target, {rows(0, 5), copies, false, {}}, 6);
        QCOMPARE(report.status, PrintReport::Status::Failed);
        // The report carries the target's own error text.
        QCOMPARE(report.error, target.errorString());
        QCOMPARE(report.printed, printed);
        QCOMPARE(report.notPrinted, notPrinted);
        int forms = 0;
        for (const PrintedRecord &record : printed)
            forms += record.copies;
        QCOMPARE(report.forms, forms);
        // Recorded pages equal the forms counted from the printed records, so the failing page
        // leaves nothing behind.
        QCOMPARE(target.printedPages().size(), forms);
    }

    void documentThatCannotEndPrintsNothing()
    {
        RecordingTarget target;
        target.setEndFails(true);
        // When ending the document fails, none of its four drawn forms count as printed.
        const PrintReport report = print(target, {rows(0, 3), 1, false, {}}, 4);
        QCOMPARE(report.status, PrintReport::Status::Failed);
        QCOMPARE(report.forms, 0);
        QVERIFY(report.printed.isEmpty());
        QCOMPARE(report.notPrinted, rows(0, 3));
    }

    void failedJobOfOneCopyKeepsTheCopiesBefore()
    {
        RecordingTarget target;
        target.failAtPage(3);
        // Five copies of row 0, one job per copy, failing at page 3: the two jobs before it count,
        // so forms is 2 and row 0 is reported with 2 copies.
        const PrintReport report = print(target, {{0}, 5, true, {}}, 1);
        QCOMPARE(report.status, PrintReport::Status::Failed);
        QCOMPARE(report.forms, 2);
        QCOMPARE(report.printed, (QList<PrintedRecord>{{0, 2}}));
    }

    void cancelBetweenForms()
    {
        RecordingTarget target;
        QList<int> progress;
        PrintRun::Progress watch;
        // formDrawn receives the running form count. Cancel is asked for once three counts are
        // recorded, so the run stops before the fourth form.
        watch.formDrawn = [&](int forms) { progress.append(forms); };
        watch.cancelRequested = [&] { return progress.size() == 3; };
        const PrintReport report = print(target, {rows(0, 9), 1, false, {}}, 10, watch);

        QCOMPARE(report.status, PrintReport::Status::Cancelled);
        QCOMPARE(progress, (QList<int>{1, 2, 3}));
        QCOMPARE(report.forms, 3);
        QCOMPARE(report.printedRows(), rows(0, 2));
        QCOMPARE(report.notPrinted, rows(3, 9));
        // The forms drawn before the cancel are a finished document.
        QCOMPARE(numbersOnPages(target.printedPages(), 10), (QList<int>{1, 2, 3}));
    }

    void rangeOfRecordsThreeToSeven()
    {
        RecordingTarget target;
        // Record numbers 3 to 7, counted from 1, become 0-based rows 2 to 6 on the first page of
        // 3000.
        const QList<int> range = PrintRange::rows(3, 7, 3000, 10);
        const PrintReport report = print(target, {range, 1, false, {}}, 10);
        QCOMPARE(report.forms, 5);
        QCOMPARE(numbersOnPages(target.printedPages(), 10), (QList<int>{3, 4, 5, 6, 7}));
    }

    void rangeRows_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("rowsOnPage");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QList<int>>("rows");

        // from and to are record numbers counted from 1. pageOf gives the page holding from, and
        // rows gives the 0-based rows on that page, limited to rowsOnPage.
        QTest::newRow("threeToSeven") << qint64(3) << qint64(7) << 3000 << 25 << qint64(1) << rows(2, 6);
        QTest::newRow("lastRecordOfFirstPage") << qint64(100) << qint64(100) << 100 << 100 << qint64(1)
                                               << QList<int>{99};
        // With a page size of 100, record 105 is on page 2, where it is row 105 − 100 − 1 = 4.
        QTest::newRow("onSecondPage") << qint64(105) << qint64(107) << 100 << 100 << qint64(2) << rows(4, 6);
        // 98 to 110 stops at the page's last row, 99.
        QTest::newRow("stopsAtEndOfPage") << qint64(98) << qint64(110) << 100 << 100 << qint64(1) << rows(97, 99);
        // With only 4 rows on the page, records 1 to 10 give rows 0 to 3.
        QTest::newRow("fewerRecordsThanRange") << qint64(1) << qint64(10) << 3000 << 4 << qint64(1) << rows(0, 3);
        // A backwards range gives no rows, and so does a range starting at 0.
        QTest::newRow("backwards") << qint64(7) << qint64(3) << 3000 << 25 << qint64(1) << QList<int>();
        QTest::newRow("fromZero") << qint64(0) << qint64(3) << 3000 << 25 << qint64(1) << QList<int>();
    }

    void rangeRows()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, pageSize);
        QFETCH(int, rowsOnPage);
        QFETCH(qint64, page);
        QFETCH(QList<int>, rows);
        QCOMPARE(PrintRange::pageOf(from, pageSize), page);
        QCOMPARE(PrintRange::rows(from, to, pageSize, rowsOnPage), rows);
    }

    void continuePrinting()
    {
        using Range = std::pair<qint64, qint64>;
        // next takes the last range and the record count and returns the following range of the
        // same length, clipped to the count. For 25 records, 1–10 is followed by 11–20, then
        // 21–25, then nothing.
        QCOMPARE(PrintRange::next(1, 10, 25), std::optional<Range>(Range{11, 20}));
        QCOMPARE(PrintRange::next(11, 20, 25), std::optional<Range>(Range{21, 25}));
        QCOMPARE(PrintRange::next(21, 25, 25), std::nullopt);
        // A one-record range 5–5 of 6 is followed by 6–6.
        QCOMPARE(PrintRange::next(5, 5, 6), std::optional<Range>(Range{6, 6}));
    }

    void countersAddOnlyWhatPrinted()
    {
        const QDate day(2024, 3, 5);
        // Both files are removed first, so the counts start at 0 whatever earlier runs left.
        QFile::remove(PrintCounters::dayPath(day));
        QFile::remove(PrintCounters::totalPath());
        PrintCounters counters = PrintCounters::load(day);
        QCOMPARE(counters.today(), 0);

        RecordingTarget target;
        // Failing at page 4 prints three forms, and only those three are added.
        target.failAtPage(4);
        counters.add(print(target, {rows(0, 5), 1, false, {}}, 6).forms);
        QCOMPARE(counters.today(), 3);
        QVERIFY(counters.save());

        // Loading the next day starts today at 0 but reads the saved total of 3.
        PrintCounters tomorrow = PrintCounters::load(day.addDays(1));
        QCOMPARE(tomorrow.today(), 0);
        QCOMPARE(tomorrow.total(), 3);
        tomorrow.add(2);
        QVERIFY(tomorrow.save());
        // Reloading the first day keeps its own count of 3, while the total includes the next
        // day's 2.
        QCOMPARE(PrintCounters::load(day).today(), 3);
        QCOMPARE(PrintCounters::load(day).total(), 5);
        // The day file is named by its date with .txt, inside a folder named tj.
        QCOMPARE(QFileInfo(PrintCounters::dayPath(day)).fileName(), u"2024-03-05.txt"_s);
        QCOMPARE(QFileInfo(PrintCounters::dayPath(day)).dir().dirName(), u"tj"_s);
    }

    void counterFileThatHoldsNoCount()
    {
        const QDate day(2024, 3, 6);
        PrintCounters counters = PrintCounters::load(day);
        QVERIFY(counters.save());
        QFile file(PrintCounters::totalPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A total file holding no number reads back as a total of 0.
        file.write("abc\r\n");
        file.close();
        QCOMPARE(PrintCounters::load(day).total(), 0);
    }

    // Every ready form, filled with a whole record, lies wholly on the paper it asks for.
    void readyFormsStayOnTheirPaper_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("expressWaybill") << u"快递单"_s;
        QTest::newRow("envelope") << u"信封"_s;
        QTest::newRow("moneyOrder") << u"汇款单"_s;
    }

    void readyFormsStayOnTheirPaper()
    {
        QFETCH(QString, name);
        const TemplateDocument document = m_copy.open(name);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList list = recordList(1);
        RecordList sender = senderList();
        RecordingTarget target;
        QVERIFY(target.setUpPaper(PrintCommands::paperFor(document.record())));
        const PrintReport report = PrintRun(document, waybill, list, &sender, target).run({{0}, 1, false, name});
        QCOMPARE(report.pages, 1);
        const RecordingTarget::Page page = target.printedPages().constFirst();
        // At least eight texts, so a nearly empty page cannot pass the cut-off check.
        QVERIFY(page.texts().size() >= 8);
        // Any draw listed by cutOff() fails the test, reporting its right and bottom edges in mm.
        for (const RecordingTarget::Draw &draw : page.cutOff())
            QFAIL(qPrintable(u"%1 leaves the paper at %2, %3 mm"_s.arg(draw.text).arg(draw.rectMm.right()).arg(draw.rectMm.bottom())));
    }

    // Forms side by side: a new page only when the cells of the last one are full.
    void formsOnSheets_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("perPage");

        // The sheet has four cells, so six forms fill 4 and then 2. Three records with two copies
        // also take six cells.
        QTest::newRow("oneSheetNotFull") << 3 << 1 << QList<int>{3};
        QTest::newRow("exactlyFullNoEmptyPage") << 4 << 1 << QList<int>{4};
        QTest::newRow("secondSheetHoldsTheRest") << 6 << 1 << QList<int>{4, 2};
        QTest::newRow("copiesTakeCellsToo") << 3 << 2 << QList<int>{4, 2};
    }

    void formsOnSheets()
    {
        QFETCH(int, records);
        QFETCH(int, copies);
        QFETCH(QList<int>, perPage);
        const TemplateDocument labels = m_copy.open(u"A4地址标签"_s);
        FilledWaybill waybill = FilledWaybill::build(labels);
        RecordList list = recordList(records);
        RecordList sender = senderList();
        RecordingTarget target;
        // The fifth field starts empty and is set to the sheet layout on the next line.
        PrintPlan plan{rows(0, records - 1), copies, false, u"标签"_s, std::nullopt};
        // Two columns of two cells of 100 × 50 mm.
        plan.sheet = SheetLayout{{{0, 0}, {0, 50}, {100, 0}, {100, 50}}};
        const PrintReport report = PrintRun(labels, waybill, list, &sender, target).run(plan);

        QCOMPARE(target.documents().size(), 1);
        QList<int> counted;
        for (const RecordingTarget::Page &page : target.printedPages()) {
            int onPage = 0;
            for (const RecordingTarget::Draw &draw : page.texts()) {
                // Counts every draw equal to any record's contact, so two copies of one record
                // count twice.
                for (int number = 1; number <= records; ++number)
                    onPage += draw.text == contactOf(number) ? 1 : 0;
            }
            counted.append(onPage);
        }
        QCOMPARE(counted, perPage);
        QCOMPARE(report.pages, int(perPage.size()));
        // Every copy is one form, so 3 records × 2 copies gives 6 forms.
        QCOMPARE(report.forms, records * copies);
    }

    void failureMessageNamesTheRecords()
    {
        PrintReport report;
        report.status = PrintReport::Status::Failed;
        report.error = u"打印机没有响应"_s;
        report.printed = {{0, 1}, {1, 1}, {2, 1}, {5, 1}};
        report.notPrinted = {3, 4, 6, 7};
        // Rows are numbered from the given first number, 101 here, so rows 0–2 and 5 become
        // 101-103、106. Consecutive numbers are joined into ranges, the error follows 打印出错：, and \r
        // separates the three parts.
        QCOMPARE(PrintMessages::failed(report, 101),
                 u"打印出错：打印机没有响应\r已打印记录：101-103、106\r未打印记录：104-105、107-108"_s);
    }
};

// JIANJIE_TEST_MAIN supplies main for this class, and the moc include below compiles its slots
// into this file.
JIANJIE_TEST_MAIN(TestPrintRun)
#include "TestPrintRun.moc"
