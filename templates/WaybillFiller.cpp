/*
 * Fills a FilledWaybill from a template and a recipient record, plus an optional sender source,
 * and collects what went wrong in a Report. fill builds one Fill per call, and run works in a
 * fixed order: postal codes, recipient items, amount boxes, sender items, then line breaking. Line
 * breaking must come after the others because it needs each item's final first-line text, size and
 * position. Missing fields are listed once per name, and every text taken from a source is cut to
 * MaxTextLength before use.
 */
#include "WaybillFiller.h"

#include "DesignerScale.h"
#include "FieldSource.h"
#include "FilledWaybill.h"
#include "IconAndMessages.h"
#include "TemplateDocument.h"
#include "TextWrap.h"
#include "WaybillDigits.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace jianjie::templates {

using settings::ListFile;
using settings::ProgramDir;

namespace {

const QString spaceLine = QStringLiteral("空格");

// One fill: the template, the sources and what went wrong so far.
class Fill
{
public:
    // Year, month and day are zero-padded; hour and minute are not, so 9:05 gives "9" and "5".
    Fill(FilledWaybill &waybill, const TemplateDocument &document, const FieldSource &record,
         const FieldSource *sender, const QDateTime &now, WaybillFiller::Report &report)
        : w(waybill)
        , doc(document)
        , r(document.record())
        , record(record)
        , sender(sender)
        , report(report)
        , fields(record.fieldNames())
        , dateNames{{QStringLiteral("年"), now.toString(QStringLiteral("yyyy"))},
                    {QStringLiteral("月"), now.toString(QStringLiteral("MM"))},
                    {QStringLiteral("日"), now.toString(QStringLiteral("dd"))},
                    {QStringLiteral("时"), QString::number(now.time().hour())},
                    {QStringLiteral("分"), QString::number(now.time().minute())}}
    {
    }

    void run()
    {
        recipientPostalCode();
        recipientItems();
        amountBoxes();
        // Without an open sender, sender items and digits are only marked unfilled; their texts
        // are not changed.
        if (sender && sender->isOpen()) {
            senderPostalCode();
            senderItems();
        } else {
            for (FilledItem &item : w.senders)
                item.line1.filled = false;
            for (FilledText &digit : w.fxrPost.digits)
                digit.filled = false;
        }
        breakLines();
        for (FilledItem *item : allItems()) {
            // A second line holding only blanks is hidden.
            if (item->line2.visible && item->line2.text.trimmed().isEmpty())
                item->line2.visible = false;
        }
        // The message tells apart an icon that has no picture from one whose picture could not be
        // read, using the error left by loadPhoto.
        if (w.icon.visible && w.icon.picture.isNull()) {
            report.problems.append(w.icon.error.isEmpty()
                                       ? QStringLiteral("图标没有图片")
                                       : QStringLiteral("图标图片不能读取：%1").arg(w.icon.error));
        }
    }

private:
    // Field names match case-insensitively; an empty name is never a field.
    bool isField(const QString &name) const { return !name.isEmpty() && fields.contains(name, Qt::CaseInsensitive); }

    static void addOnce(QStringList &list, const QString &name)
    {
        if (!name.isEmpty() && !list.contains(name))
            list.append(name);
    }
    void missingInRecord(const QString &name) { addOnce(report.missingRecordFields, name); }
    void missingInSender(const QString &name) { addOnce(report.missingSenderFields, name); }

    static QString capped(const QString &text) { return text.left(WaybillFiller::MaxTextLength); }

    QList<FilledItem *> allItems()
    {
        QList<FilledItem *> items;
        for (FilledItem &item : w.recipients)
            items.append(&item);
        for (FilledItem &item : w.senders)
            items.append(&item);
        return items;
    }

