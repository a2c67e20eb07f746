#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::dialect {

// The names a table or field of the shop's own may have, and the widths a text field may
// take. Clients put such names into statements unbracketed, so any other name could end
// the statement early or carry a second one.
namespace PlainNames {

inline constexpr int maxLength = 20;
inline constexpr int minTextWidth = 1;
inline constexpr int maxTextWidth = 4000;

// 汉字, ASCII letters, digits and `_`, not starting with a digit, at most maxLength
// characters, and no word that T-SQL reserves.
bool isPlain(const QString &name);
bool isTextWidth(int width);

// Throws Untranslatable unless `name` is plain.
void requirePlain(const QString &name, const QString &what);
// Throws Untranslatable when a character type's width is out of range.
void requireTextWidth(const QString &typeName, const QStringList &sizes);

} // namespace PlainNames

} // namespace jianjie::dialect
