/*
 * Turns field text into what the postal-code and amount digit boxes show; amountBoxes builds on
 * amountText.
 */
#include "WaybillDigits.h"

#include <cmath>

namespace jianjie::templates {

namespace {

// Nine boxes hold up to 9,999,999.99.
constexpr double largestCents = 999999999;

} // namespace

std::optional<QString> WaybillDigits::postalCode(const QString &value, bool pad)
{
    QString code = value;
    // "1234" with padding becomes "001234"; "12" gets no padding and is rejected.
    if (pad && code.size() >= 3 && code.size() <= 5)
        code = QString(6 - code.size(), u'0') + code;
    if (code.size() != 6)
        return std::nullopt;
    return code;
}

std::optional<QString> WaybillDigits::amountText(const QString &value)
{
    bool ok = false;
    const double amount = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(amount) || amount < 0)
        return std::nullopt;
    // Rounded on the decimal digits the value shows, so 2.675 gives 2.68 like the text says.
    const double cents = std::round(QString::number(amount * 100, 'g', 15).toDouble());
    if (cents > largestCents)
        return std::nullopt;
    const qint64 whole = qint64(cents) / 100;
    const qint64 fraction = qint64(cents) % 100;
    // A whole part of 0 prints nothing, so 0.5 gives ".50".
    return (whole == 0 ? QString() : QString::number(whole)) + u'.'
        + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

std::optional<std::array<QString, 9>> WaybillDigits::amountBoxes(const QString &value)
{
    const std::optional<QString> text = amountText(value);
    if (!text)
        return std::nullopt;
    const QString digits = QString(*text).remove(u'.');
    std::array<QString, 9> boxes;
    for (qsizetype i = 0; i < digits.size(); ++i)
        boxes[size_t(i)] = digits.at(digits.size() - 1 - i);
    // With all nine boxes full of digits no sign is placed.
    if (digits.size() < qsizetype(boxes.size()))
        boxes[size_t(digits.size())] = yuanSign;
    return boxes;
}

} // namespace jianjie::templates
