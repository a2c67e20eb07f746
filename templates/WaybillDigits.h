#pragma once

#include <QString>

#include <array>
#include <optional>

namespace jianjie::templates {

// What the digit boxes of a form show: the six postal-code digits and the nine money-order
// amount boxes.
class WaybillDigits
{
public:
    static inline const QString yuanSign = QStringLiteral("￥");

    // The code when it has exactly six characters; with padding ("邮编自动补0") a code of three
    // to five characters first gets leading zeros. nullopt: the row shows nothing.
    static std::optional<QString> postalCode(const QString &value, bool pad);

    // The amount as the pattern "##.00" writes it, two decimals and no leading zero (0.5 is
    // ".50"), rounded half away from zero. nullopt for text that is not a number, a negative
    // amount, or one too large for the boxes.
    static std::optional<QString> amountText(const QString &value);

    // Box texts from hknumber1 (hundredths, index 0) to hknumber9 (millions): the digits of
    // amountText without the point, right-aligned, and "￥" in the first empty box left of
    // them. An empty text is a box that stays hidden.
    static std::optional<std::array<QString, 9>> amountBoxes(const QString &value);
};

} // namespace jianjie::templates
