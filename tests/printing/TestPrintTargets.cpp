/*
 * Checks the print targets and the default-printer setter. The PDF target is driven through paper
 * set-up, begin, new page and end, and is checked for its page size in dots, for a begin that
 * fails on a path it cannot write, and for refusing an unknown printer. RecordingTarget is checked
 * for refusing printers and paper on demand, for reporting positions in dots and millimetres, for
 * flagging draws that leave the page or the clip, and for keeping bold and italic.
 * DefaultPrinter::set is run against a generated shell script whose exit code and recorded
 * arguments the tests control.
 */
#include "DefaultPrinter.h"
#include "PrinterTarget.h"
#include "RecordingTarget.h"

#include "TestMain.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

using namespace jianjie::printing;
using namespace Qt::StringLiterals;

namespace {

// A stand-in for lpoptions that writes its arguments to a file and ends with `exitCode`.
QString fakeLpoptions(const QTemporaryDir &dir, int exitCode)
{
    const QString path = dir.filePath(u"lpoptions"_s);
    QFile script(path);
    // An empty path is returned when the script cannot be created, and the callers pass the result
    // on to DefaultPrinter::set unchecked.
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The script prints each argument on its own line into a file named arguments beside itself.
    // For -d and a name the file holds "-d\n<name>\n", which defaultPrinterThroughLpoptions reads
    // back.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
    if (exitCode != 0)
        script.write("echo 'lpoptions: Unknown printer or class.' >&2\n");
    script.write(QByteArray("exit ") + QByteArray::number(exitCode) + '\n');
    script.close();
    // Owner execute permission lets the path be run directly as a program, with the shebang
    // choosing /bin/sh.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// The print targets: PDF output that cannot be written, the paper set-up a printer refuses,
// and making a printer the system's default through lpoptions.
class TestPrintTargets : public QObject
{
    Q_OBJECT

private slots:
    void pdfPaperAndResolution()
    {
        QTemporaryDir dir;
        const auto pdf = PrinterTarget::pdf(dir.filePath(u"out.pdf"_s), 600);
        QVERIFY(pdf->isPdf());
        // Paper sizes are in tenths of a millimetre, so 1270 × 2300 is 127 × 230 mm. Landscape
        // puts the 230 mm side across.
        QVERIFY(pdf->setUpPaper({QPageLayout::Landscape, 1270, 2300}));
        QCOMPARE(pdf->resolution(), QSize(600, 600));
        QVERIFY(pdf->beginDocument(u"快递单"_s));
        // The landscape page of a 127 × 230 mm paper, without margins.
        QCOMPARE(pdf->painter().device()->width(), qRound(230 / 25.4 * 600));
        // At 600 dpi the height is 127 / 25.4 × 600 = 3000 dots. The width is 230 / 25.4 × 600 ≈
        // 5433.07, which rounds to 5433.
        QCOMPARE(pdf->painter().device()->height(), qRound(127 / 25.4 * 600));
        QVERIFY(pdf->newPage());
        QVERIFY(pdf->endDocument());
        // A non-empty file shows that endDocument wrote the page out to disk.
        QVERIFY(QFileInfo(dir.filePath(u"out.pdf"_s)).size() > 0);
    }

    void pdfThatCannotBeWritten()
    {
        QTemporaryDir dir;
        // The folder in this path is never created inside the temporary directory, so the output
        // file cannot be opened.
        const QString file = dir.filePath(u"没有的文件夹/out.pdf"_s);
        const auto pdf = PrinterTarget::pdf(file);
        // Paper set-up still succeeds, and the failure only shows once the painter begins.
        QVERIFY(pdf->setUpPaper({QPageLayout::Portrait, 2300, 1270}));
        // QPainter prints this warning when begin fails. Declaring it expected keeps it from
        // counting against the test.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!pdf->beginDocument(u"快递单"_s));
        QVERIFY(!pdf->isActive());
        // The error string names the file that could not be written.
        QVERIFY(pdf->errorString().contains(file));
    }

    void unknownPrinterIsNotSelected()
    {
        const auto pdf = PrinterTarget::pdf(u"/tmp/x.pdf"_s);
        // Selecting a printer that is not installed fails. The target keeps writing PDF and gives
        // a reason in errorString.
        QVERIFY(!pdf->selectPrinter(u"没有这台打印机"_s));
        QVERIFY(pdf->isPdf());
        QVERIFY(!pdf->errorString().isEmpty());
    }

    void recordingTargetRefusals()
    {
        RecordingTarget target(QSize(600, 300));
        // Only names given through setOtherPrinters can be selected. A refused selection keeps the
        // earlier choice, as printerName shows.
        target.setOtherPrinters({u"仓库打印机"_s});
        QVERIFY(target.selectPrinter(u"仓库打印机"_s));
        QVERIFY(!target.selectPrinter(u"别的"_s));
        QCOMPARE(target.printerName(), u"仓库打印机"_s);
        QVERIFY(target.setUpPaper({QPageLayout::Landscape, 1270, 2300}));
        // Landscape paper swaps the resolution's axes, so the 600 × 300 given at construction
        // reads back as 300 × 600.
        QCOMPARE(target.resolution(), QSize(300, 600));
        target.setPaperRefused(true);
        // Once refusal is switched on, this set-up fails. The newPage and endDocument calls after
        // it fail as well.
        QVERIFY(!target.setUpPaper({QPageLayout::Portrait, 2100, 2970}));
        QVERIFY(!target.newPage());
        QVERIFY(!target.endDocument());
    }

    void recordsPositionsInMillimetres()
    {
        RecordingTarget target(QSize(600, 300));
        QVERIFY(target.setUpPaper({QPageLayout::Portrait, 2100, 2970}));
        QVERIFY(target.beginDocument(u"t"_s));
        QFont font(u"Noto Sans CJK SC"_s);
        font.setPointSize(12);
        target.painter().setFont(font);
        // The baseline is put one ascent below y 300 so that the text's top-left lands on (600,
        // 300) in dots.
        target.painter().drawText(QPointF(600, 300 + QFontMetricsF(font, &target).ascent()), u"笺捷"_s);
        QVERIFY(target.endDocument());
        const RecordingTarget::Draw *text = target.printedPages().constFirst().text(u"笺捷"_s);
        QVERIFY(text);
        QCOMPARE(text->rect.topLeft(), QPointF(600, 300));
        // At 600 dots an inch across and 300 down, both 600 and 300 dots come to one inch, which
        // is 25.4 mm.
        QCOMPARE(text->rectMm.topLeft(), QPointF(25.4, 25.4));
        QCOMPARE(text->pointSize, 12.0);
    }

    // What falls off the page or out of the painter's clip is what a test must see.
    void recordsWhatIsCutOff_data()
    {
        QTest::addColumn<QPointF>("at");  // top-left corner of a 10 mm square, mm
        QTest::addColumn<bool>("clipped");  // drawn under a clip of the page's top half
        QTest::addColumn<bool>("cutOff");

        QTest::newRow("insideThePage") << QPointF(20, 20) << false << false;
        // At ten dots a millimetre on 210 × 297 mm paper, a square starting at x 205 mm ends at
        // 215 mm, past the 210 mm edge.
        QTest::newRow("overTheRightEdge") << QPointF(205, 20) << false << true;
        QTest::newRow("belowTheBottom") << QPointF(20, 300) << false << true;
        QTest::newRow("leftOfThePage") << QPointF(-5, 20) << false << true;
        QTest::newRow("insideTheClip") << QPointF(20, 100) << true << false;
        // The clip ends at 148.5 mm. A square from 145 to 155 mm crosses that edge and is cut off,
        // while the one at 100 to 110 mm stays inside.
        QTest::newRow("acrossTheClipEdge") << QPointF(20, 145) << true << true;
    }

    void recordsWhatIsCutOff()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, clipped);
        QFETCH(bool, cutOff);

        RecordingTarget target(QSize(254, 254));  // ten dots a millimetre
        QVERIFY(target.setUpPaper({QPageLayout::Portrait, 2100, 2970}));
        QVERIFY(target.beginDocument(u"t"_s));
        QPainter &painter = target.painter();
        if (clipped)
            painter.setClipRect(QRectF(0, 0, 2100, 1485));
        // Millimetres are multiplied by ten to give dots, so the 10 mm square is 100 × 100 dots.
        painter.drawRect(QRectF(at * 10, QSizeF(100, 100)));
        QVERIFY(target.endDocument());

        const RecordingTarget::Page page = target.printedPages().constFirst();
        // The page bounds are kept in dots: 2100 × 2970 for 210 × 297 mm at this resolution.
        QCOMPARE(page.bounds, QRectF(0, 0, 2100, 2970));
        QCOMPARE(page.draws.size(), 1);
        // A draw made without a clip records an empty rectangle as its clip.
        QCOMPARE(page.draws.constFirst().clip, clipped ? QRectF(0, 0, 2100, 1485) : QRectF());
        // cutOff lists the draws that leave the page or their clip, so here it holds either the
        // one square or nothing.
        QCOMPARE(page.cutOff().size(), cutOff ? 1 : 0);
    }

