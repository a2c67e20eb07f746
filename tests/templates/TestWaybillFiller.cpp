/*
 * Tests how WaybillFiller::fill turns a template's recipient and sender items, postal digit rows,
 * amount boxes, message boxes and icon into filled text and pictures. It takes one record, an
 * optional sender record and a fixed time. Each case opens the installed express or money-order
 * template through Form, which strips the template of its items and adds back only what the case
 * needs. It then builds a FilledWaybill from the document and fills it. Expected breaks and
 * positions come from the 宋体 12 item font scaled to the document and measured against
 * LabelFont::screen(), not from fixed pixel counts. The returned Report is checked for missing
 * fields, problems and whether anything was filled.
 */
#include "PrintFixture.h"

#include "DesignerScale.h"
#include "FilledWaybill.h"
#include "LabelFont.h"
#include "WaybillFiller.h"

#include "ListFile.h"

#include "TestMain.h"

#include <QFile>
#include <QFontMetrics>

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;
using jianjie::settings::ListFile;

namespace {

// Fixed fill time handed to every fill, so the date names in specialNames expect 2024, 03, 05, 7
// and 8.
const QDateTime now(QDate(2024, 3, 5), QTime(7, 8));

// The installed express waybill with no items, no digit rows, no message boxes and no icon,
// to which a case adds what it needs.
class Form
{
public:
    // Zeroing both counts makes addRecipient and addSender number their items from 1, so the k-th
    // item a case adds is at index k-1 of the filled recipients or senders.
    explicit Form(const InstalledCopy &copy, const QString &name = u"快递单"_s)
        : document(copy.open(name))
    {
        TemplateRecord &r = document.record();
        r.setSxrCount(0);
        r.setFxrCount(0);
        r.setSxrPost({});
        r.setFxrPost({});
        r.setMessageBoxCount(0);
        r.setIconVisible(false);
    }

    TemplateRecord &record() { return document.record(); }
    double scale() const { return document.scale(); }
    // Panel width in pixels at the document's scale; cases subtract from it to place an item
    // against the paper's right edge.
    int paperWidth() const { return DesignerScale::panelSize(document.record(), document.scale()).width(); }

    // Appends the item as number count+1 and sets the count last. Every item gets 宋体 12, the font
    // advance() measures. The cases use wrap as {right margin in tenths of a millimetre,
    // second-line gap}.
    int addRecipient(const QString &field, QPoint pos, TemplateRecord::ZheHang wrap = {}, const QString &duiQi = {})
    {
        TemplateRecord &r = record();
        const int k = r.sxrCount() + 1;
        r.setSxrName(k, field);
        r.setSxrPos(k, {pos.x(), pos.y()});
        r.setSxrFont(k, {u"宋体"_s, 12, 0, 0, 0});
        r.setSxrZheHang(k, wrap);
        r.setSxrDuiQi(k, duiQi);
        r.setSxrCount(k);
        return k;
    }

    // Same as addRecipient for the sender items, without an alignment.
    int addSender(const QString &field, QPoint pos, TemplateRecord::ZheHang wrap = {})
    {
        TemplateRecord &r = record();
        const int k = r.fxrCount() + 1;
        r.setFxrName(k, field);
        r.setFxrPos(k, {pos.x(), pos.y()});
        r.setFxrFont(k, {u"宋体"_s, 12, 0, 0, 0});
        r.setFxrZheHang(k, wrap);
        r.setFxrCount(k);
        return k;
    }

    // Builds a fresh FilledWaybill from the document on each call, so nothing carries over between
    // fills; the report is copied out only when a pointer is given.
    FilledWaybill fill(const FieldSource &values, const FieldSource *sender = nullptr,
                       WaybillFiller::Report *report = nullptr)
    {
        FilledWaybill waybill = FilledWaybill::build(document);
        const WaybillFiller::Report done = WaybillFiller::fill(waybill, document, values, sender, now);
        if (report)
            *report = done;
        return waybill;
    }

