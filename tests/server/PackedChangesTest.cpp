/*
 * Tests the reader that turns one packed buffer of cells into a list of row changes, and the
 * writer that packs text. Each case builds a buffer cell by cell with a CellPacketWriter. It hands
 * the buffer to server::readPackedChanges with a claimed change count and field count. It then
 * compares the RowChange kinds and before/after rows that come back, or the error text reported
 * when the whole buffer is refused. The last test reads cells back with rpc::readCell to check
 * that text and date-time cells carry the UTF-8 bytes of a QString.
 */
#include "CellPacket.h"
#include "PackedChanges.h"
#include "TestMain.h"

#include <cstring>

using namespace jianjie;
using rpc::CellPacketWriter;
using server::RowChange;
using server::Value;
using server::ValueRow;

// Registers std::string with Qt's metatype system, which QTest needs to hold the packed buffers in
// a data column and to QFETCH them.
Q_DECLARE_METATYPE(std::string)

namespace {

// Writes a NUL-terminated UTF-8 literal as a text cell; its length comes from strlen, so the
// terminator is not packed.
void text(CellPacketWriter &cells, const char *utf8) { cells.text(utf8, std::strlen(utf8)); }

} // namespace

// A save's changes as they travel in one buffer: read back exactly, and any buffer that is
// not exactly the changes it claims is refused whole.
class PackedChangesTest : public QObject {
    Q_OBJECT

private slots:
    void changesComeBackAsSent();
    void repeatedTextKeepsEachRowsValue();
    void malformedBuffersAreRefused_data();
    void malformedBuffersAreRefused();
    void textIsPackedAsItsUtf8_data();
    void textIsPackedAsItsUtf8();
};

void PackedChangesTest::changesComeBackAsSent()
{
    // Fields: ID, 联系人, 数量; every row is its cell count and its cells.
    CellPacketWriter cells;
    // Layout traced here: a kind cell, then one row for an insert (its after values) or a delete
    // (its before values), and two rows for a modify, before then after. Each row is its width
    // followed by that many cells.
    cells.integer(0);  // insert
    cells.integer(3);
    cells.null();
    text(cells, "王小明");
    cells.integer(3);
    cells.integer(1);  // modify: only 联系人 changes
    cells.integer(3);
    cells.integer(7);
    text(cells, "李四");
    cells.real(2.5);
    cells.integer(3);
    // same() stands for the value the before row holds in this column, so the after row reads back
    // as 7, 李四改, 2.5.
    cells.same();
    text(cells, "李四改");
    cells.same();
    cells.integer(2);  // delete
    cells.integer(3);
    cells.integer(9);
    cells.null();
    // A date-time cell reads back as DateTimeText, not as plain text, although its bytes look like
    // text.
    cells.dateTime("2026-12-13", 10);
    cells.integer(0);  // an insert of the wrong width comes through as it is, for the save to refuse
    cells.integer(1);
    cells.null();

    QList<RowChange> changes;
    QString error;
    // The call claims 4 changes of 3 fields. On failure, error holds the reason and is printed by
    // QVERIFY2.
    QVERIFY2(server::readPackedChanges(*cells.buffer(), 4, 3, &changes, &error), qPrintable(error));
    QCOMPARE(changes.size(), 4);
    QCOMPARE(int(changes.at(0).kind), int(RowChange::Kind::Insert));
    QVERIFY(changes.at(0).before.isEmpty());
    QCOMPARE(changes.at(0).after, (ValueRow{Value{}, Value{QStringLiteral("王小明")}, Value{qint64(3)}}));
    QCOMPARE(int(changes.at(1).kind), int(RowChange::Kind::Modify));
    QCOMPARE(changes.at(1).before, (ValueRow{Value{qint64(7)}, Value{QStringLiteral("李四")}, Value{2.5}}));
    QCOMPARE(changes.at(1).after, (ValueRow{Value{qint64(7)}, Value{QStringLiteral("李四改")}, Value{2.5}}));
    QCOMPARE(int(changes.at(2).kind), int(RowChange::Kind::Delete));
    QCOMPARE(changes.at(2).before,
             (ValueRow{Value{qint64(9)}, Value{}, Value{server::DateTimeText{QStringLiteral("2026-12-13")}}}));
    QVERIFY(changes.at(2).after.isEmpty());
    // The one-cell insert arrives as a single null, not padded or cut to three fields.
    QCOMPARE(changes.at(3).after, ValueRow{Value{}});
}

