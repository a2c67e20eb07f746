/*
 * Fuzzes template reading with a fixed random seed. The four shipped templates are read into
 * memory once, then each round mutates one of them and writes it into a temporary program folder,
 * sometimes with a mutated background picture, and opens it. A file that is no longer 19448 bytes
 * must be refused as WrongSize. The rest must open, and readEverything calls their accessors and
 * range-checks the results. Rounds numbered by a multiple of 20 that open also save and expect the
 * same bytes back, and more than half of all rounds must open so that the range checks are really
 * reached.
 */
#include "DesignerScale.h"
#include "RecordFixture.h"
#include "TemplateRecord.h"
#include "TemplateDocument.h"

#include "ProgramDir.h"

#include "TestMain.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <limits>

using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using jianjie::settings::ProgramDir;
using Record = TemplateRecord;

namespace {

constexpr int iterations = 4000;
// The fixed seed makes every run mutate the same way, so a failing round number can be replayed.
constexpr quint32 seed = 20260112;
const QStringList readyTemplates{u"快递单"_s, u"信封"_s, u"汇款单"_s, u"A4地址标签"_s};

// Returns "what = value" for a value outside [low, high] and an empty string otherwise; the checks
// are concatenated, so an empty total means every value is in range.
QString inRange(const char *what, qint64 value, qint64 low, qint64 high)
{
    return value < low || value > high ? QStringLiteral("%1 = %2").arg(QLatin1StringView(what)).arg(value)
                                       : QString();
}

// A face name longer than 23 characters, a size beyond FontSizeLimit or a colour channel outside
// 0..255 is reported.
QString checkFont(const Record::FontBlock &f)
{
    return inRange("face length", f.faceName.size(), 0, 23) + inRange("size", f.size, 0, Record::FontSizeLimit)
        + inRange("red", f.red, 0, 255) + inRange("green", f.green, 0, 255) + inRange("blue", f.blue, 0, 255);
}

QString checkPoint(Record::Point p)
{
    return inRange("x", p.x, -Record::ValueLimit, Record::ValueLimit)
        + inRange("y", p.y, -Record::ValueLimit, Record::ValueLimit);
}

// Reads every field of every slot, and a few slot numbers beyond, as the designer, filler and
// printer would; returns what lies outside its documented range.
QString readEverything(const Record &r)
{
    const double s = DesignerScale::Fine;
    QString problems = inRange("sxrCount", r.sxrCount(), 0, 60) + inRange("fxrCount", r.fxrCount(), 0, 60)
        + inRange("liuYanCount", r.messageBoxCount(), 0, 30);
    // Runs from -1 up to ItemSlots + 1, so out-of-range slot numbers are read too and must still
    // give in-range values.
    for (int k = -1; k <= Record::ItemSlots + 1; ++k) {
        problems += checkPoint(r.sxrPos(k)) + checkPoint(r.fxrPos(k));
        problems += inRange("sxrName", r.sxrName(k).size(), 0, 30) + inRange("fxrName", r.fxrName(k).size(), 0, 30);
        problems += checkFont(r.sxrFont(k)) + checkFont(r.fxrFont(k));
        problems += inRange("duiQi", r.sxrDuiQi(k).size(), 0, 20);
        for (const Record::ZheHang z : {r.sxrZheHang(k), r.fxrZheHang(k)}) {
            problems += inRange("margin", z.margin, -Record::ValueLimit, Record::ValueLimit);
            // The wrap width the filler computes from it.
            problems += inRange("wrap", 3780 - DesignerScale::toPixels(z.margin, s), -400000, 400000);
        }
    }
    for (int k = -1; k <= Record::MessageSlots + 1; ++k) {
        problems += checkPoint(r.messageBoxPos(k)) + checkFont(r.messageBoxFont(k));
        problems += inRange("width", r.messageBoxSize(k).width(), 0, Record::ValueLimit)
            + inRange("height", r.messageBoxSize(k).height(), 0, Record::ValueLimit);
    }
    for (const Record::PostBlock &post : {r.sxrPost(), r.fxrPost()})
        problems += checkPoint(post.pos) + checkFont(post.font) + inRange("post name", post.fieldName.size(), 0, 23);
    for (const qint32 pitch : {r.sxrPostJianJu(), r.fxrPostJianJu(), r.jinEJianJu()}) {
        // Where the sixth postal digit or the ninth amount box lands.
        problems += inRange("last digit", r.sxrPost().pos.x + 8 * DesignerScale::toPixels(pitch, s), -500000, 500000);
    }
    problems += checkPoint(r.jinEPos()) + inRange("jinE face", r.jinEFontName().size(), 0, 23)
        + inRange("jinE size", r.jinEFontSize(), 0, Record::FontSizeLimit);
    const QRect icon = r.iconRect();
    problems += inRange("icon width", icon.width(), 0, Record::ValueLimit)
        + inRange("icon height", icon.height(), 0, Record::ValueLimit)
        + inRange("icon left", icon.left(), -Record::ValueLimit, Record::ValueLimit);
    problems += inRange("zuoBianJu", r.zuoBianJu(), -Record::ValueLimit, Record::ValueLimit)
        + inRange("shangBianJu", r.shangBianJu(), -Record::ValueLimit, Record::ValueLimit);
    // The panel must stay within 38..3780 pixels at Fine, the same clamp that
    // panelShowsPaperWithinItsRange checks.
    const QSize panel = DesignerScale::panelSize(r, s);
    problems += inRange("panel width", panel.width(), 38, 3780) + inRange("panel height", panel.height(), 38, 3780);
    problems += inRange("feed", int(r.jinZhiFangXiang()), 0, 1);
    // These values have no range to check, but the accessors are still called so that an
    // out-of-bounds read inside them shows up under JIANJIE_SANITIZE.
    Q_UNUSED(r.iconVisible());
    Q_UNUSED(r.autoPrinter());
    Q_UNUSED(r.postKuangVisible());
    Q_UNUSED(r.postBuLing());
    Q_UNUSED(r.changDu());
    Q_UNUSED(r.gaoDu());
    return problems;
}

// Applies 1 to 8 random edits: a random byte, a 32-bit extreme written little-endian, a 0xff byte,
// a run of up to 64 equal bytes, and rarely a truncation or an appended run of zeros. Only the
// last two change the size.
void mutate(QByteArray &bytes, QRandomGenerator &random)
{
    static const qint32 extremes[] = {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                                      -1, 0, 31, 61, 255, 1 << 30, -(1 << 30), 100001};
    const int changes = 1 + random.bounded(8);
    // Stops once a truncation leaves nothing, since an empty array has no position to pick.
    for (int c = 0; c < changes && !bytes.isEmpty(); ++c) {
        const qsizetype at = random.bounded(int(bytes.size()));
        switch (random.bounded(6)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1: {
            // Rounds down to a multiple of 4, then pulls back so all four bytes fit: with 19448
            // bytes, 19447 becomes 19444. An array under 4 bytes gives a negative value and is
            // skipped.
            const qsizetype aligned = std::min<qsizetype>(at & ~qsizetype(3), bytes.size() - 4);
            if (aligned >= 0)
                qToLittleEndian<qint32>(extremes[random.bounded(int(std::size(extremes)))], bytes.data() + aligned);
            break;
        }
        case 2:
            bytes[at] = char(0xff);  // a length byte beyond every slot
            break;
        case 3: {
            // Clipped to the bytes that are left, e.g. at 19440 a run of 64 shrinks to 8.
            const qsizetype length = std::min<qsizetype>(1 + random.bounded(64), bytes.size() - at);
            bytes.replace(at, length, QByteArray(length, char(random.bounded(256))));
            break;
        }
        case 4:
            // Only 1 in 20 of these picks truncates, so most files keep the record size.
            if (random.bounded(20) == 0)
                bytes.truncate(at);
            break;
        default:
            if (random.bounded(20) == 0)
                bytes.append(QByteArray(1 + random.bounded(100), '\0'));
            break;
        }
    }
}

} // namespace

