#include "FieldConverter.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

FieldConverter::Result refused(const TargetField &field, const QString &reason)
{
    return {{}, u"字段“%1”%2"_s.arg(field.name, reason)};
}

FieldConverter::Result integer(const QString &text, const TargetField &field)
{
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

FieldConverter::Result real(const QString &text, const TargetField &field)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // toDouble() also takes "inf" and "nan", which no column stores.
    if (!ok || !std::isfinite(value))
        return refused(field, u"不是数字"_s);
    return {QVariant(value), {}};
}

FieldConverter::Result boolean(const QString &text, const TargetField &field)
{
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
    static const QRegularExpression pattern(
        u"^([0-9]{4})([-/])([0-9]{1,2})\\2([0-9]{1,2})(?:[ T]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
    if (!date.isValid())
        return {};
    if (match.captured(5).isEmpty())
        return QVariant(date);
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
    if (!time.isValid())
        return {};
    return QVariant(QDateTime(date, time));
}

bool FieldConverter::isNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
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
    return {QVariant(text), {}};
}

} // namespace jianjie::exchange
