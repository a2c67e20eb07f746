#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace jianjie::templates {

// Breaks a text into lines as a word-wrapping edit box of a given width shows it on the
// designer's screen: after the last space that fits, between characters in a run without
// spaces (Chinese text), and at every line break of the text. Trailing blanks of a line are
// dropped.
class TextWrap
{
public:
    // At most `maxLines` lines (all for a value below 1). A width below one pixel still takes one
    // character per line.
    static QStringList lines(const QString &text, const QFont &font, int width, int maxLines = 0);
};

} // namespace jianjie::templates