    TemplateDocument document;
};

// A one-row RecordList whose field names are the map's keys; the fields named in memo are marked
// as memo fields.
RecordList one(const QVariantMap &values, const QStringList &memo = {})
{
    RecordList list(values.keys(), {values});
    list.setMemoFields(memo);
    return list;
}

// The item font at the given scale, as the screen font the expected widths are measured with.
QFont itemFont(double scale)
{
    return LabelFont::scaled({u"宋体"_s, 12, 0, 0, 0}, scale).screenFont();
}

// Pixel width of text in the item font on the LabelFont::screen() device; expected box widths and
// item positions are built from it.
int advance(const QString &text, double scale)
{
    return QFontMetrics(itemFont(scale), &LabelFont::screen()).horizontalAdvance(text);
}

// A record dataset that is not open: it still names its fields and values.
class ClosedRecords : public RecordList
{
public:
    using RecordList::RecordList;
    // Only the open state differs from RecordList; the filler is then expected to fill nothing
    // from it.
    bool isOpen() const override { return false; }
};

// Returns false when the list file cannot be written, so the case can QVERIFY it.
bool writeList(const QString &path, const QStringList &lines)
{
    return ListFile::write(path, lines);
}

} // namespace

// Filling the labels of a template from a record and a sender.
class TestWaybillFiller : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;

