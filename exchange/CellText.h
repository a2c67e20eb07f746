#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::exchange {

// What a clerk would not see in a cell of a marketplace export, taken away; everything else
// is kept exactly as written (leading zeros, long digit strings, inner blanks).
class CellText {
public:
    // Drops a leading tab and trailing blanks, and unwraps ="0123" to 0123: the guards that
    // keep spreadsheets from turning order numbers into numbers.
    static QString cleaned(const QString &raw);
    // A column name: cleaned, without a byte order mark or blanks around it.
    static QString header(const QString &raw);
    static bool isBlankRow(const QStringList &cells);
    // The index after the last filled cell.
    static int filledWidth(const QStringList &cells);
};

} // namespace jianjie::exchange
