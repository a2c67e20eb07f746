/*
 * Turns values and clauses into SQL text with string work only; nothing here reaches the service.
 */
#include "SqlText.h"

namespace jianjie::data::SqlText {

QString quoted(const QString &value)
{
    QString text;
    text.reserve(value.size() + 2);
    text += u'\'';
    for (const QChar c : value) {
        // Each apostrophe is written twice, so O'Brien becomes 'O''Brien'.
        if (c == u'\'')
            text += u'\'';
        text += c;
    }
    text += u'\'';
    return text;
}

QString likeLiteral(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // The bracket itself is bracketed too, so "a_[b" becomes "a[_][[]b".
        if (c == u'%' || c == u'_' || c == u'[')
            escaped += u'[' + QString(c) + u']';
        else
            escaped += c;
    }
    return escaped;
}

QString lines(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

} // namespace jianjie::data::SqlText