// Damaged template files: opening and reading them never crashes, reads out of bounds or
// yields values outside their ranges. Run it under JIANJIE_SANITIZE for the first two.
class TestTemplateFuzz : public QObject
{
    Q_OBJECT

    QList<QByteArray> m_sources;
    QByteArray m_picture;

private slots:
    // Reads the sources once and checks that each is a full record, then clears the root so that
    // no round can touch the shipped files.
    void initTestCase()
    {
        ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));
        for (const QString &name : readyTemplates) {
            m_sources << readFile(TemplateDocument::recordPath(name));
            QCOMPARE(m_sources.last().size(), 19448);
        }
        m_picture = readFile(ProgramDir::path(u"danju/快递单.jpg"_s));
        QVERIFY(!m_picture.isEmpty());
        ProgramDir::setRoot({});
    }

    void mutatedTemplates()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ProgramDir::setRoot(dir.path());
        const QString recordFile = dir.filePath(u"danju/样本.cs"_s);
        const QString pictureFile = dir.filePath(u"danju/样本.jpg"_s);
        QRandomGenerator random(seed);
        int opened = 0;
        for (int i = 0; i < iterations; ++i) {
            // The rounds cycle through the four sources in turn.
            QByteArray bytes = m_sources.at(i % m_sources.size());
            mutate(bytes, random);
            // A new file each round: rewriting one in place makes ext4 flush it to disk.
            QFile::remove(recordFile);
            QVERIFY(writeFile(recordFile, bytes));
            // Every tenth round gets a mutated picture next to the record; it is removed at the
            // end of that round.
            const bool withPicture = i % 10 == 0;
            if (withPicture) {
                QByteArray picture = m_picture;
                mutate(picture, random);
                QVERIFY(writeFile(pictureFile, picture));
            }

            TemplateDocument document;
            const TemplateDocument::Result result = document.open(u"样本"_s);
            // A changed size must be refused and must leave the document closed.
            if (bytes.size() != 19448) {
                QCOMPARE(result.error, TemplateDocument::Error::WrongSize);
                QVERIFY(!document.isOpen());
            } else {
                // The round number is the failure message, so the case can be replayed with the
                // fixed seed.
                QVERIFY2(result.ok(), qPrintable(QString::number(i)));
                ++opened;
                const QString problems = readEverything(document.record());
                QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(i).arg(problems)));
                // Whatever a file holds, saving it back writes the same bytes (not every round:
                // a save waits for the disk).
                if (i % 20 == 0) {
                    QVERIFY(document.saveRecord().ok());
                    QCOMPARE(readFile(recordFile), bytes);
                }
            }
            if (withPicture)
                QVERIFY(QFile::remove(pictureFile));
        }
        // More than 2000 of the 4000 rounds must reach the range checks.
        QVERIFY(opened > iterations / 2);
        ProgramDir::setRoot({});
    }
};

JIANJIE_TEST_MAIN_CORE(TestTemplateFuzz)
#include "TestTemplateFuzz.moc"
