/*
 * Breaks text into lines with QTextLayout, using the screen font metrics, the way the designer's
 * wrapping edit box shows it.
 */
#include "TextWrap.h"

#include "LabelFont.h"

#include <QRegularExpression>
#include <QTextLayout>

namespace jianjie::templates {

QStringList TextWrap::lines(const QString &text, const QFont &font, int width, int maxLines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString laidOut = text;
    // CRLF is matched before CR and LF, so each line break becomes one forced break and not two.
    laidOut.replace(lineBreak, QString(QChar::LineSeparator));

    QTextLayout layout(laidOut, font, &LabelFont::screen());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A negative width is set to 0.
        line.setLineWidth(qMax(width, 0));
        QString part = laidOut.mid(line.textStart(), line.textLength());
        // Drops the blanks and the separator that ended the line.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        result.append(part);
        if (maxLines > 0 && result.size() == maxLines)
            break;
    }
    layout.endLayout();
    return result;
}

} // namespace jianjie::templates
