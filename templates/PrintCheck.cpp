/*
 * Checks records before printing by filling the waybill for each one as a print run would and
 * collecting what would go wrong. run() moves the RecordSource to each row; checkRecord fills a
 * waybill copy carried from row to row with WaybillFiller::fill, then inspects postal codes,
 * phones, addresses, cut texts, the amount and unreadable values. Missing-field problems are kept
 * once each with row −1 and come before the per-row problems; rowsWithProblems lists the affected
 * rows. setNow fixes the time used for filling; without it each record uses the current time.
 */
#include "PrintCheck.h"

#include "FieldSource.h"
#include "FilledWaybill.h"
#include "TemplateDocument.h"
#include "WaybillDigits.h"
#include "WaybillFiller.h"

#include <QRegularExpression>

namespace jianjie::templates {

QString PrintProblem::text() const
{
    // Unreadable carries the filler's own message in value, shown as it is.
    switch (kind) {
    case Kind::TextCut:
        return QStringLiteral("“%1”两行打印不下，多出的部分不会打印").arg(field);
    case Kind::PostalCode:
        return value.isEmpty() ? QStringLiteral("收件人邮编是空的")
                               : QStringLiteral("收件人邮编“%1”不是六位数字").arg(value);
    case Kind::EmptyItem:
        return QStringLiteral("“%1”是空的").arg(field);
    case Kind::AmountDoesNotFit:
        return QStringLiteral("金额 %1 不能填入金额格").arg(value);
    case Kind::MissingField:
        return QStringLiteral("表中没有字段“%1”，不会打印").arg(field);
    case Kind::MissingSenderField:
        return QStringLiteral("发件人没有字段“%1”，不会打印").arg(field);
    case Kind::Unreadable:
        return value;
    }
    return {};
}

PrintCheck::PrintCheck(const TemplateDocument &document, const FilledWaybill &waybill, RecordSource &records,
                       const FieldSource *sender)
    : m_document(document)
    , m_waybill(waybill)
    , m_records(records)
    , m_sender(sender)
{
}

void PrintCheck::setNow(const QDateTime &now)
{
    m_now = now;
}

bool PrintCheck::isPhone(const QString &fieldName)
{
    // Kinds are judged by substrings of the field name: "收件人手机" counts as a phone.
    static const QRegularExpression names(QStringLiteral("电话|手机"));
    return fieldName.contains(names);
}

bool PrintCheck::isAddress(const QString &fieldName)
{
    return fieldName.contains(QStringLiteral("地址"));
}

bool PrintCheck::isPostalCode(const QString &fieldName)
{
    static const QRegularExpression names(QStringLiteral("邮编|邮政编码"));
    return fieldName.contains(names);
}

QList<PrintProblem> PrintCheck::run(const QList<int> &rows, const std::function<bool()> &cancelRequested,
                                    bool *cancelled, const std::function<void(int)> &checked)
{
    if (cancelled)
        *cancelled = false;
    QList<PrintProblem> problems;
    QList<PrintProblem> everyRecord;
    // Filled as a run fills its forms, each record over the last.
    FilledWaybill waybill = m_waybill;
    int done = 0;
    for (const int row : rows) {
        // Cancellation is checked before each row; the problems found so far are still returned.
        if (cancelRequested && cancelRequested()) {
            if (cancelled)
                *cancelled = true;
            break;
        }
        // A row the source cannot move to is skipped without a problem but still counts towards
        // progress.
        if (m_records.moveTo(row))
            checkRecord(waybill, row, problems, everyRecord);
        if (checked)
            checked(++done);
    }
    // Problems common to every record come first, then the per-row ones in the order the rows were
    // checked.
    return everyRecord + problems;
}

void PrintCheck::checkRecord(FilledWaybill &waybill, int row, QList<PrintProblem> &problems,
                             QList<PrintProblem> &everyRecord)
{
    const WaybillFiller::Report fill = WaybillFiller::fill(waybill, m_document, m_records, m_sender,
                                                           m_now.isValid() ? m_now : QDateTime::currentDateTime());
    const auto once = [&everyRecord](PrintProblem::Kind kind, const QString &field) {
        // Row −1 and an empty value make the same missing field from each record compare equal, so
        // it is added once; rowsWithProblems ignores it.
        const PrintProblem problem{kind, -1, field, {}};
        if (!everyRecord.contains(problem))
            everyRecord.append(problem);
    };
    for (const QString &field : fill.missingRecordFields)
        once(PrintProblem::Kind::MissingField, field);
    for (const QString &field : fill.missingSenderFields)
        once(PrintProblem::Kind::MissingSenderField, field);

    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    const auto postalCode = [&](const QString &field) {
        const QString value = m_records.text(field).trimmed();
        // The trimmed text is turned into a code by WaybillDigits::postalCode under the template's
        // postBuLing setting and must then be exactly six digits; the problem keeps the trimmed
        // text, and an empty one gets the "空的" message.
        const std::optional<QString> code = WaybillDigits::postalCode(value, m_document.record().postBuLing());
        if (!code || !sixDigits.match(*code).hasMatch())
            problems.append({PrintProblem::Kind::PostalCode, row, field, value});
    };
    const FilledDigits &post = waybill.sxrPost;
    // With postal digit boxes the check runs only when the record has their field; otherwise each
    // filled recipient item whose name looks like a postal code is checked.
    if (post.exists) {
        if (m_records.hasField(post.fieldName))
            postalCode(post.fieldName);
    } else {
        // Labels print the code as an item of their own.
        for (const FilledItem &item : std::as_const(waybill.recipients)) {
            if (item.line1.filled && isPostalCode(item.fieldName))
                postalCode(item.fieldName);
        }
    }
    // A form with a mobile but no landline still reaches the recipient: phones count together.
    QStringList emptyPhones;
    bool phoneShown = false;
    for (const FilledItem &item : std::as_const(waybill.recipients)) {
        // Items not filled on the form are ignored, whatever their text.
        if (!item.line1.filled)
            continue;
        const bool empty = item.line1.text.trimmed().isEmpty();
        if (isPhone(item.fieldName)) {
            // An empty landline beside a filled mobile is no problem; when every shown phone is
            // empty, each is reported.
            phoneShown = phoneShown || !empty;
            if (empty)
                emptyPhones.append(item.fieldName);
        } else if (isAddress(item.fieldName) && empty) {
            problems.append({PrintProblem::Kind::EmptyItem, row, item.fieldName, {}});
        }
    }
    if (!phoneShown) {
        for (const QString &field : std::as_const(emptyPhones))
            problems.append({PrintProblem::Kind::EmptyItem, row, field, {}});
    }
    for (const QString &field : fill.cutTexts)
        problems.append({PrintProblem::Kind::TextCut, row, field, m_records.text(field)});
    QString amountText;
    if (fill.amountDoesNotFit) {
        // The problem carries the trimmed amount text from the record.
        const PrintProblem amount{PrintProblem::Kind::AmountDoesNotFit, row, WaybillFiller::amountFieldName,
                                  m_records.text(WaybillFiller::amountFieldName).trimmed()};
        problems.append(amount);
        // A filler problem whose text equals this message is skipped below, so the amount is not
        // reported again as Unreadable.
        amountText = amount.text();
    }
    for (const QString &problem : fill.problems) {
        if (problem != amountText)
            problems.append({PrintProblem::Kind::Unreadable, row, {}, problem});
    }
}

QList<int> PrintCheck::rowsWithProblems(const QList<PrintProblem> &problems)
{
    QList<int> rows;
    for (const PrintProblem &problem : problems) {
        // Rows in first-seen order, each once; problems with row −1 add no row.
        if (problem.row >= 0 && !rows.contains(problem.row))
            rows.append(problem.row);
    }
    return rows;
}

} // namespace jianjie::templates
