/*
 * Prints the installed templates into real PDF files through PrinterTarget and reads them back
 * with the poppler tools pdftotext and pdfinfo, run as child processes. The helpers in the
 * anonymous namespace turn case-folder text files into setup maps, expected word positions and
 * one-row RecordLists. They also turn tool output into pages of words measured in millimetres, or
 * page boxes measured in points. caseFolder prints each case twice, to a RecordingTarget and to a
 * PDF, and ties expected, recorded and printed words together within one printer dot.
 * pageIsThePaperExactly checks page boxes across whole runs and label sheets, and copyableText
 * checks that printed text survives extraction.
 */
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "LabelGrid.h"
#include "LabelSheets.h"
#include "PaperSizes.h"
#include "PrintCommands.h"
#include "PrintRun.h"
#include "PrinterTarget.h"
#include "RecordingTarget.h"

#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;
using jianjie::printing::PrinterTarget;
using jianjie::printing::RecordingTarget;

namespace {

constexpr double mmPerPoint = 25.4 / 72;

// A word with the millimetre position of its box's top-left corner. For PDF words the corner is
// pdftotext's xMin, yMin; for expected words it comes from the second and third columns of
// expected.txt.
struct Word
{
    QString text;
    QPointF mm;
};

// A page size in millimetres and the words read from that page, in the order pdftotext lists them.
struct PdfPage
{
    QSizeF mm;
    QList<Word> words;
};

// Reads key=value lines. The key is the text before the first '=' and the value is everything
// after it, so "a=b=c" maps a to "b=c". Empty lines are skipped, a later duplicate key replaces
// the earlier one, and an unreadable file gives an empty map.
QMap<QString, QString> keyValues(const QString &path)
{
    QFile file(path);
    QMap<QString, QString> values;
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return values;
}

QList<Word> expectedWords(const QString &path)
{
    QFile file(path);
    QList<Word> words;
    if (!file.open(QIODevice::ReadOnly))
        return words;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList parts = line.split(u'\t');
        words.append({parts.value(0), QPointF(parts.value(1).toDouble(), parts.value(2).toDouble())});
    }
    return words;
}

// Builds a RecordList with one row. Its columns are the map's keys in sorted key order, and each
// column holds its string value.
RecordList listOf(const QMap<QString, QString> &values)
{
    QVariantMap row;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key(), it.value());
    return RecordList(values.keys(), {row});
}

// The pages of a PDF as pdftotext -bbox reads them.
QList<PdfPage> readPdf(const QString &pdf)
{
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    // A run that passes 60 s or exits non-zero gives no pages, which the callers' page-count
    // comparisons then report.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    const QString xml = QString::fromUtf8(tool.readAllStandardOutput());
    // A single pattern matches either a page tag or a word. A page tag captures width and height
    // in groups 1 and 2; a word captures xMin, yMin and its text in groups 3 to 5. Any other
    // attributes of the word tag are skipped by [^>]*.
    static const QRegularExpression tag(
        uR"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"_s);
    QList<PdfPage> pages;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is non-empty only for a page tag. A word that comes before any page is dropped.
        if (!m.captured(1).isEmpty()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * mmPerPoint, {}});
        } else if (!pages.isEmpty()) {
            QString text = m.captured(5);
            text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
            // &amp; is replaced last, so text written as &amp;lt; ends as the literal &lt; and is
            // not unescaped a second time into <.
            text.replace(u"&amp;"_s, u"&"_s);
            pages.last().words.append(
                {text, QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * mmPerPoint});
        }
    }
    return pages;
}