    static void showDigits(FilledDigits &row, const std::optional<QString> &code, bool filled)
    {
        for (int n = 0; n < 6; ++n) {
            FilledText &digit = row.digits[size_t(n)];
            // With no valid code every digit shows empty text, while `filled` is set as passed, so
            // a field with a bad code still counts as filled.
            digit.show(code ? QString(code->at(n)) : QString(), row.font);
            digit.filled = filled;
        }
    }

    void recipientPostalCode()
    {
        FilledDigits &row = w.sxrPost;
        if (!row.exists)
            return;
        // Here the digits keep their earlier text; the sender row below blanks them.
        if (!isField(row.fieldName)) {
            missingInRecord(row.fieldName);
            for (FilledText &digit : row.digits)
                digit.filled = false;
            return;
        }
        // The template's postBuLing flag decides padding for the recipient code; the sender code
        // is never padded.
        showDigits(row, WaybillDigits::postalCode(capped(record.text(row.fieldName)), r.postBuLing()), true);
    }

    void senderPostalCode()
    {
        FilledDigits &row = w.fxrPost;
        if (!row.exists)
            return;
        if (!sender->hasField(row.fieldName)) {
            missingInSender(row.fieldName);
            showDigits(row, std::nullopt, false);
            return;
        }
        showDigits(row, WaybillDigits::postalCode(capped(sender->text(row.fieldName)), false), true);
    }

    void loadPhoto(const QString &path)
    {
        // A path that is not an existing file loads the empty-photo image instead.
        const QString file = QFileInfo(path).isFile() ? path : WaybillFiller::emptyPhotoPath();
        QString error;
        if (auto picture = IconAndMessages::loadPicture(file, &error)) {
            w.icon.picture = *picture;
            w.icon.path = file;
            w.icon.error.clear();
        } else {
            // Never the photo of the record before.
            w.icon.picture = QImage();
            w.icon.path.clear();
            w.icon.error = error;
        }
    }

    // The joined field 连续N; nullopt when its list file does not exist.
    std::optional<QString> joined(int n)
    {
        const QString path = WaybillFiller::joinListPath(n);
        // nullopt only when the list file is missing; a list that cannot be read adds a problem
        // and gives an empty text.
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        QString error;
        const std::optional<QStringList> parts = ListFile::read(path, &error);
        if (!parts) {
            report.problems.append(error);
            return QString();
        }
        QString text;
        for (const QString &part : *parts) {
            // A line reading 空格 adds one space, a field name adds that field's record text, and an
            // unknown name is reported and skipped. The cap applies to the joined result.
            if (part == spaceLine)
                text += u' ';
            else if (isField(part))
                text += record.text(part);
            else
                missingInRecord(part);
        }
        return capped(text);
    }

    void recipientItems()
    {
        for (qsizetype i = 0; i < w.recipients.size(); ++i) {
            FilledItem &item = w.recipients[i];
            const QString &name = item.fieldName;
            if (!isField(name)) {
                missingInRecord(name);
                item.line1.filled = false;
                continue;
            }
            QString text = capped(record.text(name));
            // The photo path field loads the icon and prints nothing itself.
            if (name == WaybillFiller::photoPathName) {
                loadPhoto(text);
                text.clear();
            }
            // Date names print the fill time in place of the record text.
            if (auto date = dateNames.find(name); date != dateNames.cend())
                text = date->second;
            // The memo goes to the first message box, and not to the item line, only when the
            // record marks it as a memo and a box exists.
            if (name == WaybillFiller::memoName && record.isMemo(name) && !w.messages.isEmpty()) {
                w.messages[0].text = text;
                text.clear();
            }
            // An empty recipient name prints the field's own name.
            if (name == WaybillFiller::recipientName && text.isEmpty())
                text = WaybillFiller::recipientName;
            if (name == WaybillFiller::labelNumberName)
                text = QStringLiteral("01");
            // When a list file exists its joined text replaces the record text; when it is
            // missing, 连续1 prints nothing while 连续2 and 连续3 keep the record text.
            for (int n = 1; n <= 3; ++n) {
                if (name != QStringLiteral("连续%1").arg(n))
                    continue;
                if (const std::optional<QString> parts = joined(n))
                    text = *parts;
                else if (n == 1)
                    text.clear();
            }
            item.line1.show(text, item.font);
            item.line1.filled = true;
            // The stored x of a right-aligned item 2 is its right edge.
            if (i == 1 && r.sxrDuiQi(2) == TemplateRecord::rightAligned)
                item.line1.pos.setX(r.sxrPos(2).x - item.line1.size.width());
        }
    }