// A text seen in the row before is read again as the same value, never as another row's:
// the same bytes as a date are a date, and a text between two repeats breaks no run.
void PackedChangesTest::repeatedTextKeepsEachRowsValue()
{
    // Six rows of two cells each: names that repeat, one run broken by 李四, and two empty texts in
    // a row. The second cell is the same text every time.
    const QList<QByteArray> names{"张三", "张三", "李四", "张三", "", ""};
    CellPacketWriter cells;
    for (const QByteArray &name : names) {
        cells.integer(0);
        cells.integer(2);
        cells.text(name.constData(), size_t(name.size()));
        text(cells, "2026-12-13");
    }
    // A seventh row sends the date's bytes as a date-time cell; it must come back as DateTimeText,
    // not as the text the rows before it held.
    cells.integer(0);
    cells.integer(2);
    text(cells, "张三");
    cells.dateTime("2026-12-13", 10);

    QList<RowChange> changes;
    QString error;
    QVERIFY2(server::readPackedChanges(*cells.buffer(), 7, 2, &changes, &error), qPrintable(error));
    QCOMPARE(changes.size(), 7);
    // Each row must read back its own name, the empty ones included, as plain text.
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(changes.at(i).after,
                 (ValueRow{Value{QString::fromUtf8(names.at(i))}, Value{QStringLiteral("2026-12-13")}}));
    QCOMPARE(changes.at(6).after,
             (ValueRow{Value{QStringLiteral("张三")}, Value{server::DateTimeText{QStringLiteral("2026-12-13")}}}));
}

void PackedChangesTest::malformedBuffersAreRefused_data()
{
    // Each data row gives a buffer, the number of changes claimed for it, and the exact error
    // expected.
    QTest::addColumn<std::string>("packed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");

    // Every buffer is read as changes of two fields.
    CellPacketWriter unknownKind;
    // Kind 3 is none of insert, modify or delete; the error names the number it found.
    unknownKind.integer(3);
    unknownKind.integer(2);
    unknownKind.integer(1);
    unknownKind.integer(1);
    QTest::newRow("unknown kind") << *unknownKind.buffer() << 1 << QStringLiteral("unknown change kind 3");

    CellPacketWriter textKind;
    // A kind or width that arrives as a text cell is refused, even when its text is a digit.
    text(textKind, "1");
    QTest::newRow("kind not a number") << *textKind.buffer() << 1 << QStringLiteral("change 0 is malformed");

    CellPacketWriter textWidth;
    textWidth.integer(2);
    text(textWidth, "2");
    QTest::newRow("row width not a number") << *textWidth.buffer() << 1 << QStringLiteral("change 0 is malformed");

    CellPacketWriter hugeWidth;
    hugeWidth.integer(2);
    // The row claims a million cells but only one null follows, so the change is refused.
    hugeWidth.integer(1000000);
    hugeWidth.null();
    QTest::newRow("row wider than the buffer") << *hugeWidth.buffer() << 1 << QStringLiteral("change 0 is malformed");

    CellPacketWriter sameInInsert;
    sameInInsert.integer(0);
    sameInInsert.integer(2);
    // An insert has no before row, so a cell that keeps an earlier value has nothing to keep.
    sameInInsert.same();
    sameInInsert.null();
    QTest::newRow("an insert keeping a value it never had") << *sameInInsert.buffer() << 1
                                                            << QStringLiteral("change 0 is malformed");

    CellPacketWriter sameInBefore;
    // A delete's before row must carry its own values; same() is refused there.
    sameInBefore.integer(2);
    sameInBefore.integer(2);
    sameInBefore.integer(5);
    sameInBefore.same();
    QTest::newRow("a delivered row keeping a value") << *sameInBefore.buffer() << 1
                                                     << QStringLiteral("change 0 is malformed");

    CellPacketWriter sameBeyondBefore;
    // A modify whose before row has one cell, followed by an after row of two whose second cell
    // tries to keep a value.
    sameBeyondBefore.integer(1);
    sameBeyondBefore.integer(1);
    sameBeyondBefore.integer(5);
    sameBeyondBefore.integer(2);
    sameBeyondBefore.integer(5);
    sameBeyondBefore.same();
    QTest::newRow("keeping a value the delivered row lacks") << *sameBeyondBefore.buffer() << 1
                                                             << QStringLiteral("change 0 is malformed");

    CellPacketWriter shortRow;
    // A delete that claims two cells but carries only one.
    shortRow.integer(2);
    shortRow.integer(2);
    shortRow.integer(5);
    QTest::newRow("a row short of the cells it claims") << *shortRow.buffer() << 1 << QStringLiteral("change 0 is malformed");

    CellPacketWriter oneOfTwo;
    oneOfTwo.integer(2);
    oneOfTwo.integer(2);
    oneOfTwo.integer(5);
    oneOfTwo.null();
    // The same one-delete buffer read as two changes fails at the second; with one extra byte
    // after it and a claim of one change, the leftover is refused instead.
    QTest::newRow("fewer changes than claimed") << *oneOfTwo.buffer() << 2 << QStringLiteral("change 1 is malformed");
    QTest::newRow("more cells than claimed") << *oneOfTwo.buffer() + std::string(1, '\0') << 1
                                             << QStringLiteral("more cells than 1 changes");

    CellPacketWriter longText;
    longText.integer(2);
    longText.integer(2);
    longText.integer(5);
    text(longText, "只剩一半");
    // Dropping the last three bytes leaves the text cell claiming more bytes than remain.
    QTest::newRow("text cut short") << longText.buffer()->substr(0, longText.buffer()->size() - 3) << 1
                                    << QStringLiteral("change 0 is malformed");
}

