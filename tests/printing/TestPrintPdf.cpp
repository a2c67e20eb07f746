#include "PrintFixture.h"

#include "FilledWaybill.h"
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

struct Word
{
    QString text;
    QPointF mm;
};

struct PdfPage
{
    QSizeF mm;
    QList<Word> words;
};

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

RecordList listOf(const QMap<QString, QString> &values)
{
    QVariantMap row;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key(), it.value());
    return RecordList(values.keys(), {row});
}

// pdftotext names a glyph that a CJK radical shares with an ideograph by the radical, so a
// radical read back stands for any character.
bool sameText(const QString &read, const QString &printed)
{
    if (read.size() != printed.size())
        return false;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const char16_t c = read.at(i).unicode();
        const bool radical = c >= 0x2E80 && c <= 0x2FDF;
        if (!radical && read.at(i) != printed.at(i))
            return false;
    }
    return true;
}

// The pages of a PDF as pdftotext -bbox reads them.
QList<PdfPage> readPdf(const QString &pdf)
{
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    const QString xml = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(
        uR"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"_s);
    QList<PdfPage> pages;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * mmPerPoint, {}});
        } else if (!pages.isEmpty()) {
            QString text = m.captured(5);
            text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
            text.replace(u"&amp;"_s, u"&"_s);
            pages.last().words.append(
                {text, QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * mmPerPoint});
        }
    }
    return pages;
}

// The word with that text nearest to `near`.
const Word *nearest(const QList<Word> &words, const QString &text, QPointF near)
{
    const Word *best = nullptr;
    for (const Word &word : words) {
        if (!sameText(word.text, text))
            continue;
        if (!best || QLineF(word.mm, near).length() < QLineF(best->mm, near).length())
            best = &word;
    }
    return best;
}

QString where(QPointF mm)
{
    return u"%1, %2 mm"_s.arg(mm.x(), 0, 'f', 4).arg(mm.y(), 0, 'f', 4);
}

} // namespace

// The installed templates printed into real PDF files, read back with pdftotext: every word
// sits where the case folder says and where the recording device put it, within one dot.
class TestPrintPdf : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        QVERIFY(m_copy.isValid());
        QVERIFY(m_out.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(), "poppler-utils is not installed");
    }

    void caseFolder_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir data(QStringLiteral(JIANJIE_PRINT_CASES));
        const QStringList cases = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!cases.isEmpty());
        for (const QString &name : cases)
            QTest::newRow(name.toUtf8()) << data.filePath(name);
    }

    void caseFolder()
    {
        QFETCH(QString, folder);
        const QMap<QString, QString> setup = keyValues(folder + u"/case.txt"_s);
        const int dpi = setup.value(u"dpi"_s).toInt();
        TemplateDocument document = m_copy.open(setup.value(u"template"_s));
        document.record().setJinZhiFangXiang(setup.value(u"feed"_s) == u"垂直"
                                                  ? TemplateRecord::FeedDirection::Vertical
                                                  : TemplateRecord::FeedDirection::Horizontal);
        document.record().setZuoBianJu(setup.value(u"zuo"_s).toInt());
        document.record().setShangBianJu(setup.value(u"shang"_s).toInt());
        RecordList record = listOf(keyValues(folder + u"/record.txt"_s));
        RecordList sender = listOf(keyValues(folder + u"/sender.txt"_s));
        const PrintPlan plan{{0}, 1, false, document.name()};

        FilledWaybill forRecorder = FilledWaybill::build(document);
        RecordingTarget recorder(QSize(dpi, dpi));
        QVERIFY(recorder.setUpPaper(PrintCommands::paperFor(document.record())));
        QCOMPARE(PrintRun(document, forRecorder, record, &sender, recorder).run(plan).status,
                 PrintReport::Status::Done);

        const QString pdf = m_out.filePath(QFileInfo(folder).fileName() + u".pdf"_s);
        FilledWaybill forPdf = FilledWaybill::build(document);
        const auto printer = PrinterTarget::pdf(pdf, dpi);
        QVERIFY(printer->setUpPaper(PrintCommands::paperFor(document.record())));
        QCOMPARE(printer->resolution(), QSize(dpi, dpi));
        QCOMPARE(PrintRun(document, forPdf, record, &sender, *printer).run(plan).status, PrintReport::Status::Done);

        const QList<PdfPage> pages = readPdf(pdf);
        QCOMPARE(pages.size(), 1);
        // The page is the template's paper as designed, whichever way it is fed.
        const QSizeF paper(document.record().changDu() / 10.0, document.record().gaoDu() / 10.0);
        QVERIFY2(qAbs(pages[0].mm.width() - paper.width()) <= mmPerPoint && qAbs(pages[0].mm.height() - paper.height()) <= mmPerPoint,
                 qPrintable(u"page of %1 × %2 mm"_s.arg(pages[0].mm.width()).arg(pages[0].mm.height())));

        const QList<Word> expected = expectedWords(folder + u"/expected.txt"_s);
        const QList<RecordingTarget::Draw> recorded = recorder.printedPages().constFirst().texts();
        QCOMPARE(pages[0].words.size(), expected.size());
        QCOMPARE(recorded.size(), expected.size());
        const double dot = 25.4 / dpi;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Word &want = expected.at(i);
            const Word *got = nearest(pages[0].words, want.text, want.mm);
            QVERIFY2(got, qPrintable(u"%1 is not in the PDF"_s.arg(want.text)));
            const QPointF offByPdf = got->mm - want.mm;
            QVERIFY2(qAbs(offByPdf.x()) <= dot && qAbs(offByPdf.y()) <= dot,
                     qPrintable(u"%1 at %2 in the PDF, not at %3"_s.arg(want.text, where(got->mm), where(want.mm))));
            QCOMPARE(recorded.at(i).text, want.text);
            const QPointF offByRecorder = recorded.at(i).rectMm.topLeft() - got->mm;
            QVERIFY2(qAbs(offByRecorder.x()) <= dot && qAbs(offByRecorder.y()) <= dot,
                     qPrintable(u"%1 recorded at %2, printed at %3"_s.arg(
                         want.text, where(recorded.at(i).rectMm.topLeft()), where(got->mm))));
        }
    }
};

JIANJIE_TEST_MAIN(TestPrintPdf)
#include "TestPrintPdf.moc"
