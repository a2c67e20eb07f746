/*
 * Checks the names and text widths that clients write into statements without brackets. The checks
 * throw Untranslatable through refuse, carrying the rule in the message. isPlain tests the
 * characters and then asks the tokenizer's own reserved-word list.
 */
#include "PlainNames.h"

#include "SqlTokenizer.h"
#include "Untranslatable.h"

namespace jianjie::dialect::PlainNames {

namespace {

bool isHan(QChar c) { return c.script() == QChar::Script_Han; }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isReservedWord(const QString &name)
{
    // A Word token is built only to reuse SqlToken's reserved-word check, so both places share one
    // list.
    SqlToken token;
    token.type = SqlToken::Type::Word;
    token.text = name;
    return token.isReserved();
}

} // namespace

bool isPlain(const QString &name)
{
    // The length counts UTF-16 units, and a leading digit is refused before the characters are
    // looked at.
    if (name.isEmpty() || name.size() > maxLength || isAsciiDigit(name.front()))
        return false;
    for (const QChar c : name) {
        if (!isHan(c) && !isAsciiLetter(c) && !isAsciiDigit(c) && c != u'_')
            return false;
    }
    return !isReservedWord(name);
}

bool isTextWidth(int width) { return width >= minTextWidth && width <= maxTextWidth; }

void requirePlain(const QString &name, const QString &what)
{
    if (!isPlain(name))
        refuse(QStringLiteral("%1 %2 is not a plain name (汉字, letters, digits and _, not starting with a digit, "
                              "at most %3 characters, no reserved word)")
                   .arg(what, name)
                   .arg(maxLength));
}

void requireTextWidth(const QString &typeName, const QStringList &sizes)
{
    const QString type = typeName.toLower();
    // Only the four character types carry a checked width; other types return unchecked.
    if (type != u"varchar" && type != u"nvarchar" && type != u"char" && type != u"nchar")
        return;
    // Without a size T-SQL takes one character.
    if (sizes.isEmpty())
        return;
    bool number = false;
    const int width = sizes.constFirst().toInt(&number);
    // A size that is not a number, such as "max", is refused too. For example, varchar(4000)
    // passes and varchar(4001) fails.
    if (!number || !isTextWidth(width))
        refuse(QStringLiteral("%1(%2): a text field holds %3 to %4 characters")
                   .arg(typeName, sizes.constFirst())
                   .arg(minTextWidth)
                   .arg(maxTextWidth));
}

} // namespace jianjie::dialect::PlainNames
