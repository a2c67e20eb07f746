#include "FieldConverter.h"

#include <QDateTime>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

FieldConverter::Result refused(const TargetField &field, const QString &reason)
{
    return {{}, u"字段“%1”%2"_s.arg(field.name, reason)};
}

FieldConverter::Result integer(const QString &text, const TargetField &field)
{
    // Example: "12.5" fails toLongLong but is a number, so it is refused as not an integer.
    // "99999999999999999999" matches the digit pattern, so it is refused as out of range.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        return {QVariant(value), {}};
    static const QRegularExpression digits(u"^[+-]?[0-9]+$"_s);
    if (digits.match(text).hasMatch())
        return refused(field, u"超出整数范围"_s);
    if (FieldConverter::isNumber(text))
        return refused(field, u"不是整数"_s);
    return refused(field, u"不是数字"_s);
}

// Plain decimals ("12.50", "-3") are nearly every number of a file; they are read to the
// same double without toDouble()'s general path, which costs more than the rest of a row.
std::optional<double> plainDecimal(QStringView text)
{
    // Text longer than the 40-character buffer goes to the general parse.
    std::array<char, 40> buffer;
    if (text.isEmpty() || text.size() > qsizetype(buffer.size()))
        return std::nullopt;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Digits, a '-' only in the first place, and one '.'. std::exchange returns the old flag
        // and sets it, so a second point fails. "+5" or "1e3" fall through to the general parse.
        const bool allowed = (c >= u'0' && c <= u'9') || (c == u'-' && i == 0) || (c == u'.' && !std::exchange(point, true));
        if (!allowed)
            return std::nullopt;
        buffer[size_t(i)] = char(c);
    }
    double value = 0;
    const char *end = buffer.data() + text.size();
    // Text such as a lone "-" or "." does not parse in full, so it returns nullopt and the general
    // parse decides.
    const auto [stop, error] = std::from_chars(buffer.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

double toDouble(const QString &text, bool *ok)
{
    if (const std::optional<double> value = plainDecimal(text)) {
        *ok = true;
        return *value;
    }
    return text.toDouble(ok);
}

FieldConverter::Result real(const QString &text, const TargetField &field)
{
    bool ok = false;
    const double value = toDouble(text, &ok);
    // toDouble() also takes "inf" and "nan", which no column stores.
    if (!ok || !std::isfinite(value))
        return refused(field, u"不是数字"_s);
    return {QVariant(value), {}};
}

FieldConverter::Result boolean(const QString &text, const TargetField &field)
{
    // Matches ignore letter case, so "TRUE" is true; anything outside both lists, such as "yes",
    // is refused.
    static const QStringList yes{u"1"_s, u"true"_s, u"是"_s, u"√"_s};
    static const QStringList no{u"0"_s, u"false"_s, u"否"_s};
    if (yes.contains(text, Qt::CaseInsensitive))
        return {QVariant(true), {}};
    if (no.contains(text, Qt::CaseInsensitive))
        return {QVariant(false), {}};
    return refused(field, u"不是是否值"_s);
}

} // namespace

QVariant FieldConverter::parseDate(const QString &text)
{
    // The separator is captured and must repeat through \2, so mixing '-' and '/' fails. The time
    // is optional and its seconds are optional too.
    static const QRegularExpression pattern(
        u"^([0-9]{4})([-/])([0-9]{1,2})\\2([0-9]{1,2})(?:[ T]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // The QDate check refuses month 13, or day 31 in a 30-day month, even though the pattern lets
    // them through.
    const QDate date(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
    if (!date.isValid())
        return {};
    if (match.captured(5).isEmpty())
        return QVariant(date);
    // Missing seconds give an empty capture, which toInt() reads as 0. An hour of 24 makes the
    // time invalid.
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
    if (!time.isValid())
        return {};
    return QVariant(QDateTime(date, time));
}

bool FieldConverter::isNumber(const QString &text)
{
    bool ok = false;
    const double value = toDouble(text, &ok);
    return ok && std::isfinite(value);
}

FieldConverter::Result FieldConverter::convert(const QString &text, const TargetField &field)
{
    if (text.isEmpty())
        return {QVariant(), {}};
    switch (field.kind) {
    case FieldKind::Text:
        // Counted in characters, as the record rules count them.
        if (field.maxLength > 0 && text.size() > field.maxLength && text.toUcs4().size() > field.maxLength)
            return refused(field, u"超过长度%1"_s.arg(field.maxLength));
        return {QVariant(text), {}};
    case FieldKind::Integer:
        return integer(text.trimmed(), field);
    case FieldKind::Real:
        return real(text.trimmed(), field);
    case FieldKind::DateTime: {
        QVariant date = parseDate(text.trimmed());
        if (!date.isValid())
            return refused(field, u"不是日期"_s);
        return {std::move(date), {}};
    }
    case FieldKind::Bool:
        return boolean(text.trimmed(), field);
    }
    // Reached only for a kind value outside the listed cases; the text is stored unchanged.
    return {QVariant(text), {}};
}

} // namespace jianjie::exchange