    void recordsTheFontStyle()
    {
        // No paper is set up before beginDocument here, because only the font flags are checked.
        RecordingTarget target;
        QVERIFY(target.beginDocument(u"t"_s));
        QFont font(u"Noto Sans CJK SC"_s);
        font.setPointSize(12);
        font.setBold(true);
        target.painter().setFont(font);
        target.painter().drawText(QPointF(100, 100), u"粗"_s);
        // The same QFont is changed and set again. Each draw must therefore record the style in
        // force when it was drawn, not the last one.
        font.setBold(false);
        font.setItalic(true);
        target.painter().setFont(font);
        target.painter().drawText(QPointF(100, 300), u"斜"_s);
        QVERIFY(target.endDocument());
        const RecordingTarget::Page page = target.printedPages().constFirst();
        QVERIFY(page.text(u"粗"_s)->bold && !page.text(u"粗"_s)->italic);
        QVERIFY(!page.text(u"斜"_s)->bold && page.text(u"斜"_s)->italic);
    }

    void defaultPrinterThroughLpoptions()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY2(DefaultPrinter::set(u"仓库打印机"_s, &error, fakeLpoptions(dir, 0)), qPrintable(error));
        QFile arguments(dir.filePath(u"arguments"_s));
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        // The script wrote one argument per line, so the file holds exactly -d followed by the
        // printer name.
        QCOMPARE(QString::fromUtf8(arguments.readAll()), u"-d\n仓库打印机\n"_s);
    }

    void defaultPrinterRefused()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!DefaultPrinter::set(u"没有"_s, &error, fakeLpoptions(dir, 1)));
        QVERIFY2(error.contains(u"Unknown printer"_s), qPrintable(error));
        // A program path that does not exist also fails and fills the error string.
        QVERIFY(!DefaultPrinter::set(u"没有"_s, &error, dir.filePath(u"no-such-program"_s)));
        QVERIFY(!error.isEmpty());
        // An empty printer name is refused even without a program path being passed.
        QVERIFY(!DefaultPrinter::set(QString(), &error));
    }
};

JIANJIE_TEST_MAIN(TestPrintTargets)
#include "TestPrintTargets.moc"