    void amountBoxes()
    {
        FilledAmount &amount = w.amount;
        // Boxes are only laid out and filled when the open document's name contains the
        // money-order mark; otherwise all nine stay hidden at the first position.
        const bool moneyOrder = doc.isOpen() && doc.name().contains(WaybillFiller::moneyOrderMark);
        const QPoint first = r.jinEPos().toQPoint();
        // The pitch is stored in 0.1 mm and converted to pixels at the waybill's scale.
        const int pitch = DesignerScale::toPixels(r.jinEJianJu(), w.scale);
        for (size_t m = 0; m < amount.boxes.size(); ++m) {
            FilledText &box = amount.boxes[m];
            box.show(QString(), amount.font);
            box.visible = false;
            box.filled = false;
            // boxes[8] is the leftmost.
            box.pos = {moneyOrder ? first.x() + int(8 - m) * pitch : first.x(), first.y()};
        }
        if (!moneyOrder)
            return;
        if (!isField(WaybillFiller::amountFieldName)) {
            missingInRecord(WaybillFiller::amountFieldName);
            return;
        }
        const QString value = capped(record.text(WaybillFiller::amountFieldName));
        const std::optional<std::array<QString, 9>> texts = WaybillDigits::amountBoxes(value);
        // A number that cannot fit, negative or too large, is reported and flags amountDoesNotFit;
        // text that is not a number leaves the boxes hidden without a problem.
        if (!texts) {
            bool number = false;
            value.trimmed().toDouble(&number);
            if (number) {
                report.problems.append(QStringLiteral("金额 %1 不能填入金额格").arg(value.trimmed()));
                report.amountDoesNotFit = true;
            }
            return;
        }
        for (size_t m = 0; m < amount.boxes.size(); ++m) {
            FilledText &box = amount.boxes[m];
            const QString &text = (*texts)[m];
            if (text.isEmpty())
                continue;
            box.show(text, amount.font);
            box.visible = true;
            box.filled = true;
            if (text == WaybillDigits::yuanSign)
                box.pos.rx() -= 3;
        }
    }

    void senderItems()
    {
        for (FilledItem &item : w.senders) {
            const QString &name = item.fieldName;
            // A field the sender lacks blanks the line as well as marking it unfilled.
            if (!sender->hasField(name)) {
                missingInSender(name);
                item.line1.show(QString(), item.font);
                item.line1.filled = false;
                continue;
            }
            QString text = capped(sender->text(name));
            if (auto date = dateNames.find(name); date != dateNames.cend())
                text = date->second;
            item.line1.show(text, item.font);
            item.line1.filled = true;
        }
    }

    // The measuring box: from the label's left to the wrap margin, which is counted from the
    // paper's right edge.
    int wrapWidth(const FilledItem &item, int margin) const
    {
        // Example: paper 800 wide, a margin that converts to 50 pixels and a label at x 100 give a
        // box 650 wide.
        return w.paper.width() - DesignerScale::toPixels(margin, w.scale) - item.line1.pos.x();
    }