void PackedChangesTest::malformedBuffersAreRefused()
{
    QFETCH(std::string, packed);
    QFETCH(int, count);
    QFETCH(QString, error);
    QList<RowChange> changes;
    QString reported;
    // Every malformed buffer is read as rows of 2 fields, and refusal must return false with the
    // expected message.
    QVERIFY(!server::readPackedChanges(packed, count, 2, &changes, &reported));
    QCOMPARE(reported, error);
}

void PackedChangesTest::textIsPackedAsItsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");
    // Each row pairs a QString with the exact UTF-8 bytes it must be packed as, including
    // characters at the edges of the surrogate range and a pair outside the basic plane.
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("O'Brien\r\n") << QByteArray("O'Brien\r\n");
    QTest::newRow("twoBytes") << QStringLiteral("é") << QByteArray("\xc3\xa9");
    QTest::newRow("chinese") << QStringLiteral("中文") << QByteArray("\xe4\xb8\xad\xe6\x96\x87");
    QTest::newRow("lastBeforeSurrogates") << QString(QChar(0xd7ff)) << QByteArray("\xed\x9f\xbf");
    QTest::newRow("afterSurrogates") << QString(QChar(0xe000)) << QByteArray("\xee\x80\x80");
    QTest::newRow("surrogatePair") << QStringLiteral("a😀b") << QByteArray("a\xf0\x9f\x98\x80" "b");
    // A surrogate without its partner is written as Qt writes it.
    QTest::newRow("loneHighSurrogate") << (QStringLiteral("x") + QChar(0xd83d)) << (QStringLiteral("x") + QChar(0xd83d)).toUtf8();
    QTest::newRow("loneLowSurrogate") << (QString(QChar(0xde00)) + QStringLiteral("y")) << (QString(QChar(0xde00)) + QStringLiteral("y")).toUtf8();
}

void PackedChangesTest::textIsPackedAsItsUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    CellPacketWriter written;
    // Both cells are written from one string; the loop below expects them in this order, Text then
    // DateTime.
    written.text(QStringView(text));
    written.dateTime(QStringView(text));
    const std::string &buffer = *written.buffer();
    const char *p = buffer.data();
    const char *end = p + buffer.size();
    for (char tag : {CellPacketWriter::Text, CellPacketWriter::DateTime}) {
        rpc::PackedCell cell;
        // readCell advances p past each cell, so the final check that p equals end proves the two
        // cells are all the buffer holds.
        QVERIFY(rpc::readCell(p, end, &cell));
        QCOMPARE(cell.tag, tag);
        QCOMPARE(QByteArray(cell.data, qsizetype(cell.size)), utf8);
    }
    QCOMPARE(p, end);
}

JIANJIE_TEST_MAIN_CORE(PackedChangesTest)
#include "PackedChangesTest.moc"
