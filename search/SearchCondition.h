#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::search {

// The ten operators of the quick search bar, in the order of its list.
enum class SearchOperator { Contains, NotContains, Prefix, Suffix, Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

// Captions of the operator list, index = SearchOperator.
const QStringList &operatorCaptions();

// What follows the field in a condition: " like '%北京%'", " = '10'"; the value quoted.
QString operatorPart(SearchOperator op, const QString &value);

// The condition line of one field and one value ("where 省市 like '%北京%'"). The value
// is written as quoted text whatever the field's type, apostrophes doubled, so a value
// never ends the literal or changes the statement.
QString conditionLine(SearchOperator op, const QString &field, const QString &value);

// A field name as it may stand in SQL text: bracketed when it is not a plain name
// (letters, digits, underscore, CJK), so a name never changes the statement.
QString fieldReference(const QString &field);

} // namespace jianjie::search
