/*
 * Tests TemplateRecord, a fixed record of 19448 bytes in which every field sits at a set offset.
 * Most tests start from RecordFixture::typical(), whose slots hold a known pattern. The tests
 * check that each accessor reads its own offset, that each setter changes only its own bytes, and
 * that out-of-range values are clamped both when read and when written. They also check that text
 * slots hold GBK bytes cut at whole characters, and that slot numbers outside the slot range are
 * refused. Data rows carry Getter and Setter callables, so one test body covers every field.
 */
#include "RecordFixture.h"
#include "TemplateRecord.h"

#include "TestMain.h"

#include <functional>
#include <limits>

using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using Record = TemplateRecord;

using Getter = std::function<QString(const Record &)>;
using Setter = std::function<void(Record &)>;
// QTest columns can only hold registered metatypes, so both std::function aliases are declared
// here to be passed through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Setter)

namespace {

// The show overloads turn each value type into one short string, so that every data row compares a
// single QString and a failed row prints both sides readably.
QString show(qint32 value)
{
    return QString::number(value);
}

QString show(Record::Point p)
{
    return QStringLiteral("%1,%2").arg(p.x).arg(p.y);
}

QString show(const Record::FontBlock &f)
{
    // A font block prints as face/size/red,green,blue, so the fixture's first recipient font reads
    // "宋体/6/1,2,3".
    return QStringLiteral("%1/%2/%3,%4,%5").arg(f.faceName).arg(f.size).arg(f.red).arg(f.green).arg(f.blue);
}

QString show(const Record::PostBlock &p)
{
    // A post block prints its position, field name and font joined by bars, as in
    // "300,200|邮政编码|宋体/16/200,0,0".
    return show(p.pos) + u'|' + p.fieldName + u'|' + show(p.font);
}

QString show(Record::ZheHang z)
{
    return QStringLiteral("%1,%2").arg(z.margin).arg(z.gap);
}

QString show(const QRect &r)
{
    // The rectangle prints its width and height rather than its right and bottom, so a damaged
    // width word shows directly as the third number.
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

QString show(QSize s)
{
    return QStringLiteral("%1,%2").arg(s.width()).arg(s.height());
}

Record typicalRecord()
{
    // This dereferences without a check. It relies on the fixture being exactly one whole record,
    // which is the only size fromBytes accepts.
    return *Record::fromBytes(RecordFixture::typical().bytes);
}

QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    // The value is written little-endian, so -1 gives four 0xFF bytes; putRaw then drops these
    // bytes over a field word.
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

// A length byte and raw text bytes, for slots that hold what no writer would put there.
QByteArray rawText(quint8 length, const QByteArray &text)
{
    // The length byte is stored unchecked, so 255 claims more text than any slot can hold and the
    // reader has to cap it.
    return QByteArray(1, char(length)) + text;
}

} // namespace

class TestTemplateRecord : public QObject
{
    Q_OBJECT

private slots:
    // Only exactly 19448 bytes make a record. One byte short, one byte long, two whole records and
    // the empty array are all refused, and filling with '\1' makes the refusal depend on size
    // alone.
    void onlyWholeRecordsAreRecords_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("shortByOneByte") << qsizetype(19447);
        QTest::newRow("longerByOneByte") << qsizetype(19449);
        QTest::newRow("twoRecords") << qsizetype(2 * 19448);
    }
    void onlyWholeRecordsAreRecords()
    {
        QFETCH(qsizetype, size);
        QVERIFY(!Record::fromBytes(QByteArray(size, '\1')));
    }

    void newRecordIsAllZero()
    {
        // A default-built record is 19448 zero bytes, so its counts and paper length read 0.
        const Record record;
        QCOMPARE(record.bytes(), QByteArray(19448, '\0'));
        QCOMPARE(record.sxrCount(), 0);
        QCOMPARE(record.changDu(), 0);
    }