private slots:
    // Every case except photoItem fills from m_copy, so an invalid installed copy stops the whole
    // run here.
    void initTestCase() { QVERIFY(m_copy.isValid()); }

    void recipientLineBreaking_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fits");  // the measuring box is as wide as this text, plus 3 pixels
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");  // empty: no second line

        // Each row's fits text sets the box width. Here the box holds six characters, so the
        // 15-character address gives 浙江省杭州市 and 西湖区文三路, and the last three characters are dropped.
        const QString address = u"浙江省杭州市西湖区文三路一百号"_s;
        QTest::newRow("chineseBreaksBetweenCharacters")
            << address << u"浙江省杭州市"_s << 0 << u"浙江省杭州市"_s << u"西湖区文三路"_s;
        // With margin 300 (30 mm, round(113.4) = 113 pixels at scale 3.78), the box still ends at
        // the margin line, so breaking after four characters shows the margin is counted from the
        // paper's right edge.
        QTest::newRow("marginCountsFromPaperRightEdge")
            << address << u"浙江省杭"_s << 300 << u"浙江省杭"_s << u"州市西湖"_s;
        // The whole value fits the box, so a 40 margin causes no second line.
        QTest::newRow("textThatFitsStaysOneLine") << u"浙江省杭州市"_s << u"浙江省杭州市"_s << 40
                                                  << u"浙江省杭州市"_s << QString();
        QTest::newRow("oneCharacterOver") << u"浙江省杭州市西"_s << u"浙江省杭州市"_s << 0 << u"浙江省杭州市"_s
                                          << u"西"_s;
        // The box would hold "Room 1203 Tow", but Latin text breaks at the last space before that
        // point, and the space itself is on neither line.
        QTest::newRow("latinBreaksAfterLastSpace") << u"Room 1203 Tower B"_s << u"Room 1203 Tow"_s << 0
                                                   << u"Room 1203"_s << u"Tower B"_s;
        // Eleven digits with no space break at the box width: five and five, and the last digit is
        // dropped.
        QTest::newRow("digitsWithoutSpacesBreakAnywhere") << u"13900139001"_s << u"13900"_s << 0 << u"13900"_s
                                                           << u"13900"_s;
        // A CR LF in the value starts the second line even though the whole text would fit the
        // box.
        QTest::newRow("lineBreakInValueStartsNewLine") << u"北京\r\n海淀区"_s << u"北京海淀区中关村"_s << 0
                                                       << u"北京"_s << u"海淀区"_s;
        // A second line holding only a blank is hidden.
        QTest::newRow("blankSecondLineHidden") << u"北京\n "_s << u"北京海淀区"_s << 0 << u"北京"_s << QString();
        // With an empty fits the box is 3 pixels wide, narrower than any character, yet each line
        // still takes one character.
        QTest::newRow("boxNarrowerThanOneCharacter") << u"浙江省"_s << QString() << 0 << u"浙"_s << u"江"_s;
        // Only two lines are kept: nine characters at three per line lose 七八九.
        QTest::newRow("thirdLineDropped") << u"一二三四五六七八九"_s << u"一二三"_s << 0 << u"一二三"_s
                                          << u"四五六"_s;
    }

    void recipientLineBreaking()
    {
        QFETCH(QString, value);
        QFETCH(QString, fits);
        QFETCH(int, margin);
        QFETCH(QString, line1);
        QFETCH(QString, line2);

        Form form(m_copy);
        // The measuring box is the fits text plus 3 pixels. x = paper width − round(margin × scale
        // / 10) − width, so the room from x to the margin line is exactly that box.
        const int width = advance(fits, form.scale()) + 3;
        const int x = form.paperWidth() - DesignerScale::round(margin * form.scale() / 10) - width;
        // The gap of 5 only matters for the second line's place; this case checks just the texts.
        form.addRecipient(u"公司地址"_s, {x, 100}, {margin, 5});
        const FilledWaybill w = form.fill(one({{u"公司地址"_s, value}}));

        const FilledItem &item = w.recipients.at(0);
        QCOMPARE(item.line1.text, line1);
        // line2 must be hidden when no second line is expected, and must carry the expected text
        // when one is.
        QCOMPARE(item.line2.visible, !line2.isEmpty());
        if (!line2.isEmpty())
            QCOMPARE(item.line2.text, line2);
    }

    void secondLinePlace_data()
    {
        QTest::addColumn<QString>("duiQi");
        QTest::addColumn<int>("gap");
        // The gap column is the second-line gap handed to ZheHang, varied per alignment so a wrong
        // gap shows up in the y check.
        QTest::newRow("leftAlignedFlushLeft") << TemplateRecord::leftAligned << 6;
        QTest::newRow("centredAlsoFlushLeft") << TemplateRecord::centred << 0;
        QTest::newRow("rightAlignedFlushRight") << TemplateRecord::rightAligned << 12;
    }

    void secondLinePlace()
    {
        QFETCH(QString, duiQi);
        QFETCH(int, gap);
        Form form(m_copy);
        // Margin 0 and five characters plus 2 pixels of room before the paper edge, so 一二三四五六七
        // breaks into 一二三四五 and 六七.
        const int x = form.paperWidth() - advance(u"一二三四五"_s, form.scale()) - 2;
        // Item 2 is the one whose stored x is a right edge; these rules hold for item 1.
        form.addRecipient(u"公司地址"_s, {x, 80}, {0, gap}, duiQi);
        const FilledWaybill w = form.fill(one({{u"公司地址"_s, u"一二三四五六七"_s}}));

        const FilledItem &item = w.recipients.at(0);
        QCOMPARE(item.line1.text, u"一二三四五"_s);
        QCOMPARE(item.line2.text, u"六七"_s);
        QCOMPARE(item.line1.pos, QPoint(x, 80));
        QCOMPARE(item.line2.pos.y(), 80 + item.line1.size.height() + gap);
        const int left = duiQi == TemplateRecord::rightAligned
            ? x + item.line1.size.width() - item.line2.size.width()
            : x;
        QCOMPARE(item.line2.pos.x(), left);
    }

    void senderBreaksOnlyIntoTheMargin_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("roomAfterText");  // pixels between the text's end and the paper's edge
        // Margins are in tenths of a millimetre.
        QTest::addColumn<bool>("broken");

        // 10 mm of margin are 38 pixels at S = 3.78.
        QTest::newRow("endsBeforeMargin") << 100 << 40 << false;
        // 30 pixels of room is less than the 38-pixel margin, so the text reaches into it and
        // breaks.
        QTest::newRow("reachesIntoMargin") << 100 << 30 << true;
        // With no margin the text ends exactly at the paper edge and is not broken.
        QTest::newRow("noMarginFitsPaper") << 0 << 0 << false;
        // The text runs 20 pixels past the paper edge, so it breaks even with no margin.
        QTest::newRow("noMarginOverPaperEdge") << 0 << -20 << true;
    }

    void senderBreaksOnlyIntoTheMargin()
    {
        QFETCH(int, margin);
        QFETCH(int, roomAfterText);
        QFETCH(bool, broken);
        Form form(m_copy);
        const QString value = u"北京市海淀区中关村大街"_s;
        // x places the end of the text roomAfterText pixels before the paper's right edge.
        const int x = form.paperWidth() - advance(value, form.scale()) - roomAfterText;
        form.addSender(u"公司地址"_s, {x, 50}, {margin, 4});
        const RecordList sender = one({{u"公司地址"_s, value}});
        // The recipient record has no 公司地址; the sender item takes its value only from the sender
        // source.
        const FilledWaybill w = form.fill(one({{u"联系人"_s, u"王"_s}}), &sender);

        const FilledItem &item = w.senders.at(0);
        QCOMPARE(item.line2.visible, broken);
        // Whether broken or not, the shown lines together must hold the whole value, with no
        // character lost.
        QCOMPARE(item.line1.text + (broken ? item.line2.text : QString()), value);
    }

    void specialNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");

        // The date and time names show parts of now rather than the record's value; hour and
        // minute have no leading zero, month and day do.
        QTest::newRow("year") << u"年"_s << QVariant(u"x"_s) << u"2024"_s;
        QTest::newRow("monthTwoDigits") << u"月"_s << QVariant(u"x"_s) << u"03"_s;
        QTest::newRow("dayTwoDigits") << u"日"_s << QVariant(u"x"_s) << u"05"_s;
        QTest::newRow("hourNoLeadingZero") << u"时"_s << QVariant(u"x"_s) << u"7"_s;
        QTest::newRow("minuteNoLeadingZero") << u"分"_s << QVariant(u"x"_s) << u"8"_s;
        // 收 shows its own name when the record's value is null, and the value otherwise.
        QTest::newRow("recipientMarkWhenEmpty") << u"收"_s << QVariant() << u"收"_s;
        QTest::newRow("recipientMarkKeepsValue") << u"收"_s << QVariant(u"亲启"_s) << u"亲启"_s;
        // 标签序号 shows 01, not the record's 7.
        QTest::newRow("labelNumber") << u"标签序号"_s << QVariant(7) << u"01"_s;
        // A null value shows as empty text yet still counts as filled.
        QTest::newRow("nullValueEmpty") << u"联系人"_s << QVariant() << QString();
        // A double shows as its plain text form, 12.5.
        QTest::newRow("numberAsShown") << u"运费"_s << QVariant(12.5) << u"12.5"_s;
    }

    void specialNames()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        Form form(m_copy);
        // Each name is also a field of the record, which the filled flag below depends on.
        form.addRecipient(name, {40, 40});
        const FilledWaybill w = form.fill(one({{name, value}}));
        QCOMPARE(w.recipients.at(0).line1.text, shown);
        QVERIFY(w.recipients.at(0).line1.filled);
    }

    // A name that is not a field of the record is left alone even when it is a special name: 年
    // keeps its text and is not marked filled, while 联系人 next to it is filled.
    void nameThatIsNoFieldKeepsItsTextAndIsNotFilled()
    {
        Form form(m_copy);
        form.addRecipient(u"年"_s, {40, 40});
        form.addRecipient(u"联系人"_s, {40, 80});
        const FilledWaybill w = form.fill(one({{u"联系人"_s, u"王小明"_s}}));
        QCOMPARE(w.recipients.at(0).line1.text, u"年"_s);
        QVERIFY(!w.recipients.at(0).line1.filled);
        QCOMPARE(w.recipients.at(1).line1.text, u"王小明"_s);
    }

    void joinedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts");  // empty: no list file
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("missing");

        // 空格 stands for one space, so the parts give 浙江, a space, 文三路8号 and 王小明 run together.
        const QStringList parts{u"省市"_s, u"空格"_s, u"公司地址"_s, u"联系人"_s};
        QTest::newRow("partsWithSpace") << u"连续1"_s << parts << u"浙江 文三路8号王小明"_s << QStringList();
        // The second list file works the same way; two 空格 give two spaces.
        QTest::newRow("secondList") << u"连续2"_s << QStringList{u"联系人"_s, u"空格"_s, u"空格"_s, u"省市"_s}
                                    << u"王小明  浙江"_s << QStringList();
        // 连续1 with no list file shows nothing, while 连续3 with none falls back to the record's own
        // value for that field.
        QTest::newRow("firstWithoutListShowsNothing") << u"连续1"_s << QStringList() << QString() << QStringList();
        QTest::newRow("thirdWithoutListKeepsOwnValue") << u"连续3"_s << QStringList() << u"自己的值"_s
                                                       << QStringList();
        // 区县 is not a record field: it is left out of the joined text and named in
        // missingRecordFields.
        QTest::newRow("missingPartSkippedAndReported")
            << u"连续2"_s << QStringList{u"省市"_s, u"区县"_s, u"联系人"_s} << u"浙江王小明"_s
            << QStringList{u"区县"_s};
    }

    void joinedFields()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        QFETCH(QString, shown);
        QFETCH(QStringList, missing);

        // The last character of the name picks the list file number. The file is removed before
        // the case so one row's list cannot leak into the next, and removed again after the fill.
        const QString list = WaybillFiller::joinListPath(name.right(1).toInt());
        QFile::remove(list);
        if (!parts.isEmpty())
            QVERIFY(writeList(list, parts));
        Form form(m_copy);
        form.addRecipient(name, {40, 40});
        WaybillFiller::Report report;
        // The record holds a value under the joined name itself, so a row can tell own value,
        // joined text and empty apart.
        const FilledWaybill w = form.fill(one({{name, u"自己的值"_s},
                                               {u"省市"_s, u"浙江"_s},
                                               {u"公司地址"_s, u"文三路8号"_s},
                                               {u"联系人"_s, u"王小明"_s}}),
                                          nullptr, &report);
        QFile::remove(list);
        QCOMPARE(w.recipients.at(0).line1.text, shown);
        QCOMPARE(report.missingRecordFields, missing);
    }

    void memoGoesToFirstMessageBox_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("inBox");
        QTest::newRow("memoWithBoxes") << true << 2 << true;
        QTest::newRow("memoWithoutBoxes") << true << 0 << false;
        QTest::newRow("shortTextField") << false << 2 << false;
    }

    void memoGoesToFirstMessageBox()
    {
        QFETCH(bool, memo);
        QFETCH(int, boxes);
        QFETCH(bool, inBox);
        Form form(m_copy);
        form.record().setMessageBoxCount(boxes);
        // Boxes are placed at y 240 and 280, 200 by 30 pixels each.
        for (int k = 1; k <= boxes; ++k) {
            form.record().setMessageBoxPos(k, {10, 200 + 40 * k});
            form.record().setMessageBoxSize(k, QSize(200, 30));
        }
        form.addRecipient(u"备注"_s, {40, 40});
        const QString text = u"请在工作日送达\n谢谢"_s;
        // Only when 备注 is marked as a memo field does its whole text, line break included, go to
        // the first message box.
        const FilledWaybill w
            = form.fill(one({{u"备注"_s, text}}, memo ? QStringList{u"备注"_s} : QStringList()));
        // With the text in a box the item is left empty. Otherwise the item shows only the part
        // before the line break.
        QCOMPARE(w.recipients.at(0).line1.text, inBox ? QString() : u"请在工作日送达"_s);
        if (boxes > 0) {
            // A message box that receives nothing keeps its own text, 留言k; the second box never
            // receives the memo.
            QCOMPARE(w.messages.at(0).text, inBox ? text : u"留言1"_s);
            QCOMPARE(w.messages.at(1).text, u"留言2"_s);
        }
    }

    void rightAlignedItemTwoKeepsItsRightEdge_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("short") << u"王"_s;
        QTest::newRow("long") << u"王小明先生收"_s;
    }

    // Item 2 is right-aligned at x 500, so its line must end at pixel 500 for a short and a long
    // value alike. Item 1 keeps 40 as its left edge.
    void rightAlignedItemTwoKeepsItsRightEdge()
    {
        QFETCH(QString, value);
        Form form(m_copy);
        form.addRecipient(u"省市"_s, {40, 20});
        form.addRecipient(u"联系人"_s, {500, 40}, {}, TemplateRecord::rightAligned);
        const FilledWaybill w = form.fill(one({{u"联系人"_s, value}, {u"省市"_s, u"浙江"_s}}));
        const FilledText &line = w.recipients.at(1).line1;
        QCOMPARE(line.pos.x() + line.size.width(), 500);
        QCOMPARE(w.recipients.at(0).line1.pos.x(), 40);
    }

    void postalDigits_data()
    {
        QTest::addColumn<bool>("pad");
        QTest::addColumn<QString>("recipientCode");
        QTest::addColumn<QString>("recipientDigits");
        QTest::addColumn<QString>("senderDigits");

        // Padding adds leading zeros to the four-digit 1000, making 001000. The sender's 1000 is
        // never padded and so leaves its row empty in every row.
        QTest::newRow("paddedRecipientOnly") << true << u"1000"_s << u"001000"_s << QString();
        // Two digits give an empty row even with padding on.
        QTest::newRow("tooShortEmptiesRow") << true << u"10"_s << QString() << QString();
        // Without padding a four-digit code empties the row rather than showing part of it.
        QTest::newRow("noPaddingEmptiesRow") << false << u"1000"_s << QString() << QString();
        QTest::newRow("fullCodes") << false << u"310012"_s << u"310012"_s << QString();
    }

    void postalDigits()
    {
        QFETCH(bool, pad);
        QFETCH(QString, recipientCode);
        QFETCH(QString, recipientDigits);
        QFETCH(QString, senderDigits);

        Form form(m_copy);
        // Each post row gets its place, the field it takes its digits from, and a font.
        form.record().setSxrPost({{100, 50}, u"邮政编码"_s, {u"宋体"_s, 14, 0, 0, 0}});
        form.record().setFxrPost({{100, 150}, u"邮编"_s, {u"宋体"_s, 14, 0, 0, 0}});
        form.record().setSxrPostJianJu(70);
        form.record().setPostBuLing(pad);
        // The sender's code is never padded.
        const RecordList sender = one({{u"邮编"_s, u"1000"_s}});
        const FilledWaybill w = form.fill(one({{u"邮政编码"_s, recipientCode}}), &sender);

        QString recipient;
        QString senderShown;
        // The six digit boxes are read in order and their texts joined, so an emptied row compares
        // as an empty string.
        for (int n = 0; n < 6; ++n) {
            recipient += w.sxrPost.digits[size_t(n)].text;
            senderShown += w.fxrPost.digits[size_t(n)].text;
            // The row keeps its pitch: round(7.0 mm × 3.78) apart.
            QCOMPARE(w.sxrPost.digits[size_t(n)].pos, QPoint(100 + DesignerScale::round(70 * 3.78 * n / 10), 50));
        }
        QCOMPARE(recipient, recipientDigits);
        QCOMPARE(senderShown, senderDigits);
    }

    void moneyOrderAmountBoxes()
    {
        Form form(m_copy, u"汇款单"_s);
        form.record().setJinEPos({400, 80});
        // 90 is 9.0 mm, 34 pixels at scale 3.78.
        form.record().setJinEJianJu(90);
        const FilledWaybill w = form.fill(one({{u"金额小写"_s, 1234.5}}));
        // hknumber9 at the stored place, the others at round(9.0 mm × 3.78) = 34 pixels apart.
        const QStringList texts{u"0"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s, u"￥"_s, QString(), QString()};
        for (size_t m = 0; m < 9; ++m) {
            const FilledText &box = w.amount.boxes[m];
            QCOMPARE(box.text, texts.at(qsizetype(m)));
            QCOMPARE(box.visible, !texts.at(qsizetype(m)).isEmpty());
            // Box 8 sits at x 400 and box 0 at 400 + 8 × 34 = 672. The ￥ box is 3 pixels further
            // left, at 400 + 2 × 34 − 3 = 465.
            const int x = 400 + int(8 - m) * 34 - (m == 6 ? 3 : 0);
            QCOMPARE(box.pos, QPoint(x, 80));
        }
    }

    void amountBoxesOnlyOnMoneyOrders()
    {
        Form form(m_copy);
        // An express template has the amount field in its record, yet none of its amount boxes may
        // show.
        const FilledWaybill w = form.fill(one({{u"金额小写"_s, 1234.5}}));
        for (const FilledText &box : w.amount.boxes)
            QVERIFY(!box.visible);
    }

    void amountTooLargeIsReportedNotCut()
    {
        Form form(m_copy, u"汇款单"_s);
        WaybillFiller::Report report;
        // 12345678.9 needs ten digits plus ￥, more than the nine boxes. No box shows a truncated
        // amount, and one problem is reported.
        const FilledWaybill w = form.fill(one({{u"金额小写"_s, 12345678.9}}), nullptr, &report);
        for (const FilledText &box : w.amount.boxes)
            QVERIFY(!box.visible);
        QCOMPARE(report.problems.size(), 1);
    }

    void photoItem_data()
    {
        QTest::addColumn<bool>("photoExists");
        QTest::addColumn<bool>("emptyPhotoExists");
        QTest::addColumn<QSize>("picture");  // null: no picture

        // The record's photo is a 40 by 30 JPG written for the case, so the picture's size shows
        // which file was used.
        QTest::newRow("recordPhoto") << true << true << QSize(40, 30);
        // Without the record's photo, tbkong.jpg of the installed copy is shown instead; the case
        // expects it to be 120 by 160.
        QTest::newRow("missingPhotoShowsEmptyPhoto") << false << true << QSize(120, 160);
        // With neither file the picture stays null and one problem is reported.
        QTest::newRow("noEmptyPhotoEither") << false << false << QSize();
    }

    void photoItem()
    {
        QFETCH(bool, photoExists);
        QFETCH(bool, emptyPhotoExists);
        QFETCH(QSize, picture);

        // A separate installed copy, so writing the photo and deleting tbkong.jpg do not affect
        // m_copy for later cases.
        InstalledCopy copy;
        const QString photo = copy.path(u"照片/王小明.jpg"_s);
        if (photoExists) {
            QVERIFY(QDir().mkpath(QFileInfo(photo).path()));
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QVERIFY(image.save(photo, "JPG"));
        }
        if (!emptyPhotoExists)
            QVERIFY(QFile::remove(copy.path(u"tbkong.jpg"_s)));

        Form form(copy);
        form.record().setIconVisible(true);
        form.record().setIconRect(QRect(600, 20, 90, 120));
        form.addRecipient(u"照片路径"_s, {40, 40});
        form.addRecipient(u"联系人"_s, {40, 80});
        // Built by hand rather than through Form::fill so a stale picture can be put in before
        // filling.
        FilledWaybill w = FilledWaybill::build(form.document);
        // The picture of an earlier record must not stay for this one.
        w.icon.picture = QImage(5, 5, QImage::Format_RGB32);
        WaybillFiller::Report report;
        report = WaybillFiller::fill(w, form.document, one({{u"照片路径"_s, photo}, {u"联系人"_s, u"王小明"_s}}),
                                     nullptr, now);

        // The 照片路径 item shows no text; its value is only used for the picture.
        QCOMPARE(w.recipients.at(0).line1.text, QString());
        QCOMPARE(w.recipients.at(1).line1.text, u"王小明"_s);
        if (picture.isValid())
            QCOMPARE(w.icon.picture.size(), picture);
        else
            QVERIFY(w.icon.picture.isNull());
        // A picture shown means no problem; no picture means exactly one.
        QCOMPARE(report.problems.size(), picture.isValid() ? 0 : 1);
    }

    void missingNullAndOverlongFieldsFillTheRest()
    {
        Form form(m_copy);
        form.addRecipient(u"联系人"_s, {40, 40});
        form.addRecipient(u"公司地址"_s, {40, 80}, {0, 4});
        form.addRecipient(u"手机"_s, {40, 140});
        form.addRecipient(u"电话"_s, {40, 180});
        form.addSender(u"店铺名称"_s, {40, 250});
        form.addSender(u"旺旺号"_s, {40, 290});
        form.addSender(u"联系人"_s, {40, 330});
        const RecordList sender = one({{u"店铺名称"_s, u"笺捷小店"_s}, {u"联系人"_s, u"李掌柜"_s}});
        WaybillFiller::Report report;
        // 联系人 is null, 公司地址 is 200000 characters long and 电话 is absent; the sender source lacks
        // 旺旺号.
        const FilledWaybill w = form.fill(one({{u"联系人"_s, QVariant()},
                                               {u"公司地址"_s, QString(200000, u'长')},
                                               {u"手机"_s, u"13900139001"_s}}),
                                          &sender, &report);

        QCOMPARE(w.recipients.at(0).line1.text, QString());
        // A null value leaves the item empty but filled.
        QVERIFY(w.recipients.at(0).line1.filled);
        QVERIFY(w.recipients.at(1).line2.visible);
        // The overlong address is still broken into two lines, together shorter than
        // MaxTextLength.
        QVERIFY(w.recipients.at(1).line1.text.size() + w.recipients.at(1).line2.text.size() < WaybillFiller::MaxTextLength);
        QCOMPARE(w.recipients.at(2).line1.text, u"13900139001"_s);
        // 电话 is not a record field, so the item keeps whatever it had and is not marked filled.
        QVERIFY(!w.recipients.at(3).line1.filled);
        QCOMPARE(w.senders.at(0).line1.text, u"笺捷小店"_s);
        QCOMPARE(w.senders.at(1).line1.text, QString());
        QVERIFY(!w.senders.at(1).line1.filled);
        // The sender's 联系人 comes from the sender source, not from the recipient record's field of
        // the same name.
        QCOMPARE(w.senders.at(2).line1.text, u"李掌柜"_s);
        // Neither the recipient's 电话 nor the sender's 旺旺号 prints: both are told.
        QCOMPARE(report.missingRecordFields, QStringList{u"电话"_s});
        QCOMPARE(report.missingSenderFields, QStringList{u"旺旺号"_s});
    }

    void reportTellsWhetherAnythingWasFilled_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("openRecordIsFilled") << true;
        QTest::newRow("closedRecordFillsNothing") << false;
    }

    void reportTellsWhetherAnythingWasFilled()
    {
        QFETCH(bool, open);
        Form form(m_copy);
        form.addRecipient(u"联系人"_s, {40, 40});
        const QVariantMap values{{u"联系人"_s, u"王小明"_s}};
        const RecordList openRecords(values.keys(), {values});
        const ClosedRecords closedRecords(values.keys(), {values});
        WaybillFiller::Report report;
        // The cast gives both branches of the conditional the type const FieldSource &; without it
        // ClosedRecords and RecordList would not form one type.
        const FilledWaybill w = form.fill(open ? static_cast<const FieldSource &>(openRecords) : closedRecords,
                                          nullptr, &report);
        QCOMPARE(report.filled, open);
        // From a closed dataset the item keeps its field name as text, is not marked filled, and
        // report.filled is false.
        QCOMPARE(w.recipients.at(0).line1.text, open ? u"王小明"_s : u"联系人"_s);
        QCOMPARE(w.recipients.at(0).line1.filled, open);
    }

    // Whatever of the form will not print is named, so the clerk can be told before or after.
    void whatWillNotPrintIsNamed_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("lack");  // what the form asks for that is not there
        QTest::addColumn<QStringList>("recordFields");
        QTest::addColumn<QString>("problem");  // the start of the one problem, empty for none

        // lack picks the one thing the case leaves out; each row expects either one missing record
        // field or one problem, never both.
        QTest::newRow("everythingThere") << u"快递单"_s << QString() << QStringList() << QString();
        // An item whose field the record lacks is named in missingRecordFields and is not a
        // problem.
        QTest::newRow("recipientItemTheRecordLacks") << u"快递单"_s << u"item"_s << QStringList{u"客户等级"_s}
                                                     << QString();
        QTest::newRow("postalRowTheRecordLacks") << u"快递单"_s << u"post"_s << QStringList{u"邮编"_s} << QString();
        // A money order whose record has no amount field names 金额小写 as missing.
        QTest::newRow("moneyOrderWithoutAmount") << u"汇款单"_s << u"amount"_s << QStringList{u"金额小写"_s}
                                                 << QString();
        // An icon list naming an unreadable file gives a problem that starts with this text.
        QTest::newRow("iconPictureUnreadable") << u"快递单"_s << u"icon"_s << QStringList() << u"图标图片不能读取："_s;
        // A visible icon with no picture to show gives a problem that starts with this text.
        QTest::newRow("iconWithoutPicture") << u"快递单"_s << u"noIcon"_s << QStringList() << u"图标没有图片"_s;
    }

    void whatWillNotPrintIsNamed()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, lack);
        QFETCH(QStringList, recordFields);
        QFETCH(QString, problem);

        Form form(m_copy, templateName);
        form.addRecipient(u"联系人"_s, {40, 40});
        QVariantMap values{{u"联系人"_s, u"王小明"_s}};
        // A money order gets an amount unless the amount is the lack, so each row misses only one
        // thing.
        if (templateName == u"汇款单"_s && lack != u"amount"_s)
            values.insert(u"金额小写"_s, 12.5);
        if (lack == u"item"_s)
            form.addRecipient(u"客户等级"_s, {40, 80});
        if (lack == u"post"_s)
            form.record().setSxrPost({{40, 120}, u"邮编"_s, {u"宋体"_s, 12, 0, 0, 0}});
        if (lack == u"icon"_s || lack == u"noIcon"_s) {
            form.record().setIconVisible(true);
            form.record().setIconRect(QRect(600, 20, 90, 120));
        }
        // The icon list in set names the icon picture file. It is removed after the fill so the
        // next case starts without one.
        const QString iconList = m_copy.path(u"set/tubiaoName"_s);
        if (lack == u"icon"_s) {
            const QString broken = m_copy.path(u"坏图标.jpg"_s);
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Bytes that are not an image, so the picture cannot be read.
            file.write("not a picture");
            file.close();
            QVERIFY(ListFile::writeValue(iconList, broken));
        }
        WaybillFiller::Report report;
        form.fill(one(values), nullptr, &report);
        QFile::remove(iconList);

        QCOMPARE(report.missingRecordFields, recordFields);
        // The fill is given no sender source, and no sender field may be reported missing for
        // that.
        QCOMPARE(report.missingSenderFields, QStringList());
        QCOMPARE(report.problems.size(), problem.isEmpty() ? 0 : 1);
        if (!problem.isEmpty())
            QVERIFY2(report.problems.constFirst().startsWith(problem), qPrintable(report.problems.constFirst()));
    }

    void closedSenderLeavesSenderItemsUnfilled()
    {
        Form form(m_copy);
        form.addSender(u"联系人"_s, {40, 40});
        // With no sender source, sender items keep their field name as text and are not marked
        // filled.
        const FilledWaybill w = form.fill(one({{u"联系人"_s, u"王"_s}}), nullptr);
        QCOMPARE(w.senders.at(0).line1.text, u"联系人"_s);
        QVERIFY(!w.senders.at(0).line1.filled);
    }
};

// The moc include is needed because TestWaybillFiller declares Q_OBJECT inside this .cpp file.
JIANJIE_TEST_MAIN(TestWaybillFiller)
#include "TestWaybillFiller.moc"
