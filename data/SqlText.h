#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data::SqlText {

// A value as an SQL string literal: between apostrophes, inner apostrophes doubled.
// Every value written into SQL text goes through here, so no value can end the literal.
QString quoted(const QString &value);

// Text that a LIKE pattern takes literally: its wildcards and brackets go between brackets.
QString likeLiteral(const QString &text);

// SQL text as the service receives it: one clause or statement per line, CR LF between.
QString lines(const QStringList &lines);

} // namespace jianjie::data::SqlText