// Every page's box as pdfinfo reads it, in points: x0, y0, x1, y1.
QList<QRectF> mediaBoxes(const QString &pdf)
{
    QProcess tool;
    // -f 1 -l 100000 asks pdfinfo for the box of every page. Without a page range, pdfinfo reports
    // page one only.
    tool.start(u"pdfinfo"_s, {u"-box"_s, u"-f"_s, u"1"_s, u"-l"_s, u"100000"_s, pdf});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    // Each match is one page's MediaBox line, in page order, with captures x0, y0, x1, y1. The
    // rectangle's width is x1 − x0 and its height is y1 − y0, which are what the tests compare.
    static const QRegularExpression box(uR"(Page +\d+ MediaBox: +([-\d.]+) +([-\d.]+) +([-\d.]+) +([-\d.]+))"_s);
    QList<QRectF> boxes;
    for (auto it = box.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        boxes.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// The word with that text nearest to `near`.
const Word *nearest(const QList<Word> &words, const QString &text, QPointF near)
{
    // Gives null when no word has that text. Among words with equal text it keeps the first one at
    // the smallest straight-line distance, so a text printed twice resolves to the copy closest to
    // where it was expected.
    const Word *best = nullptr;
    for (const Word &word : words) {
        if (word.text != text)
            continue;
        if (!best || QLineF(word.mm, near).length() < QLineF(best->mm, near).length())
            best = &word;
    }
    return best;
}

QString where(QPointF mm)
{
    // Four decimals, so (12.5, 3) becomes "12.5000, 3.0000 mm". That precision shows differences
    // smaller than a dot in failure messages.
    return u"%1, %2 mm"_s.arg(mm.x(), 0, 'f', 4).arg(mm.y(), 0, 'f', 4);
}

} // namespace

// The installed templates printed into real PDF files, read back with pdftotext: every word
// sits where the case folder says and where the recording device put it, within one dot.
class TestPrintPdf : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;
    // Holds every PDF written by the tests. Each file is named after its case folder or data tag,
    // so rows do not overwrite one another.
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        QVERIFY(m_copy.isValid());
        QVERIFY(m_out.isValid());
        // The later reads would otherwise fail only as empty results; this check names the missing
        // tool up front.
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "poppler-utils is not installed");
    }

    void caseFolder_data()
    {
        QTest::addColumn<QString>("folder");
        // Each subfolder of the JIANJIE_PRINT_CASES folder becomes one data row, named after the
        // folder and taken in name order. A folder without subfolders fails the data function.
        const QDir data(QStringLiteral(JIANJIE_PRINT_CASES));
        const QStringList cases = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!cases.isEmpty());
        for (const QString &name : cases)
            QTest::newRow(name.toUtf8()) << data.filePath(name);
    }

    void caseFolder()
    {
        QFETCH(QString, folder);
        // case.txt gives dpi, template, feed, zuo and shang. A missing number reads as 0 through
        // toInt().
        const QMap<QString, QString> setup = keyValues(folder + u"/case.txt"_s);
        const int dpi = setup.value(u"dpi"_s).toInt();
        TemplateDocument document = m_copy.open(setup.value(u"template"_s));
        // Only the exact value 垂直 selects Vertical; any other or missing feed value gives
        // Horizontal.
        document.record().setJinZhiFangXiang(setup.value(u"feed"_s) == u"垂直"
                                                  ? TemplateRecord::FeedDirection::Vertical
                                                  : TemplateRecord::FeedDirection::Horizontal);
        document.record().setZuoBianJu(setup.value(u"zuo"_s).toInt());
        document.record().setShangBianJu(setup.value(u"shang"_s).toInt());
        RecordList record = listOf(keyValues(folder + u"/record.txt"_s));
        RecordList sender = listOf(keyValues(folder + u"/sender.txt"_s));
        // Prints row 0 once, titled with the document's name, to both targets.
        const PrintPlan plan{{0}, 1, false, document.name()};

        FilledWaybill forRecorder = FilledWaybill::build(document);
        // The recorder uses the same dpi on both axes as the PDF printer, whose resolution is
        // checked below, so one dot means the same distance for both outputs.
        RecordingTarget recorder(QSize(dpi, dpi));
        QVERIFY(recorder.setUpPaper(PrintCommands::paperFor(document.record())));
        QCOMPARE(PrintRun(document, forRecorder, record, &sender, recorder).run(plan).status,
                 PrintReport::Status::Done);

        const QString pdf = m_out.filePath(QFileInfo(folder).fileName() + u".pdf"_s);
        // A second FilledWaybill is built for the PDF run, so it does not reuse the one the
        // recorder run was given.
        FilledWaybill forPdf = FilledWaybill::build(document);
        const auto printer = PrinterTarget::pdf(pdf, dpi);
        QVERIFY(printer->setUpPaper(PrintCommands::paperFor(document.record())));
        QCOMPARE(printer->resolution(), QSize(dpi, dpi));
        QCOMPARE(PrintRun(document, forPdf, record, &sender, *printer).run(plan).status, PrintReport::Status::Done);

        const QList<PdfPage> pages = readPdf(pdf);
        QCOMPARE(pages.size(), 1);
        // The page is the template's paper as designed, whichever way it is fed.
        const QSizeF paper(document.record().changDu() / 10.0, document.record().gaoDu() / 10.0);
        // The tolerance is one point in mm, about 0.353 mm, because pdftotext gives page sizes in
        // points.
        QVERIFY2(qAbs(pages[0].mm.width() - paper.width()) <= mmPerPoint && qAbs(pages[0].mm.height() - paper.height()) <= mmPerPoint,
                 qPrintable(u"page of %1 × %2 mm"_s.arg(pages[0].mm.width()).arg(pages[0].mm.height())));

        const QList<Word> expected = expectedWords(folder + u"/expected.txt"_s);
        // The recorder's texts are paired with expected words by index. PDF words are instead
        // looked up by text and position.
        const QList<RecordingTarget::Draw> recorded = recorder.printedPages().constFirst().texts();
        // Equal counts across the PDF, the recorder and the expected file mean no output has a
        // missing or extra word.
        QCOMPARE(pages[0].words.size(), expected.size());
        QCOMPARE(recorded.size(), expected.size());
        // One printer dot in mm: at 300 dpi, 25.4 / 300 ≈ 0.0847 mm.
        const double dot = 25.4 / dpi;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Word &want = expected.at(i);
            // Looked up by text nearest the expected place, because the PDF word list is not
            // matched by index.
            const Word *got = nearest(pages[0].words, want.text, want.mm);
            QVERIFY2(got, qPrintable(u"%1 is not in the PDF"_s.arg(want.text)));
            const QPointF offByPdf = got->mm - want.mm;
            QVERIFY2(qAbs(offByPdf.x()) <= dot && qAbs(offByPdf.y()) <= dot,
                     qPrintable(u"%1 at %2 in the PDF, not at %3"_s.arg(want.text, where(got->mm), where(want.mm))));
            QCOMPARE(recorded.at(i).text, want.text);
            // The recorder is compared with the PDF word rather than with the expected place, so
            // each output is also held within a dot of the other.
            const QPointF offByRecorder = recorded.at(i).rectMm.topLeft() - got->mm;
            QVERIFY2(qAbs(offByRecorder.x()) <= dot && qAbs(offByRecorder.y()) <= dot,
                     qPrintable(u"%1 recorded at %2, printed at %3"_s.arg(
                         want.text, where(recorded.at(i).rectMm.topLeft()), where(got->mm))));
        }
    }

    // The PDF's page is the form's paper to the hundredth of a point, not the whole points a
    // PDF writer likes: what is measured on the proof is what the form is. Every page of a run.
    void pageIsThePaperExactly_data()
    {
        QTest::addColumn<QString>("name");
        // across selects the Vertical feed, labelSheets prints through LabelSheets, points is the
        // page size every page must have, and forms is the number of records printed.
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("labelSheets");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<int>("forms");
        // mm × 72 / 25.4: 230 → 651.9685, 127 → 360 (five inches), 220 → 623.6220,
        // 110 → 311.8110, 120 → 340.1575, 70 → 198.4252, 37 → 104.8819, A4 → 595.2756 × 841.8898.
        QTest::newRow("waybillFedAlong") << u"快递单"_s << false << false << QSizeF(651.9685, 360) << 3;
        QTest::newRow("waybillFedAcross") << u"快递单"_s << true << false << QSizeF(651.9685, 360) << 3;
        // Megabytes of PDF: the pages of every part of the file are corrected.
        QTest::newRow("longRun") << u"快递单"_s << false << false << QSizeF(651.9685, 360) << 2500;
        QTest::newRow("envelope") << u"信封"_s << false << false << QSizeF(623.6220, 311.8110) << 3;
        QTest::newRow("moneyOrderFedAcross") << u"汇款单"_s << true << false << QSizeF(623.6220, 340.1575) << 3;
        QTest::newRow("oneLabel") << u"A4地址标签"_s << true << false << QSizeF(198.4252, 104.8819) << 3;
        // Label sheets are A4 pages. Changing the feed swaps the expected size, from 595.2756 ×
        // 841.8898 to 841.8898 × 595.2756.
        QTest::newRow("labelSheetsPortrait") << u"A4地址标签"_s << true << true << QSizeF(595.2756, 841.8898) << 30;
        QTest::newRow("labelSheetsTurned") << u"A4地址标签"_s << false << true << QSizeF(841.8898, 595.2756) << 30;
    }

    void pageIsThePaperExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, across);
        QFETCH(bool, labelSheets);
        QFETCH(QSizeF, points);
        QFETCH(int, forms);
        TemplateDocument document = m_copy.open(name);
        document.record().setJinZhiFangXiang(across ? TemplateRecord::FeedDirection::Vertical
                                                    : TemplateRecord::FeedDirection::Horizontal);
        RecordList records = recordList(forms);
        RecordList sender = senderList();
        FilledWaybill waybill = FilledWaybill::build(document);
        const QString pdf = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
        // Every row prints at 1200 dpi.
        const auto printer = PrinterTarget::pdf(pdf, 1200);
        // Without label sheets each form is one page; with them, the page count comes from the
        // sheets report.
        int pages = forms;
        if (labelSheets) {
            // The grid, built from the label size, PaperSizes::defaultSize() and the feed, sets up
            // the paper instead of the template record.
            const LabelGrid grid(QSize(document.record().changDu(), document.record().gaoDu()),
                                 PaperSizes::defaultSize(), document.record().jinZhiFangXiang());
            QVERIFY(printer->setUpPaper(grid.paperSetup()));
            jianjie::labels::LabelSheets sheets(document, waybill, records, forms, &sender, grid);
            const auto report = sheets.print(*printer, 1, sheets.sheetCount(), document.name());
            QCOMPARE(report.status, jianjie::labels::LabelSheets::Report::Status::Done);
            pages = report.sheets;
        } else {
            QVERIFY(printer->setUpPaper(PrintCommands::paperFor(document.record())));
            PrintPlan plan{{}, 1, false, document.name()};
            for (int row = 0; row < forms; ++row)
                plan.rows << row;
            QCOMPARE(PrintRun(document, waybill, records, &sender, *printer).run(plan).status, PrintReport::Status::Done);
        }
        // Every row prints more than one page, so the box loop checks pages beyond the first.
        QVERIFY(pages > 1);
        if (forms > 1000)
            QVERIFY2(QFileInfo(pdf).size() > 2 << 20, qPrintable(u"a file of %1 bytes is read in one part"_s.arg(QFileInfo(pdf).size())));

        const QList<QRectF> boxes = mediaBoxes(pdf);
        // Expects one MediaBox per printed page; a failed pdfinfo run gives none.
        QCOMPARE(boxes.size(), pages);
        for (const QRectF &box : boxes) {
            // The tolerance is 0.01 pt, so a page rounded to whole points, such as 652 instead of
            // 651.9685, fails.
            QVERIFY2(qAbs(box.width() - points.width()) <= 0.01 && qAbs(box.height() - points.height()) <= 0.01,
                     qPrintable(u"page box of %1 × %2 pt"_s.arg(box.width()).arg(box.height())));
        }
        // pdftotext's page, to the thousandth.
        const QList<PdfPage> read = readPdf(pdf);
        QCOMPARE(read.size(), pages);
        // Only the first page is compared with pdftotext, to 0.001 mm.
        const QSizeF mm = points * mmPerPoint;
        QVERIFY2(qAbs(read[0].mm.width() - mm.width()) <= 0.001 && qAbs(read[0].mm.height() - mm.height()) <= 0.001,
                 qPrintable(u"page of %1 × %2 mm"_s.arg(read[0].mm.width()).arg(read[0].mm.height())));
    }

    // Whatever a form prints can be found and copied from the PDF: pdftotext gives back every
    // character, in order, and no word boxes beyond the printed ones.
    void copyableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("orderNumberDigits") << u"0123456789012345"_s;
        QTest::newRow("everyDigitTwice") << u"9876543210123456789"_s;
        QTest::newRow("latin") << u"ShunFeng-Express"_s;
        QTest::newRow("chinese") << u"杭州市西湖区文三路"_s;
        QTest::newRow("mixed") << u"SF1234567890杭州No.7"_s;
        QTest::newRow("fullWidthDigits") << u"订单０１２３４５"_s;
        // Ideographs whose glyph a Kangxi radical shares: 文 人 山 水 木 金 日 月 大 土.
        QTest::newRow("ideographsThatAreRadicals") << u"文人山水木金日月大土"_s;
        // And some of the radicals supplement: 民 青 角 门 马.
        QTest::newRow("ideographsThatAreSupplementRadicals") << u"人民南路青年角门马"_s;
    }

    void copyableText()
    {
        QFETCH(QString, text);
        TemplateDocument document = m_copy.open(u"快递单"_s);
        // A record whose single column 订单编号 holds the row's text. No sender list is passed to the
        // run.
        RecordList record(QStringList{u"订单编号"_s}, {QVariantMap{{u"订单编号"_s, text}}});
        FilledWaybill waybill = FilledWaybill::build(document);
        const QString pdf = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
        const auto printer = PrinterTarget::pdf(pdf, 1200);
        QVERIFY(printer->setUpPaper(PrintCommands::paperFor(document.record())));
        const PrintPlan plan{{0}, 1, false, document.name()};
        QCOMPARE(PrintRun(document, waybill, record, nullptr, *printer).run(plan).status, PrintReport::Status::Done);

        QProcess tool;
        // Plain pdftotext without -bbox gives the text as a reader would copy it. simplified()
        // trims and collapses the surrounding whitespace and page break before the comparison.
        tool.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).simplified(), text);
        const QList<PdfPage> pages = readPdf(pdf);
        QCOMPARE(pages.size(), 1);
        // The test expects a single word box: the whole text unsplit, and nothing else on the
        // page.
        QCOMPARE(pages[0].words.size(), 1);
        QCOMPARE(pages[0].words[0].text, text);
    }
};

// JIANJIE_TEST_MAIN supplies main for this class, and the moc include below compiles its slots
// into this file.
JIANJIE_TEST_MAIN(TestPrintPdf)
#include "TestPrintPdf.moc"
