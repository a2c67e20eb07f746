/*
 * Tests label sheets of the installed A4 label template filled from in-memory records, and the
 * print job around them. init opens the template, builds the filled waybill, a list of 30 records
 * and a sender list, and installs a scripted prompter; the sheets helper joins them with a label
 * grid on A4 paper and a fixed time. Most tests draw to a RecordingTarget and find each record's
 * label by its contact or mobile text, comparing positions between screen, printer and a PDF read
 * back through pdftotext. Others script printer choices and yes/no answers and check the messages,
 * questions and journal counts.
 */
#include "LabelMessages.h"
#include "LabelPrintJob.h"
#include "LabelSheets.h"
#include "PrintCalibration.h"

#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintMessages.h"
#include "PrintUnits.h"
#include "WaybillFiller.h"

#include "PrinterTarget.h"
#include "RecordingTarget.h"
#include "ScriptedPrompter.h"
#include "DataModule.h"
#include "PrintJournal.h"
#include "ServerFixture.h"

#include "TestMain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::labels;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using Feed = TemplateRecord::FeedDirection;
using printing::PaperSetup;
using printing::RecordingTarget;

Q_DECLARE_METATYPE(Feed)
Q_DECLARE_METATYPE(PaperSetup)

namespace {

const QSize a4{2100, 2970};
// A fixed time handed to every LabelSheets through setNow, so nothing on a label follows the
// clock.
const QDateTime now(QDate(2024, 3, 5), QTime(7, 8));

// The contact text of test record `number`; finding it on a page shows that record's label is
// there.
QString contact(int number)
{
    return test::recordValues(number).value(u"联系人"_s).toString();
}

// The mobile text of test record `number`; used to match labels against pdftotext's words.
QString phone(int number)
{
    return test::recordValues(number).value(u"手机"_s).toString();
}

// Per page of a PDF, where pdftotext -bbox finds each word, in millimetres.
QList<QMultiMap<QString, QPointF>> wordsOfPdf(const QString &pdf)
{
    // pdftotext writes its XHTML with word boxes to standard output ("-"); a run that fails or
    // takes over 60 s gives no pages, which fails the page count check.
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    // Either a "<page " tag with no captures, or a word with its xMin, yMin and text captured.
    static const QRegularExpression tag(uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"_s);
    QList<QMultiMap<QString, QPointF>> pages;
    const QString xml = QString::fromUtf8(tool.readAllStandardOutput());
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A word with empty text still has an xMin, so only a page tag starts a new map.
        if (m.captured(3).isEmpty() && m.captured(1).isEmpty())
            pages.append(QMultiMap<QString, QPointF>());
        else if (!pages.isEmpty())
            pages.last().insert(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72);
    }
    return pages;
}

QStringList textsOf(const RecordingTarget::Page &page)
{
    QStringList texts;
    for (const RecordingTarget::Draw &draw : page.texts())
        texts.append(draw.text);
    return texts;
}

} // namespace

// Label sheets of the installed A4 label template filled from records in memory: which
// records land in which cells, the counter, printing without empty pages, and the checks and
// messages before a print.
class TestLabelSheets : public QObject
{
    Q_OBJECT

    test::InstalledCopy m_copy;
    std::unique_ptr<TemplateDocument> m_document;
    std::unique_ptr<FilledWaybill> m_waybill;
    std::unique_ptr<RecordList> m_records;
    std::unique_ptr<RecordList> m_sender;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;

    LabelSheets sheets(const QSize &label, qint64 total, Feed direction = Feed::Vertical)
    {
        // Every test's sheets share the fixed time, the sender list and A4 paper; only the label
        // size, record total and feed vary.
        LabelSheets made(*m_document, *m_waybill, *m_records, total, m_sender.get(), LabelGrid(label, a4, direction));
        made.setNow(now);
        return made;
    }

    // The contact item, where its text lands on a label whose cell starts at `cellMm`.
    QPointF contactMm(QPointF cellMm) const
    {
        // Takes the 联系人 item's first-line position, scaled down by LabelScale, then adds the cell
        // origin and the record's zuoBianJu and shangBianJu divided by 10; it gives (0, 0) if the
        // waybill has no such item.
        const TemplateRecord &record = m_document->record();
        for (const FilledItem &item : m_waybill->recipients) {
            if (item.fieldName == u"联系人")
                return QPointF(item.line1.pos) / LabelSheets::LabelScale + cellMm
                    + QPointF(record.zuoBianJu(), record.shangBianJu()) / 10.0;
        }
        return {};
    }

