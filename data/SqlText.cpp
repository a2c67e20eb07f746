#include "SqlText.h"

namespace jianjie::data::SqlText {

QString quoted(const QString &value)
{
    QString text;
    text.reserve(value.size() + 2);
    text += u'\'';
    for (const QChar c : value) {
        if (c == u'\'')
            text += u'\'';
        text += c;
    }
    text += u'\'';
    return text;
}

QString lines(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

} // namespace jianjie::data::SqlText
