/*
 * Converts a value into the form its field type stores. fittedValue first passes through values
 * that are already in that form, then turns empty text into null for non-text fields and hands
 * everything else to one converter per type. Each converter either returns the converted QVariant
 * or throws through invalid(), whose message names the field, the value and the reason. Dates and
 * times come out as text in a fixed layout, not as QDate values.
 */
#include "FieldFitting.h"

#include "DatasetException.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace jianjie::data {

namespace {

// The message reads, for example, "price: abc (not a number)".
[[noreturn]] void invalid(const FieldDef &field, const QVariant &value, const char *why)
{
    throw DatasetException(DatasetErrorKind::InvalidValue,
                           QStringLiteral("%1: %2 (%3)").arg(field.name, value.toString(), QLatin1String(why)));
}

// Only the built-in numeric types count here; text that holds a number is parsed by the callers
// instead.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QVariant integerValue(const FieldDef &field, const QVariant &value)
{
    // true and false become 1 and 0.
    if (value.typeId() == QMetaType::Bool)
        return QVariant(qlonglong(value.toBool()));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // The round trip through an integer exposes a fraction: 2.5 becomes 2, which differs, so
        // it is refused, while 3.0 passes as 3.
        if (d != double(qlonglong(d)))
            invalid(field, value, "not a whole number");
        return QVariant(qlonglong(d));
    }
    bool ok = false;
    // Text is trimmed first, so " 42 " gives 42; "4.2" is refused because toLongLong accepts no
    // fraction.
    const qlonglong n = isNumber(value) ? value.toLongLong(&ok) : value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        invalid(field, value, "not a whole number");
    return QVariant(n);
}

QVariant realValue(const FieldDef &field, const QVariant &value)
{
    bool ok = false;
    // The C locale keeps the decimal separator a dot whatever the system locale, so "3.5" parses
    // and "3,5" is refused.
    const double d = isNumber(value) ? value.toDouble(&ok) : QLocale::c().toDouble(value.toString().trimmed(), &ok);
    if (!ok)
        invalid(field, value, "not a number");
    return QVariant(d);
}

QVariant booleanValue(const FieldDef &field, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value;
    const QString text = value.toString().trimmed();
    // Only these four spellings are accepted, and the words in any case; "yes" is refused.
    if (text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0)
        return QVariant(true);
    if (text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0)
        return QVariant(false);
    invalid(field, value, "not true or false");
}

// Dates travel as "yyyy-MM-dd[ hh:mm:ss[.zzz]]"; what users type ("2026-1-5") is
// brought to that form so the server compares like with like.
QVariant dateTimeValue(const FieldDef &field, const QVariant &value)
{
    // QDate and QDateTime values skip the parsing and are written straight in the travelling form.
    if (value.typeId() == QMetaType::QDate)
        return QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    if (value.typeId() == QMetaType::QDateTime)
        return QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    const auto m = pattern.match(value.toString().trimmed());
    if (!m.hasMatch())
        invalid(field, value, "not a date");
    // Month and day may have one or two digits. QDate rejects impossible days, so "2026-2-30"
    // fails here even though it matches the pattern.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        invalid(field, value, "not a date");
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!m.captured(4).isEmpty()) {
        // Fraction digits are padded on the right, so ".5" means 500 ms, not 5.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                         m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, u'0').toInt());
        if (!time.isValid())
            invalid(field, value, "not a time of day");
        // Milliseconds are kept only when the input had them, so "2026-1-5 9:30" becomes
        // "2026-01-05 09:30:00".
        text += u' ' + time.toString(m.captured(7).isEmpty() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm:ss.zzz"));
    }
    return QVariant(text);
}

QVariant textValue(const FieldDef &field, const QVariant &value)
{
    if (!value.canConvert<QString>())
        invalid(field, value, "not text");
    // The size check below counts QChar units first and converts to code points only when that
    // count is over, so text with characters outside the BMP, two QChar each, is measured by
    // characters.
    QString text = value.toString();
    // Longer text would be cut or refused by the database; refuse it here, visibly.
    if (field.size > 0 && text.size() > field.size && text.toUcs4().size() > field.size)
        invalid(field, value, "longer than the field");
    return QVariant(std::move(text));
}

} // namespace

QVariant fittedValue(const FieldDef &field, const QVariant &value)
{
    // Null and invalid input both give an invalid QVariant, which stands for null.
    if (value.isNull() || !value.isValid())
        return {};
    // What is already in the field's form, as most values of an import are, stays as it is.
    switch (value.typeId()) {
    case QMetaType::QString: {
        // The string is read in place, without converting, for the common case of text.
        const auto *text = static_cast<const QString *>(value.constData());
        // Text within the size, or text of any length when the size is zero or less, is returned
        // unchanged.
        if (field.type == FieldType::Text && (field.size <= 0 || text->size() <= field.size))
            return value;
        break;
    }
    case QMetaType::LongLong:
        if (field.type == FieldType::Integer)
            return value;
        break;
    case QMetaType::Double:
        if (field.type == FieldType::Real)
            return value;
        break;
    default:
        break;
    }
    // Empty text in a non-text field means no value; in a text field it stays an empty string.
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    switch (field.type) {
    case FieldType::Integer:
        return emptyText ? QVariant() : integerValue(field, value);
    case FieldType::Real:
        return emptyText ? QVariant() : realValue(field, value);
    case FieldType::Boolean:
        return emptyText ? QVariant() : booleanValue(field, value);
    case FieldType::DateTime:
        return emptyText ? QVariant() : dateTimeValue(field, value);
    case FieldType::Text:
        return textValue(field, value);
    case FieldType::Blob:
        // A blob accepts anything that QVariant can turn into bytes.
        if (!value.canConvert<QByteArray>())
            invalid(field, value, "not bytes");
        return QVariant(value.toByteArray());
    case FieldType::Unknown:
        break;
    }
    // An Unknown field type takes the value unchanged.
    return value;
}

} // namespace jianjie::data
