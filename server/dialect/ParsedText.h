#pragma once

#include "SqlNode.h"

#include <QList>
#include <QString>

namespace jianjie::dialect {

// One statement of a text, as the splitter found it.
struct ParsedStatement {
    QString original;    // its text
    qsizetype begin = 0;  // where it starts and ends in the whole text
    qsizetype end = 0;
    SqlNodes nodes;
};

// A T-SQL text split into statements and parsed into nodes. The nodes point into the
// tokens, so a parsed text is never copied.
class ParsedText {
public:
    ParsedText() = default;
    ParsedText(const ParsedText &) = delete;
    ParsedText &operator=(const ParsedText &) = delete;

    // False with *error naming the statement that failed; a text without statements fails too.
    bool parse(const QString &tsql, QString *error);

    const QList<ParsedStatement> &statements() const { return m_statements; }

private:
    QList<SqlToken> m_tokens;
    QList<ParsedStatement> m_statements;
};

// The message for a statement that cannot be translated, quoting it on one line.
QString cannotTranslate(const QString &statement, const QString &reason);

} // namespace jianjie::dialect
