/*
 * Builds the condition text of the quick search. operatorCaptions lists the operators in
 * SearchOperator order. fieldReference brackets any name that is not plain. operatorPart turns an
 * operator and a value into the SQL comparison with the value quoted. conditionLine joins these
 * after "where".
 */
#include "SearchCondition.h"

#include "SqlText.h"

namespace jianjie::search {

const QStringList &operatorCaptions()
{
    static const QStringList captions{
        QStringLiteral("包含"), QStringLiteral("不包含"), QStringLiteral("前缀"),   QStringLiteral("后缀"),
        QStringLiteral("等于"), QStringLiteral("不等于"), QStringLiteral("大于"),   QStringLiteral("大于等于"),
        QStringLiteral("小于"), QStringLiteral("小于等于"),
    };
    return captions;
}

QString fieldReference(const QString &field)
{
    // A name is plain when it is non-empty and each character is an underscore, an ASCII letter or
    // digit, or a non-ASCII letter, and it does not start with a digit. So "省市" stays bare, "a b"
    // becomes "[a b]" and "x]y" becomes "[x]]y]".
    const bool plain = !field.isEmpty() && std::all_of(field.cbegin(), field.cend(), [](QChar c) {
        return c == u'_' || (c.unicode() < 128 ? c.isLetterOrNumber() : c.isLetter());
    }) && !field.at(0).isDigit();
    if (plain)
        return field;
    QString escaped = field;
    escaped.replace(u']', QStringLiteral("]]"));
    return u'[' + escaped + u']';
}

QString operatorPart(SearchOperator op, const QString &value)
{
    using data::SqlText::quoted;
    switch (op) {
    // The wildcards are added before quoting, so they end up inside the literal: "北京" becomes "
    // like '%北京%'".
    case SearchOperator::Contains: return QStringLiteral(" like ") + quoted(u'%' + value + u'%');
    case SearchOperator::NotContains: return QStringLiteral(" not like  ") + quoted(u'%' + value + u'%');
    case SearchOperator::Prefix: return QStringLiteral(" like ") + quoted(value + u'%');
    case SearchOperator::Suffix: return QStringLiteral(" like ") + quoted(u'%' + value);
    case SearchOperator::Equal: return QStringLiteral(" = ") + quoted(value);
    case SearchOperator::NotEqual: return QStringLiteral(" <>  ") + quoted(value);
    case SearchOperator::Greater: return QStringLiteral(" > ") + quoted(value);
    case SearchOperator::GreaterOrEqual: return QStringLiteral(" >= ") + quoted(value);
    case SearchOperator::Less: return QStringLiteral(" < ") + quoted(value);
    case SearchOperator::LessOrEqual: return QStringLiteral(" <= ") + quoted(value);
    }
    // Reached only for a value outside the enum, which yields no comparison text.
    return QString();
}

QString conditionLine(SearchOperator op, const QString &field, const QString &value)
{
    return QStringLiteral("where ") + fieldReference(field) + operatorPart(op, value);
}

} // namespace jianjie::search