    void numberLabels(int item)
    {
        // The chosen item takes its text from the label counter; the waybill is rebuilt from the
        // document so it takes in the change.
        m_document->record().setSxrName(item, WaybillFiller::labelNumberName);
        *m_waybill = FilledWaybill::build(*m_document);
    }

private slots:
    void initTestCase()
    {
        // Every test opens its template from the installed copy.
        QVERIFY(m_copy.isValid());
    }

    void init()
    {
        m_document = std::make_unique<TemplateDocument>(m_copy.open(u"A4地址标签"_s));
        QVERIFY(m_document->isOpen());
        m_waybill = std::make_unique<FilledWaybill>(FilledWaybill::build(*m_document));
        // Sheets draw from 30 test records; the sender list is moved to its first row so sender
        // fields have a current record.
        m_records = std::make_unique<RecordList>(test::recordList(30));
        m_sender = std::make_unique<RecordList>(test::senderList());
        QVERIFY(m_sender->moveTo(0));
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        platform::Prompter::setInstance(m_prompter.get());
    }

    void cleanup()
    {
        // The global is cleared before the prompter is destroyed, so it never points at a freed
        // object.
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
    }

    void printsEverySheetOnItsOwnPage_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<int>>("labelsPerPage");

        // 70 × 37 mm labels: 24 on an A4 sheet.
        QTest::newRow("noRecordsNoDocument") << 0 << qint64(0) << QList<int>{};
        QTest::newRow("oneRecord") << 1 << qint64(1) << QList<int>{1};
        // 24 records fill one sheet exactly, with no empty page after it.
        QTest::newRow("exactlyOneSheetNoEmptyPage") << 24 << qint64(24) << QList<int>{24};
        QTest::newRow("oneOverASheet") << 25 << qint64(25) << QList<int>{24, 1};
        // The table shrank since it was counted: no page for records that are gone.
        QTest::newRow("recordsGoneBeforeLastSheet") << 20 << qint64(30) << QList<int>{20};
    }

    void printsEverySheetOnItsOwnPage()
    {
        QFETCH(int, records);
        QFETCH(qint64, total);
        QFETCH(QList<int>, labelsPerPage);

        *m_records = test::recordList(records);
        LabelSheets labels = sheets(QSize(700, 370), total);
        RecordingTarget target;
        // Prints sheets 1 to sheetCount(), which follows `total`; in the shrunken case that is 2
        // sheets, yet only 20 records exist.
        const LabelSheets::Report report = labels.print(target, 1, labels.sheetCount(), u"A4地址标签"_s);

        QCOMPARE(target.documents().size(), labelsPerPage.isEmpty() ? 0 : 1);
        QList<int> shown;
        for (const RecordingTarget::Page &page : target.printedPages()) {
            int count = 0;
            // Counts a page's labels by looking for each record's contact text.
            for (int number = 1; number <= records; ++number)
                count += page.text(contact(number)) ? 1 : 0;
            shown.append(count);
        }
        QCOMPARE(shown, labelsPerPage);
        // The report counts pages actually printed: 1 where only 20 of 30 counted records remain.
        QCOMPARE(report.sheets, int(labelsPerPage.size()));
        QCOMPARE(report.status,
                 labelsPerPage.isEmpty() ? LabelSheets::Report::Status::Nothing : LabelSheets::Report::Status::Done);
    }

    void sheetsPastOneFollowThePrintersCalibration()
    {
        *m_records = test::recordList(25);
        LabelSheets labels = sheets(QSize(700, 370), 25);
        RecordingTarget plain;
        labels.print(plain, 1, labels.sheetCount(), u"A4地址标签"_s);
        // Calibration is stored per printer and template; the checks below show its first two
        // values move text 1 mm left and 2 mm up.
        QVERIFY(CalibrationStore::save(plain.printerName(), m_document->name(), {1, 2, 1, 1}));
        RecordingTarget calibrated;
        labels.print(calibrated, 1, labels.sheetCount(), u"A4地址标签"_s);
        // Emptied again, so other tests print uncalibrated.
        QVERIFY(CalibrationStore::save(plain.printerName(), m_document->name(), {}));
        QCOMPARE(calibrated.printedPages().size(), 2);
        // 600 dpi: 600 / 180 × 7.1 device units a millimetre; the label on the second sheet too.
        const double perMm = 600 / 180.0 * 7.1;
        for (const int page : {0, 1}) {
            // Record 1 is on the first sheet and record 25 alone on the second, so both sheets are
            // checked.
            const int number = page == 0 ? 1 : 25;
            const RecordingTarget::Draw *before = plain.printedPages().at(page).text(contact(number));
            const RecordingTarget::Draw *after = calibrated.printedPages().at(page).text(contact(number));
            QVERIFY(before && after);
            // Within one device unit of the expected shift.
            QVERIFY(qAbs(before->rect.left() - after->rect.left() - 1 * perMm) <= 1);
            QVERIFY(qAbs(before->rect.top() - after->rect.top() - 2 * perMm) <= 1);
        }
    }

    void secondSheetHoldsTheRemainderInTheFirstColumn_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");

        QTest::newRow("noOffsets") << 0 << 0;
        QTest::newRow("offsetsMoveEveryLabel") << 15 << -20;
    }

    void secondSheetHoldsTheRemainderInTheFirstColumn()
    {
        QFETCH(int, left);
        QFETCH(int, top);

        m_document->record().setZuoBianJu(left);
        m_document->record().setShangBianJu(top);
        // 70 × 30 mm labels: 27 on an A4 sheet, so 30 records give two sheets.
        LabelSheets labels = sheets(QSize(700, 300), 30);
        QCOMPARE(labels.sheetCount(), 2);
        // A 600 dpi target, so device units turn into millimetres through the printer factor.
        RecordingTarget target(QSize(600, 600));
        // Only sheet 2 is printed.
        QCOMPARE(labels.print(target, 2, 2, u"A4地址标签"_s).status, LabelSheets::Report::Status::Done);

        const QList<RecordingTarget::Page> pages = target.printedPages();
        QCOMPARE(pages.size(), 1);
        // Record 27 is the last of sheet 1 and must not appear.
        QVERIFY(!pages.first().text(contact(27)));
        const double factor = PrintUnits::printerFactor(600);
        for (int cell = 0; cell < 3; ++cell) {
            const RecordingTarget::Draw *draw = pages.first().text(contact(28 + cell));
            QVERIFY2(draw, qPrintable(contact(28 + cell)));
            // Records 28 to 30 fill the first three cells of the first column, 30 mm apart; the
            // expected point goes through contactMm, so the offsets are included.
            const QPointF expected = contactMm(QPointF(0, 30.0 * cell));
            const QPointF printed = draw->rect.topLeft() / factor;
            QVERIFY2(qAbs(printed.x() - expected.x()) <= 1 / factor && qAbs(printed.y() - expected.y()) <= 1 / factor,
                     qPrintable(u"cell %1: %2, %3 mm"_s.arg(cell).arg(printed.x()).arg(printed.y())));
        }
    }

    void labelCounter_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QStringList>("numbers");

        // Printing restarts the counter for each record, so every label shows 01; the preview
        // counts across the sheet.
        QTest::newRow("printRestartsPerRecord") << false << QStringList{u"01"_s, u"01"_s, u"01"_s};
        QTest::newRow("previewRunsOverTheSheet") << true << QStringList{u"01"_s, u"02"_s, u"03"_s};
    }

    void labelCounter()
    {
        QFETCH(bool, preview);
        QFETCH(QStringList, numbers);

        // Item 5 is made the label counter.
        numberLabels(5);
        *m_records = test::recordList(3);
        LabelSheets labels = sheets(QSize(700, 370), 3);
        RecordingTarget target;
        if (preview) {
            target.beginDocument(u"preview"_s);
            // previewSheet returns how many labels it drew.
            QCOMPARE(labels.previewSheet(target.painter(), 3.0, 1), 3);
            target.endDocument();
        } else {
            QCOMPARE(labels.print(target, 1, 1, u"A4地址标签"_s).labels, 3);
        }
        QStringList shown;
        for (const QString &text : textsOf(target.documents().constFirst().pages.constFirst())) {
            // Counter texts are picked as two-character texts starting with a digit.
            if (text.size() == 2 && text.front().isDigit())
                shown.append(text);
        }
        QCOMPARE(shown, numbers);
    }

    // The preview draws the label variant at the zoom, the printer at its resolution: every
    // text of a sheet lands on the same millimetre in both, within a dot of each.
    void previewAndPrinterAgree()
    {
        // Uneven offsets, one negative, so both paths must apply them alike.
        m_document->record().setZuoBianJu(-12);
        m_document->record().setShangBianJu(33);
        *m_records = test::recordList(10);
        LabelSheets labels = sheets(QSize(700, 370), 10);
        const double zoom = 3.0;
        RecordingTarget screen;
        screen.beginDocument(u"preview"_s);
        labels.previewSheet(screen.painter(), zoom, 1);
        screen.endDocument();
        RecordingTarget printer(QSize(600, 600));
        labels.print(printer, 1, 1, u"A4地址标签"_s);
        const double factor = PrintUnits::printerFactor(600);

        const QList<RecordingTarget::Draw> shown = screen.printedPages().constFirst().texts();
        const QList<RecordingTarget::Draw> printed = printer.printedPages().constFirst().texts();
        // Both draw the same texts in the same order, so they are paired by index.
        QCOMPARE(shown.size(), printed.size());
        // At least five texts for each of the 10 labels.
        QVERIFY(shown.size() >= 10 * 5);
        // One screen pixel at the zoom plus one printer dot, in millimetres; zoom 3 alone gives a
        // third of a millimetre.
        const double tolerance = 1 / zoom + 1 / factor;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown.at(i).text, printed.at(i).text);
            const QPointF onScreen = shown.at(i).rect.topLeft() / zoom;
            const QPointF onPaper = printed.at(i).rect.topLeft() / factor;
            QVERIFY2(qAbs(onScreen.x() - onPaper.x()) <= tolerance && qAbs(onScreen.y() - onPaper.y()) <= tolerance,
                     qPrintable(u"%1: %2, %3 against %4, %5 mm"_s.arg(shown.at(i).text)
                                    .arg(onScreen.x())
                                    .arg(onScreen.y())
                                    .arg(onPaper.x())
                                    .arg(onPaper.y())));
        }
    }

    // Printed into a PDF, read back by pdftotext: one page a sheet, every label where the
    // recording device put it, within a dot; a file asks for no printer.
    void pdfHasTheSheetsWhereTheyWereDrawn()
    {
        const QTemporaryDir out;
        const QString pdf = out.filePath(u"labels.pdf"_s);
        m_document->record().setZuoBianJu(20);
        m_document->record().setShangBianJu(-15);
        // A module that is not logged in.
        data::DataModule module;
        LabelSheets labels = sheets(QSize(700, 300), 30);
        // The PDF is written at 1200 dpi.
        const auto file = printing::PrinterTarget::pdf(pdf, 1200);
        QCOMPARE(LabelPrintJob(module, *m_document, labels).printAll(file.get()).status,
                 LabelSheets::Report::Status::Done);
        // The same two sheets drawn to a 1200 dpi recorder give the reference positions.
        RecordingTarget recorder(QSize(1200, 1200));
        labels.print(recorder, 1, 2, u"A4地址标签"_s);
        // Printing to a file made no prompter call at all.
        QVERIFY(m_prompter->calls().isEmpty());

        const QList<QMultiMap<QString, QPointF>> pages = wordsOfPdf(pdf);
        QCOMPARE(pages.size(), 2);
        // One dot at 1200 dpi, about 0.021 mm.
        const double dot = 25.4 / 1200;
        for (int number = 1; number <= 30; ++number) {
            // 27 labels a sheet, so records 28 to 30 are on the second page.
            const int sheet = number <= 27 ? 0 : 1;
            const QList<QPointF> found = pages.at(sheet).values(phone(number));
            QCOMPARE(found.size(), 1);
            const RecordingTarget::Draw *drawn = recorder.printedPages().at(sheet).text(phone(number));
            QVERIFY(drawn);
            // pdftotext's xMin and yMin against the top-left corner the recorder gave in
            // millimetres.
            const QPointF off = found.first() - drawn->rectMm.topLeft();
            QVERIFY2(qAbs(off.x()) <= dot && qAbs(off.y()) <= dot,
                     qPrintable(u"%1 off by %2, %3 mm"_s.arg(phone(number)).arg(off.x()).arg(off.y())));
        }
    }

    void nothingPrintsWithoutLabelsOrPrinter_data()
    {
        QTest::addColumn<QSize>("label");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("message");

        QTest::newRow("labelWiderThanPaper") << QSize(2200, 300) << qint64(30) << true << LabelMessages::labelTooBig;
        QTest::newRow("zeroLabelHeight") << QSize(700, 0) << qint64(30) << true << LabelMessages::badSize;
        QTest::newRow("negativeLabelWidth") << QSize(-700, 300) << qint64(30) << true << LabelMessages::badSize;
        QTest::newRow("noRecords") << QSize(700, 300) << qint64(0) << true << LabelMessages::noRecords;
        // The only row with a valid label and records, but no printer to print to.
        QTest::newRow("noPrinterInstalled") << QSize(700, 300) << qint64(30) << false << LabelMessages::noPrinter;
    }

    void nothingPrintsWithoutLabelsOrPrinter()
    {
        QFETCH(QSize, label);
        QFETCH(qint64, total);
        QFETCH(bool, printer);
        QFETCH(QString, message);

        data::DataModule module;
        LabelSheets labels = sheets(label, total);
        LabelPrintJob job(module, *m_document, labels);
        RecordingTarget target;
        // A printer answer is scripted before each call, yet neither call may print; printAll and
        // printSheet must each show the same message.
        m_prompter->answerPrinter(target.printerName());
        job.printAll(printer ? &target : nullptr);
        m_prompter->answerPrinter(target.printerName());
        job.printSheet(printer ? &target : nullptr, 1);

        QCOMPARE(m_prompter->messages(), (QStringList{message, message}));
        QVERIFY(target.documents().isEmpty());
    }

    void printingTheSheetShown_data()
    {
        QTest::addColumn<bool>("autoPrinter");
        QTest::addColumn<Feed>("direction");
        QTest::addColumn<bool>("dialogAnswered");
        QTest::addColumn<bool>("paperRefused");
        QTest::addColumn<int>("documents");
        QTest::addColumn<PaperSetup>("paper");
        QTest::addColumn<QStringList>("messages");

        const PaperSetup portrait{QPageLayout::Portrait, 2100, 2970};
        const PaperSetup landscape{QPageLayout::Landscape, 2100, 2970};
        // With auto printer the sheet goes to the target without a dialog, on paper turned by the
        // feed; a refused paper setup gives printerNotSet and no document.
        QTest::newRow("autoPrinterUpright") << true << Feed::Vertical << false << false << 1 << portrait << QStringList{};
        QTest::newRow("autoPrinterTurned") << true << Feed::Horizontal << false << false << 1 << landscape
                                           << QStringList{};
        QTest::newRow("autoPrinterRefused") << true << Feed::Vertical << false << true << 0 << portrait
                                            << QStringList{PrintMessages::printerNotSet};
        // Through the dialog the row expects portrait paper even with horizontal feed; a cancelled
        // dialog prints nothing and says nothing.
        QTest::newRow("dialogConfirmed") << false << Feed::Horizontal << true << false << 1 << portrait
                                         << QStringList{};
        QTest::newRow("dialogCancelled") << false << Feed::Vertical << false << false << 0 << portrait
                                         << QStringList{};
    }

    void printingTheSheetShown()
    {
        QFETCH(bool, autoPrinter);
        QFETCH(Feed, direction);
        QFETCH(bool, dialogAnswered);
        QFETCH(bool, paperRefused);
        QFETCH(int, documents);
        QFETCH(PaperSetup, paper);
        QFETCH(QStringList, messages);

        m_document->record().setAutoPrinter(autoPrinter);
        data::DataModule module;
        LabelSheets labels = sheets(QSize(700, 300), 30, direction);
        RecordingTarget target;
        target.setPaperRefused(paperRefused);
        if (dialogAnswered)
            m_prompter->answerPrinter(target.printerName());
        else
            m_prompter->cancelPrinter();
        // Prints sheet 2 only.
        LabelPrintJob(module, *m_document, labels).printSheet(&target, 2);

        QCOMPARE(target.documents().size(), documents);
        QCOMPARE(m_prompter->messages(), messages);
        if (documents == 0)
            return;
        const RecordingTarget::Document &printed = target.documents().constFirst();
        QCOMPARE(printed.paper, paper);
        QCOMPARE(printed.pages.size(), 1);
        // Sheet 2 begins with record 28 when 27 labels fit, with record 29 when 28 do.
        QVERIFY(printed.pages.first().text(contact(int(labels.grid().firstRecord(2)) + 1)));
    }

    // A click on "比例" always asks for the printer, even with 自动设置打印机.
    void printingAllSheets_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("pages");

        QTest::newRow("dialogConfirmed") << true << 2;
        QTest::newRow("dialogCancelled") << false << 0;
    }

    void printingAllSheets()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, pages);

        // Auto printer is on, yet the dialog answer must still be taken.
        m_document->record().setAutoPrinter(true);
        data::DataModule module;
        LabelSheets labels = sheets(QSize(700, 300), 30);
        RecordingTarget target;
        if (confirmed)
            m_prompter->answerPrinter(target.printerName());
        else
            m_prompter->cancelPrinter();
        LabelPrintJob(module, *m_document, labels).printAll(&target);

        QCOMPARE(target.printedPages().size(), pages);
        // No scripted answer is left over, so the printer dialog was asked in both rows.
        QCOMPARE(m_prompter->pendingAnswers(), 0);
        if (pages > 0) {
            // Record 27 ends sheet 1 and record 30 is on sheet 2.
            QVERIFY(target.printedPages().at(0).text(contact(27)));
            QVERIFY(target.printedPages().at(1).text(contact(30)));
        }
    }

    void failingPrinterIsReported()
    {
        data::DataModule module;
        LabelSheets labels = sheets(QSize(700, 300), 30);
        RecordingTarget target;
        // Ending the document fails, so the report is Failed and one message carries the target's
        // error text.
        target.setEndFails(true);
        m_prompter->answerPrinter(target.printerName());
        const LabelSheets::Report report = LabelPrintJob(module, *m_document, labels).printAll(&target);

        QCOMPARE(report.status, LabelSheets::Report::Status::Failed);
        QCOMPARE(m_prompter->messages(), QStringList{LabelMessages::printFailed(target.errorString())});
    }

    void labelsPrintedBeforeAskFirst()
    {
        // A logged-in module on a test server, so printing has a journal to write to and read
        // from.
        test::ServerFixture server;
        data::DataModule module;
        module.session().LoginUser = u"admin"_s;
        module.session().CurrentTable = u"客户基本数据"_s;
        module.sk().setHost(server.host());
        module.sk().open(u"admin"_s, u"1"_s, u"账套"_s);
        // Records carry IDs 101 to 130 for the journal to key them by.
        RecordList records(test::recordFields() << u"ID"_s);
        for (int number = 1; number <= 30; ++number) {
            QVariantMap values = test::recordValues(number);
            values.insert(u"ID"_s, 100 + number);
            records.append(values);
        }
        *m_records = records;
        m_document->record().setAutoPrinter(true);
        LabelSheets labels = sheets(QSize(700, 300), 30);
        // Computed instead of assumed (27 here); it must leave records for both sheets.
        const int onFirst = labels.grid().labelsOn(1, 30);
        QVERIFY(onFirst > 1 && onFirst < 30);

        RecordingTarget first;
        // With auto printer, printing one sheet needs no scripted printer answer.
        LabelPrintJob(module, *m_document, labels).printSheet(&first, 1);
        QCOMPARE(first.printedPages().size(), 1);
        journal::PrintJournal journal(module);
        // The first and last record of sheet 1 were printed once; the first of sheet 2, 101 +
        // onFirst, has no entry.
        QCOMPARE(journal.timesPrinted(u"客户基本数据"_s, {101, 100 + onFirst, 101 + onFirst}),
                 (QHash<qint64, int>{{101, 1}, {100 + onFirst, 1}}));

        // Every sheet: the first sheet's records were printed; one question, before the printer's.
        const QString question = u"有 %1 条记录已经打印过，是否继续打印？"_s.arg(onFirst);
        // Refusing the question stops before the printer dialog, so no printer answer is scripted
        // and nothing is printed.
        m_prompter->answerConfirm(false);
        RecordingTarget refused;
        LabelPrintJob(module, *m_document, labels).printAll(&refused);
        // One question for the whole job, naming how many records were printed before.
        QCOMPARE(m_prompter->questions(), QStringList{question});
        QVERIFY(refused.documents().isEmpty());

        m_prompter->answerConfirm(true);
        RecordingTarget all;
        // printAll still asks for the printer after the question is confirmed.
        m_prompter->answerPrinter(all.printerName());
        LabelPrintJob(module, *m_document, labels).printAll(&all);
        QCOMPARE(all.printedPages().size(), 2);
        // Record 101 is now printed twice, record 130 once.
        QCOMPARE(journal.timesPrinted(u"客户基本数据"_s, {101, 130}), (QHash<qint64, int>{{101, 2}, {130, 1}}));
        // onFirst forms from the first sheet plus 30 from printing every sheet.
        QCOMPARE(journal.formsInTotal(), onFirst + 30);
        // Every scripted answer was used.
        QCOMPARE(m_prompter->pendingAnswers(), 0);
    }
};

JIANJIE_TEST_MAIN(TestLabelSheets)
#include "TestLabelSheets.moc"