    // Each repeated field is read at its first and last slot, so a wrong base offset or stride
    // changes one of the two rows. The fixture fills slots in a pattern: for example sxrPos(k) is
    // (10k, 10k+1), so slot 60 reads 600,601.
    void accessorsReadTheirOffsets_data()
    {
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, Getter get, const QString &expected) {
            QTest::newRow(name) << get << expected;
        };
        row("sxrPos1", [](const Record &r) { return show(r.sxrPos(1)); }, u"10,11"_s);
        row("sxrPos60", [](const Record &r) { return show(r.sxrPos(60)); }, u"600,601"_s);
        row("sxrName1", [](const Record &r) { return r.sxrName(1); }, u"收件字段1"_s);
        row("sxrName60", [](const Record &r) { return r.sxrName(60); }, u"收件字段60"_s);
        row("sxrCount", [](const Record &r) { return show(r.sxrCount()); }, u"12"_s);
        row("fxrPos1", [](const Record &r) { return show(r.fxrPos(1)); }, u"20,21"_s);
        row("fxrPos60", [](const Record &r) { return show(r.fxrPos(60)); }, u"1200,1201"_s);
        row("fxrName1", [](const Record &r) { return r.fxrName(1); }, u"寄件字段1"_s);
        row("fxrName60", [](const Record &r) { return r.fxrName(60); }, u"寄件字段60"_s);
        row("fxrCount", [](const Record &r) { return show(r.fxrCount()); }, u"7"_s);
        row("sxrFont1", [](const Record &r) { return show(r.sxrFont(1)); }, u"宋体/6/1,2,3"_s);
        row("sxrFont60", [](const Record &r) { return show(r.sxrFont(60)); }, u"宋体/65/60,61,62"_s);
        row("fxrFont1", [](const Record &r) { return show(r.fxrFont(1)); }, u"黑体/7/4,5,6"_s);
        row("fxrFont60", [](const Record &r) { return show(r.fxrFont(60)); }, u"黑体/66/63,64,65"_s);
        row("zuoBianJu", [](const Record &r) { return show(r.zuoBianJu()); }, u"15"_s);
        // The fixture stores a negative top offset here, which checks that the word is read as
        // signed.
        row("shangBianJu", [](const Record &r) { return show(r.shangBianJu()); }, u"-25"_s);
        row("tuBiaoVisible", [](const Record &r) { return show(r.iconVisible()); }, u"1"_s);
        row("changDu", [](const Record &r) { return show(r.changDu()); }, u"2300"_s);
        row("gaoDu", [](const Record &r) { return show(r.gaoDu()); }, u"1270"_s);
        // The feed direction enum is compared as its int value; the fixture holds 1.
        row("jinZhiFangXiang", [](const Record &r) { return show(int(r.jinZhiFangXiang())); }, u"1"_s);
        row("sxrPost", [](const Record &r) { return show(r.sxrPost()); }, u"300,200|邮政编码|宋体/16/200,0,0"_s);
        row("fxrPost", [](const Record &r) { return show(r.fxrPost()); }, u"40,420|寄件邮编|仿宋/12/0,0,200"_s);
        row("sxrPostJianJu", [](const Record &r) { return show(r.sxrPostJianJu()); }, u"70"_s);
        row("fxrPostJianJu", [](const Record &r) { return show(r.fxrPostJianJu()); }, u"45"_s);
        row("jinEJianJu", [](const Record &r) { return show(r.jinEJianJu()); }, u"90"_s);
        row("jinEPos", [](const Record &r) { return show(r.jinEPos()); }, u"480,83"_s);
        row("tuBiaoRect", [](const Record &r) { return show(r.iconRect()); }, u"700,20,64,48"_s);
        row("autoPrinter", [](const Record &r) { return show(r.autoPrinter()); }, u"1"_s);
        // Message boxes have 30 slots, so slot 30 is the last one checked.
        row("liuYanFont1", [](const Record &r) { return show(r.messageBoxFont(1)); }, u"楷体/9/2,3,4"_s);
        row("liuYanFont30", [](const Record &r) { return show(r.messageBoxFont(30)); }, u"楷体/38/60,90,120"_s);
        row("jinEFontName", [](const Record &r) { return r.jinEFontName(); }, u"宋体"_s);
        row("jinEFontSize", [](const Record &r) { return show(r.jinEFontSize()); }, u"14"_s);
        row("liuYanPos1", [](const Record &r) { return show(r.messageBoxPos(1)); }, u"5,7"_s);
        row("liuYanPos30", [](const Record &r) { return show(r.messageBoxPos(30)); }, u"150,152"_s);
        row("liuYanSize1", [](const Record &r) { return show(r.messageBoxSize(1)); }, u"101,41"_s);
        row("liuYanSize30", [](const Record &r) { return show(r.messageBoxSize(30)); }, u"130,70"_s);
        row("liuYanCount", [](const Record &r) { return show(r.messageBoxCount()); }, u"3"_s);
        row("postKuangVisible", [](const Record &r) { return show(r.postKuangVisible()); }, u"0"_s);
        row("postBuLing", [](const Record &r) { return show(r.postBuLing()); }, u"1"_s);
        row("sxrZheHang1", [](const Record &r) { return show(r.sxrZheHang(1)); }, u"10,1"_s);
        row("sxrZheHang60", [](const Record &r) { return show(r.sxrZheHang(60)); }, u"600,60"_s);
        row("fxrZheHang1", [](const Record &r) { return show(r.fxrZheHang(1)); }, u"20,-1"_s);
        row("fxrZheHang60", [](const Record &r) { return show(r.fxrZheHang(60)); }, u"1200,-60"_s);
        // Alignment slots hold text, and the fixture stores a different word in slots 1, 2 and 60.
        row("sxrDuiQi1", [](const Record &r) { return r.sxrDuiQi(1); }, u"居中"_s);
        row("sxrDuiQi2", [](const Record &r) { return r.sxrDuiQi(2); }, u"右齐"_s);
        row("sxrDuiQi60", [](const Record &r) { return r.sxrDuiQi(60); }, u"左齐"_s);
    }
    void accessorsReadTheirOffsets()
    {
        QFETCH(Getter, get);
        QFETCH(QString, expected);
        // Each row builds a fresh record from the fixture, so no row sees another row's reads.
        QCOMPARE(get(typicalRecord()), expected);
    }

    // Each setter changes bytes only inside its own field, and its getter reads the new value.
    void settersWriteOnlyTheirField_data()
    {
        QTest::addColumn<Setter>("set");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<qsizetype>("size");
        auto row = [](const char *name, Setter set, Getter get, const QString &expected,
                      qsizetype offset, qsizetype size) {
            QTest::newRow(name) << set << get << expected << offset << size;
        };
        // One font and one post block are shared by several rows, so their expected strings are
        // identical.
        const Record::FontBlock font{u"黑体"_s, 20, 255, 128, 0};
        const Record::PostBlock post{{-3, 9}, u"手机"_s, font};
        // Recipient positions are 8-byte x/y pairs starting at 0, so slot 60 starts at 59*8 = 472.
        row("sxrPos60", [](Record &r) { r.setSxrPos(60, {-5, 7}); },
            [](const Record &r) { return show(r.sxrPos(60)); }, u"-5,7"_s, 472, 8);
        // Recipient name slots are 31 bytes from 480: 480 + 59*31 = 2309. The allowed size of 7 is
        // the length byte plus three two-byte characters, so the rest of the slot must stay as it
        // was.
        row("sxrName60", [](Record &r) { r.setSxrName(60, u"联系人"_s); },
            [](const Record &r) { return r.sxrName(60); }, u"联系人"_s, 2309, 7);
        // The recipient count follows the last name slot: 480 + 60*31 = 2340.
        row("sxrCount", [](Record &r) { r.setSxrCount(30); },
            [](const Record &r) { return show(r.sxrCount()); }, u"30"_s, 2340, 4);
        row("fxrPos1", [](Record &r) { r.setFxrPos(1, {3, 4}); },
            [](const Record &r) { return show(r.fxrPos(1)); }, u"3,4"_s, 2344, 8);
        row("fxrName1", [](Record &r) { r.setFxrName(1, u"手机"_s); },
            [](const Record &r) { return r.fxrName(1); }, u"手机"_s, 2824, 5);
        row("fxrCount", [](Record &r) { r.setFxrCount(60); },
            [](const Record &r) { return show(r.fxrCount()); }, u"60"_s, 4684, 4);
        // Font blocks are 44 bytes from 4688: 4688 + 59*44 = 7284. The sender fonts follow at 4688
        // + 60*44 = 7328.
        row("sxrFont60", [font](Record &r) { r.setSxrFont(60, font); },
            [](const Record &r) { return show(r.sxrFont(60)); }, u"黑体/20/255,128,0"_s, 7284, 44);
        row("fxrFont1", [font](Record &r) { r.setFxrFont(1, font); },
            [](const Record &r) { return show(r.fxrFont(1)); }, u"黑体/20/255,128,0"_s, 7328, 44);
        row("zuoBianJu", [](Record &r) { r.setZuoBianJu(-40); },
            [](const Record &r) { return show(r.zuoBianJu()); }, u"-40"_s, 10000, 4);
        row("shangBianJu", [](Record &r) { r.setShangBianJu(33); },
            [](const Record &r) { return show(r.shangBianJu()); }, u"33"_s, 10004, 4);
        // Flags take a single byte, unlike the 4-byte words around them.
        row("tuBiaoVisible", [](Record &r) { r.setIconVisible(false); },
            [](const Record &r) { return show(r.iconVisible()); }, u"0"_s, 10096, 1);
        row("changDu", [](Record &r) { r.setChangDu(2200); },
            [](const Record &r) { return show(r.changDu()); }, u"2200"_s, 10128, 4);
        row("gaoDu", [](Record &r) { r.setGaoDu(1100); },
            [](const Record &r) { return show(r.gaoDu()); }, u"1100"_s, 10132, 4);
        row("jinZhiFangXiang", [](Record &r) { r.setJinZhiFangXiang(Record::FeedDirection::Horizontal); },
            [](const Record &r) { return show(int(r.jinZhiFangXiang())); }, u"0"_s, 10344, 4);
        // A post block spans 76 bytes: the position, a field-name slot from +8, and a 44-byte font
        // block from +32.
        row("sxrPost", [post](Record &r) { r.setSxrPost(post); },
            [](const Record &r) { return show(r.sxrPost()); }, u"-3,9|手机|黑体/20/255,128,0"_s, 10348, 76);
        row("fxrPost", [post](Record &r) { r.setFxrPost(post); },
            [](const Record &r) { return show(r.fxrPost()); }, u"-3,9|手机|黑体/20/255,128,0"_s, 10424, 76);
        row("sxrPostJianJu", [](Record &r) { r.setSxrPostJianJu(82); },
            [](const Record &r) { return show(r.sxrPostJianJu()); }, u"82"_s, 10500, 4);
        row("fxrPostJianJu", [](Record &r) { r.setFxrPostJianJu(84); },
            [](const Record &r) { return show(r.fxrPostJianJu()); }, u"84"_s, 10512, 4);
        row("jinEJianJu", [](Record &r) { r.setJinEJianJu(86); },
            [](const Record &r) { return show(r.jinEJianJu()); }, u"86"_s, 10516, 4);
        row("jinEPos", [](Record &r) { r.setJinEPos({1, 2}); },
            [](const Record &r) { return show(r.jinEPos()); }, u"1,2"_s, 10536, 8);
        // The icon rectangle is four int32 words: left, top, width, height.
        row("tuBiaoRect", [](Record &r) { r.setIconRect(QRect(5, 6, 70, 80)); },
            [](const Record &r) { return show(r.iconRect()); }, u"5,6,70,80"_s, 10552, 16);
        row("autoPrinter", [](Record &r) { r.setAutoPrinter(false); },
            [](const Record &r) { return show(r.autoPrinter()); }, u"0"_s, 13686, 1);
        // Message fonts are 44-byte blocks from 13688: 13688 + 29*44 = 14964. The amount font name
        // follows slot 30 at 15008.
        row("liuYanFont30", [font](Record &r) { r.setMessageBoxFont(30, font); },
            [](const Record &r) { return show(r.messageBoxFont(30)); }, u"黑体/20/255,128,0"_s, 14964, 44);
        row("jinEFontName", [](Record &r) { r.setJinEFontName(u"黑体"_s); },
            [](const Record &r) { return r.jinEFontName(); }, u"黑体"_s, 15008, 5);
        row("jinEFontSize", [](Record &r) { r.setJinEFontSize(18); },
            [](const Record &r) { return show(r.jinEFontSize()); }, u"18"_s, 15032, 4);
        // Message positions start at 15480 in 8-byte steps: 15480 + 29*8 = 15712.
        row("liuYanPos30", [](Record &r) { r.setMessageBoxPos(30, {8, 9}); },
            [](const Record &r) { return show(r.messageBoxPos(30)); }, u"8,9"_s, 15712, 8);
        // Message sizes start at 15720 in 8-byte steps, so slot 30 sits at 15952, just before the
        // count at 15960.
        row("liuYanSize30", [](Record &r) { r.setMessageBoxSize(30, QSize(31, 21)); },
            [](const Record &r) { return show(r.messageBoxSize(30)); }, u"31,21"_s, 15952, 8);
        row("liuYanCount", [](Record &r) { r.setMessageBoxCount(30); },
            [](const Record &r) { return show(r.messageBoxCount()); }, u"30"_s, 15960, 4);
        row("postKuangVisible", [](Record &r) { r.setPostKuangVisible(true); },
            [](const Record &r) { return show(r.postKuangVisible()); }, u"1"_s, 15964, 1);
        row("postBuLing", [](Record &r) { r.setPostBuLing(false); },
            [](const Record &r) { return show(r.postBuLing()); }, u"0"_s, 15965, 1);
        // Wrap settings are 8-byte margin/gap pairs; recipient slots start at 15968 and sender
        // slots at 16448.
        row("sxrZheHang60", [](Record &r) { r.setSxrZheHang(60, {300, 4}); },
            [](const Record &r) { return show(r.sxrZheHang(60)); }, u"300,4"_s, 16440, 8);
        row("fxrZheHang60", [](Record &r) { r.setFxrZheHang(60, {310, 5}); },
            [](const Record &r) { return show(r.fxrZheHang(60)); }, u"310,5"_s, 16920, 8);
        // Alignment slots are 21 bytes from 16928: 16928 + 59*21 = 18167. Five bytes are the
        // length byte and two characters.
        row("sxrDuiQi60", [](Record &r) { r.setSxrDuiQi(60, Record::rightAligned); },
            [](const Record &r) { return r.sxrDuiQi(60); }, u"右齐"_s, 18167, 5);
    }
    void settersWriteOnlyTheirField()
    {
        QFETCH(Setter, set);
        QFETCH(Getter, get);
        QFETCH(QString, expected);
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, size);
        // The comparison baseline is the fixture's own bytes, so it is independent of what the
        // record does with them.
        const QByteArray before = RecordFixture::typical().bytes;
        Record record = *Record::fromBytes(before);
        set(record);
        QCOMPARE(get(record), expected);
        const QByteArray &after = record.bytes();
        QCOMPARE(after.size(), before.size());
        // Only bytes outside [offset, offset+size) are checked. Bytes inside may change or not,
        // since a short text leaves the tail of its slot untouched.
        for (qsizetype i = 0; i < after.size(); ++i) {
            if (i < offset || i >= offset + size)
                QVERIFY2(after.at(i) == before.at(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        }
    }

    // Reading every field and writing it back changes no byte: the reserved areas, the bytes
    // after short strings and the reserved word of every font block stay as read.
    void rewritingEveryFieldKeepsEveryByte()
    {
        const QByteArray original = RecordFixture::typical().bytes;
        const Record read = *Record::fromBytes(original);
        // Every value is read from the untouched copy, so each write-back gets the original value
        // even if an earlier setter overlapped it. A setter that normalised padding or reserved
        // words would make the final compare fail.
        Record r = read;
        for (int k = 1; k <= Record::ItemSlots; ++k) {
            r.setSxrPos(k, read.sxrPos(k));
            r.setSxrName(k, read.sxrName(k));
            r.setSxrFont(k, read.sxrFont(k));
            r.setSxrZheHang(k, read.sxrZheHang(k));
            r.setSxrDuiQi(k, read.sxrDuiQi(k));
            r.setFxrPos(k, read.fxrPos(k));
            r.setFxrName(k, read.fxrName(k));
            r.setFxrFont(k, read.fxrFont(k));
            r.setFxrZheHang(k, read.fxrZheHang(k));
        }
        for (int k = 1; k <= Record::MessageSlots; ++k) {
            r.setMessageBoxPos(k, read.messageBoxPos(k));
            r.setMessageBoxSize(k, read.messageBoxSize(k));
            r.setMessageBoxFont(k, read.messageBoxFont(k));
        }
        // The counts are written after the slots; clamping a count that is already in range must
        // not alter it.
        r.setSxrCount(read.sxrCount());
        r.setFxrCount(read.fxrCount());
        r.setMessageBoxCount(read.messageBoxCount());
        r.setSxrPost(read.sxrPost());
        r.setFxrPost(read.fxrPost());
        r.setSxrPostJianJu(read.sxrPostJianJu());
        r.setFxrPostJianJu(read.fxrPostJianJu());
        r.setZuoBianJu(read.zuoBianJu());
        r.setShangBianJu(read.shangBianJu());
        r.setChangDu(read.changDu());
        r.setGaoDu(read.gaoDu());
        r.setJinZhiFangXiang(read.jinZhiFangXiang());
        r.setAutoPrinter(read.autoPrinter());
        r.setJinEPos(read.jinEPos());
        r.setJinEJianJu(read.jinEJianJu());
        r.setJinEFontName(read.jinEFontName());
        r.setJinEFontSize(read.jinEFontSize());
        r.setIconVisible(read.iconVisible());
        r.setIconRect(read.iconRect());
        r.setPostKuangVisible(read.postKuangVisible());
        r.setPostBuLing(read.postBuLing());
        QCOMPARE(r.bytes(), original);
    }

    // Values a damaged or foreign file may hold are clamped when read, never used raw.
    void damagedFieldsReadClamped_data()
    {
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QString>("expected");
        // The int32 extremes test that clamping handles values with no room for arithmetic on
        // them.
        constexpr qint32 intMax = std::numeric_limits<qint32>::max();
        constexpr qint32 intMin = std::numeric_limits<qint32>::min();
        auto row = [](const char *name, qsizetype offset, const QByteArray &bytes, Getter get,
                      const QString &expected) {
            QTest::newRow(name) << offset << bytes << get << expected;
        };
        // Recipient and sender counts read at most 60 and at least 0; the message count is capped
        // at 30.
        row("recipientCount61", 2340, int32Bytes(61), [](const Record &r) { return show(r.sxrCount()); }, u"60"_s);
        row("recipientCountMinus1", 2340, int32Bytes(-1), [](const Record &r) { return show(r.sxrCount()); }, u"0"_s);
        row("senderCountHuge", 4684, int32Bytes(intMax), [](const Record &r) { return show(r.fxrCount()); }, u"60"_s);
        row("messageCount31", 15960, int32Bytes(31), [](const Record &r) { return show(r.messageBoxCount()); }, u"30"_s);
        row("messageCountMinus1", 15960, int32Bytes(-1), [](const Record &r) { return show(r.messageBoxCount()); }, u"0"_s);
        // A 255 length in a 31-byte name slot reads only the 30 bytes the slot holds, and slot 2
        // still reads its own name, so the cap keeps the reader inside its slot.
        row("lengthByte255InItemNameSlot", 480, rawText(255, "abcdefghijklmnopqrstuvwxyz0123"),
            [](const Record &r) { return r.sxrName(1) + u'|' + r.sxrName(2); },
            u"abcdefghijklmnopqrstuvwxyz0123|收件字段2"_s);
        // Alignment slots hold 20 text bytes, so the same 255 length yields exactly 20 characters.
        row("lengthByte255InAlignmentSlot", 16928, rawText(255, "abcdefghijklmnopqrst"),
            [](const Record &r) { return r.sxrDuiQi(1) + u'|' + r.sxrDuiQi(2); },
            u"abcdefghijklmnopqrst|右齐"_s);
        // The face-name text may run to 23 bytes, up to the size word at +24, and the block's size
        // 6 still reads correctly.
        row("lengthByte255InFaceNameSlot", 4688, rawText(255, "abcdefghijklmnopqrstuvw"),
            [](const Record &r) { return show(r.sxrFont(1)); }, u"abcdefghijklmnopqrstuvw/6/1,2,3"_s);
        // Face-name bytes that do not decode as GBK still read back, with U+FFFD where decoding
        // fails, and the rest of the block is unaffected.
        row("faceNameNotGbk", 7328, rawText(3, "\x81\x30\x41"),
            [](const Record &r) { return show(r.fxrFont(1)); }, u"\uFFFD0A/7/4,5,6"_s);
        row("lengthCutsADoubleByteCharacter", 13688, rawText(3, "\xcb\xce\xcc\xe5"),
            [](const Record &r) { return show(r.messageBoxFont(1)); }, u"宋/9/2,3,4"_s);
        // Positions clamp to ±100000; only x is damaged here, so y keeps the fixture's 11.
        row("hugePosition", 0, int32Bytes(intMax), [](const Record &r) { return show(r.sxrPos(1)); }, u"100000,11"_s);
        // 2820 is the y word of sender slot 60: 2344 + 59*8 + 4.
        row("mostNegativePosition", 2824 - 4, int32Bytes(intMin),
            [](const Record &r) { return show(r.fxrPos(60)); }, u"1200,-100000"_s);
        // Paper length below 0 reads 0, and paper height above 100000 reads 100000.
        row("negativePaperLength", 10128, int32Bytes(-5), [](const Record &r) { return show(r.changDu()); }, u"0"_s);
        row("hugePaperHeight", 10132, int32Bytes(intMax), [](const Record &r) { return show(r.gaoDu()); }, u"100000"_s);
        row("hugeOffset", 10000, int32Bytes(intMin), [](const Record &r) { return show(r.zuoBianJu()); }, u"-100000"_s);
        // The size word of recipient font 2 is at 4688 + 44 + 24; sizes cap at 1000.
        row("hugeFontSize", 4688 + 44 + 24, int32Bytes(intMax),
            [](const Record &r) { return show(r.sxrFont(2)); }, u"宋体/1000/2,3,4"_s);
        // Red is the word at +32 of a font block; -1 reads as 0.
        row("negativeColour", 13688 + 32, int32Bytes(-1),
            [](const Record &r) { return show(r.messageBoxFont(1)); }, u"楷体/9/0,3,4"_s);
        // The font inside the recipient post block starts at 10348 + 32, and its green word is at
        // +36; 256 reads as 255.
        row("colourAbove255", 10348 + 32 + 36, int32Bytes(256),
            [](const Record &r) { return show(r.sxrPost().font); }, u"宋体/16/200,255,0"_s);
        // Any feed direction value other than 1 reads as 0, the value written for Horizontal.
        row("feedDirectionNeither0Nor1", 10344, int32Bytes(7),
            [](const Record &r) { return show(int(r.jinZhiFangXiang())); }, u"0"_s);
        // Only a flag byte of 1 reads as true, so 2 reads false.
        row("flagByteNeither0Nor1", 10096, QByteArray(1, '\2'),
            [](const Record &r) { return show(r.iconVisible()); }, u"0"_s);
        // 10560 is the width word of the icon rectangle (10552 + 8); a negative width reads 0.
        row("negativeIconWidth", 10560, int32Bytes(-10), [](const Record &r) { return show(r.iconRect()); }, u"700,20,0,48"_s);
        // 15724 is the height word of message size 1 (15720 + 4).
        row("negativeMessageHeight", 15724, int32Bytes(intMin),
            [](const Record &r) { return show(r.messageBoxSize(1)); }, u"101,0"_s);
        row("hugeWrapMargin", 15968, int32Bytes(intMax), [](const Record &r) { return show(r.sxrZheHang(1)); }, u"100000,1"_s);
    }
    void damagedFieldsReadClamped()
    {
        QFETCH(qsizetype, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(Getter, get);
        QFETCH(QString, expected);
        RecordFixture fixture = RecordFixture::typical();
        // putRaw overwrites only the given bytes, so every other field keeps the fixture value.
        fixture.putRaw(offset, bytes);
        const Record record = *Record::fromBytes(fixture.bytes);
        QCOMPARE(get(record), expected);
        // Reading never changes what the file held.
        QCOMPARE(record.bytes(), fixture.bytes);
    }

    void textWrites_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("readBack");
        const int stored = int(Record::TextStore::Stored);
        // TextStore values are passed as int, so the columns need no metatype registration.
        const int cut = int(Record::TextStore::Cut);
        const int notGbk = int(Record::TextStore::NotGbk);
        const int noSlot = int(Record::TextStore::NoSlot);
        QTest::newRow("fits") << 1 << u"联系人"_s << stored << u"联系人"_s;
        QTest::newRow("emptyText") << 1 << QString() << stored << QString();
        // Fifteen two-byte characters fill the 30-byte slot exactly and are Stored, not Cut.
        QTest::newRow("exactly30Bytes") << 1 << QString(15, u'字') << stored << QString(15, u'字');
        QTest::newRow("asciiCutAt30") << 1 << QString(35, u'x') << cut << QString(30, u'x');
        // 'a' plus fifteen characters is 31 bytes. Byte 30 would be the first half of the last
        // character, so that whole character is dropped and 29 bytes are written.
        QTest::newRow("doubleByteNeverSplit") << 1 << u'a' + QString(15, u'字') << cut << u'a' + QString(14, u'字');
        // An emoji has no GBK form, so nothing is written and the slot keeps its fixture name.
        QTest::newRow("notGbk") << 1 << u"收件人😀"_s << notGbk << u"收件字段1"_s;
        QTest::newRow("slot0") << 0 << u"手机"_s << noSlot << QString();
        QTest::newRow("slot61") << 61 << u"手机"_s << noSlot << QString();
        // The most negative int must be refused just like 0.
        QTest::newRow("slotMostNegative") << std::numeric_limits<int>::min() << u"手机"_s << noSlot << QString();
    }
    void textWrites()
    {
        QFETCH(int, slot);
        QFETCH(QString, text);
        QFETCH(int, store);
        QFETCH(QString, readBack);
        Record record = typicalRecord();
        const QByteArray before = record.bytes();
        // The text setters return a TextStore result rather than a bool.
        QCOMPARE(int(record.setSxrName(slot, text)), store);
        QCOMPARE(record.sxrName(slot), readBack);
        // Only Stored and Cut write; the refused results must leave every byte as it was.
        if (store == int(Record::TextStore::NotGbk) || store == int(Record::TextStore::NoSlot))
            QCOMPARE(record.bytes(), before);
    }

    // Face names, postal field names and alignments keep to 20 bytes, whole characters only.
    void shorterSlotsCutAt20Bytes()
    {
        Record r = typicalRecord();
        // Eleven two-byte characters are 22 bytes, so each 20-byte slot keeps ten of them.
        const QString eleven(11, u'体');
        QCOMPARE(r.setSxrFont(1, {eleven, 12, 0, 0, 0}), Record::TextStore::Cut);
        QCOMPARE(r.sxrFont(1).faceName, QString(10, u'体'));
        QCOMPARE(r.setJinEFontName(eleven), Record::TextStore::Cut);
        QCOMPARE(r.jinEFontName(), QString(10, u'体'));
        QCOMPARE(r.setSxrDuiQi(1, eleven), Record::TextStore::Cut);
        QCOMPARE(r.sxrDuiQi(1), QString(10, u'体'));
        // 'x' plus eleven characters keeps 'x' plus nine (19 bytes), since a tenth character would
        // need bytes 20 and 21.
        QCOMPARE(r.setFxrPost({{1, 2}, u'x' + eleven, {}}), Record::TextStore::Cut);
        QCOMPARE(r.fxrPost().fieldName, u'x' + QString(9, u'体'));
    }

    // A post block or font whose face name is not GBK is refused as a whole: its position, size
    // and field name are not written either.
    void refusedPostBlockWritesNothing()
    {
        Record r = typicalRecord();
        const QByteArray before = r.bytes();
        QCOMPARE(r.setSxrPost({{1, 2}, u"邮编"_s, {u"😀"_s, 9, 0, 0, 0}}), Record::TextStore::NotGbk);
        QCOMPARE(r.setSxrFont(3, {u"😀"_s, 9, 0, 0, 0}), Record::TextStore::NotGbk);
        QCOMPARE(r.bytes(), before);
    }

    void slotsOutOfRangeReadDefaultsAndWriteNothing_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("zero") << 0;
        QTest::newRow("minusOne") << -1;
        QTest::newRow("oneBeyondItems") << 61;
        QTest::newRow("mostNegative") << std::numeric_limits<int>::min();
        // The extremes check that slot validation handles the largest and most negative ints.
        QTest::newRow("largest") << std::numeric_limits<int>::max();
    }
    void slotsOutOfRangeReadDefaultsAndWriteNothing()
    {
        QFETCH(int, slot);
        Record r = typicalRecord();
        const QByteArray before = r.bytes();
        // Out-of-range readers return default-constructed values instead of reading bytes
        // elsewhere in the record.
        QCOMPARE(r.sxrPos(slot), Record::Point{});
        QCOMPARE(r.fxrPos(slot), Record::Point{});
        QCOMPARE(r.sxrFont(slot), Record::FontBlock{});
        QCOMPARE(r.fxrZheHang(slot), Record::ZheHang{});
        QCOMPARE(r.sxrDuiQi(slot), QString());
        QCOMPARE(r.messageBoxPos(slot), Record::Point{});
        QCOMPARE(r.messageBoxSize(slot), QSize(0, 0));
        // Setters for non-text fields report refusal as false.
        QVERIFY(!r.setSxrPos(slot, {1, 1}));
        QVERIFY(!r.setFxrPos(slot, {1, 1}));
        QVERIFY(!r.setSxrZheHang(slot, {1, 1}));
        QVERIFY(!r.setFxrZheHang(slot, {1, 1}));
        QVERIFY(!r.setMessageBoxPos(slot, {1, 1}));
        QVERIFY(!r.setMessageBoxSize(slot, {1, 1}));
        QCOMPARE(r.setFxrName(slot, u"a"_s), Record::TextStore::NoSlot);
        QCOMPARE(r.setFxrFont(slot, {}), Record::TextStore::NoSlot);
        QCOMPARE(r.setSxrDuiQi(slot, Record::centred), Record::TextStore::NoSlot);
        QCOMPARE(r.setMessageBoxFont(slot, {}), Record::TextStore::NoSlot);
        QCOMPARE(r.bytes(), before);
    }

    // Message boxes have 30 slots, not 60: slot 31 lies in the next field.
    void messageSlot31IsOutOfRange()
    {
        // Slot 31 would start at 15480 + 30*8 = 15720, which is message size 1, so it has to be
        // refused.
        Record r = typicalRecord();
        const QByteArray before = r.bytes();
        QCOMPARE(r.messageBoxPos(31), Record::Point{});
        QCOMPARE(r.messageBoxFont(31), Record::FontBlock{});
        QVERIFY(!r.setMessageBoxPos(31, {1, 1}));
        QVERIFY(!r.setMessageBoxSize(31, {1, 1}));
        QCOMPARE(r.setMessageBoxFont(31, {}), Record::TextStore::NoSlot);
        QCOMPARE(r.bytes(), before);
    }

    void settersClampWhatTheyWrite()
    {
        // A default record is all zero, so the expected bytes differ from zero only where the
        // clamped values were written.
        Record r;
        r.setSxrCount(61);
        // -4 clamps to 0, which matches the zero already there, so it adds nothing to the expected
        // bytes.
        r.setMessageBoxCount(-4);
        r.setChangDu(-1);
        r.setSxrPos(1, {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()});
        r.setFxrFont(1, {u"宋体"_s, 5000, -3, 300, 7});
        const RecordFixture raw = [] {
            RecordFixture f;
            // The fixture is cleared to zero so that it matches the default record before the
            // expected words are placed.
            f.bytes.fill('\0');
            f.putInt32(2340, 60);
            // x = INT_MAX is stored as 100000 and y = INT_MIN as -100000.
            f.putInt32(0, 100000);
            f.putInt32(4, -100000);
            f.putText(7328, u"宋体"_s);
            // Size 5000 is stored as 1000 and green 300 as 255 at +36; red -3 clamps to 0, which
            // is already there.
            f.putInt32(7328 + 24, 1000);
            f.putInt32(7328 + 40, 7);
            f.putInt32(7328 + 36, 255);
            return f;
        }();
        QCOMPARE(r.bytes(), raw.bytes);
    }
};

// The macro supplies main() for this test class; the moc include is needed because Q_OBJECT is
// declared in a .cpp file.
JIANJIE_TEST_MAIN_CORE(TestTemplateRecord)
#include "TestTemplateRecord.moc"