    void showSecondLine(FilledItem &item, const QStringList &lines, int gap, bool rightAligned)
    {
        item.line1.show(lines.value(0), item.font);
        if (lines.size() < 2)
            return;
        FilledText &line2 = item.line2;
        line2.show(lines.at(1), item.font);
        line2.visible = true;
        line2.filled = true;
        // A right-aligned second line ends where the first line ends.
        const int left = rightAligned ? item.line1.pos.x() + item.line1.size.width() - line2.size.width()
                                      : item.line1.pos.x();
        // The second line starts below the first line, plus the gap.
        line2.pos = {left, item.line1.pos.y() + item.line1.size.height() + gap};
    }

    // A label is as wide as its text rounded up, so a text no wider than the box stays whole
    // without laying it out.
    static bool fitsOneLine(const FilledText &label, int width)
    {
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        // Any CR or LF forces a layout even when the text is narrow enough.
        return label.size.width() <= width && !label.text.contains(lineBreak);
    }

    // The two lines an item prints; text on a later line is cut.
    QStringList printedLines(const FilledItem &item, int width)
    {
        // Lines past the second are only checked: the field joins cutTexts, once, when one of them
        // has non-blank text.
        QStringList lines = TextWrap::lines(item.line1.text, item.font.screenFont(), width);
        const QStringList rest = lines.mid(2);
        if (std::any_of(rest.cbegin(), rest.cend(), [](const QString &line) { return !line.trimmed().isEmpty(); }))
            addOnce(report.cutTexts, item.fieldName);
        return lines.mid(0, 2);
    }

    void breakLines()
    {
        for (qsizetype i = 0; i < w.recipients.size(); ++i) {
            FilledItem &item = w.recipients[i];
            // The second line is hidden before each item is measured, so it only shows when this
            // pass breaks the item.
            item.line2.visible = false;
            if (!item.line1.filled)
                continue;
            const int k = int(i) + 1;
            const TemplateRecord::ZheHang wrap = r.sxrZheHang(k);
            const int width = wrapWidth(item, wrap.margin);
            if (fitsOneLine(item.line1, width))
                continue;
            const QStringList lines = printedLines(item, width);
            showSecondLine(item, lines, wrap.gap, r.sxrDuiQi(k) == TemplateRecord::rightAligned);
        }
        for (qsizetype i = 0; i < w.senders.size(); ++i) {
            FilledItem &item = w.senders[i];
            item.line2.visible = false;
            if (!item.line1.filled)
                continue;
            const TemplateRecord::ZheHang wrap = r.fxrZheHang(int(i) + 1);
            // `free` is the room in pixels right of the label. Dividing it by the scale is
            // compared with margin / 10; with a margin of 150, free 30 and scale 2, both sides are
            // 15, so nothing breaks.
            const int free = w.paper.width() - item.line1.size.width() - item.line1.pos.x();
            // Only a text that reaches into the margin is broken.
            if (!(wrap.margin / 10.0 > free / w.scale))
                continue;
            // Sender second lines are always left-aligned.
            showSecondLine(item, printedLines(item, wrapWidth(item, wrap.margin)), wrap.gap, false);
        }
    }

    FilledWaybill &w;
    const TemplateDocument &doc;
    const TemplateRecord &r;
    const FieldSource &record;
    const FieldSource *sender;
    WaybillFiller::Report &report;
    const QStringList fields;
    const std::map<QString, QString> dateNames;
};

} // namespace

WaybillFiller::Report WaybillFiller::fill(FilledWaybill &waybill, const TemplateDocument &document,
                                          const FieldSource &record, const FieldSource *sender, const QDateTime &now)
{
    Report report;
    // A closed record gives a report with `filled` false, and the waybill is left untouched.
    if (!record.isOpen())
        return report;
    report.filled = true;
    Fill(waybill, document, record, sender, now, report).run();
    return report;
}

QString WaybillFiller::joinListPath(int n)
{
    return ProgramDir::path(QStringLiteral("set"), QStringLiteral("连续%1.dat").arg(n));
}

QString WaybillFiller::emptyPhotoPath()
{
    return ProgramDir::path(QStringLiteral("tbkong.jpg"));
}

} // namespace jianjie::templates
