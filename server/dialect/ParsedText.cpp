/*
 * Splits a T-SQL text into statements and parses each one. The tokenizer fills m_tokens,
 * StatementSplitter yields token ranges, and SqlNode::build parses each range into nodes that
 * refer to those tokens. Each statement keeps its text span and offsets.
 */
#include "ParsedText.h"

#include "StatementSplitter.h"

namespace jianjie::dialect {

namespace {

// The statement as a message shows it: one line, cut when long.
QString excerpt(const QString &statement)
{
    // simplified() folds every run of whitespace to one space; past 300 characters the text is cut
    // and an ellipsis added.
    QString line = statement.simplified();
    if (line.size() > 300)
        line = line.left(300) + u'…';
    return line;
}

} // namespace

QString cannotTranslate(const QString &statement, const QString &reason)
{
    return QStringLiteral("cannot translate \"%1\": %2").arg(excerpt(statement), reason);
}

bool ParsedText::parse(const QString &tsql, QString *error)
{
    // Both lists are cleared first, so a reused object holds nothing from a previous text, even
    // after a failure.
    m_statements.clear();
    m_tokens.clear();
    QString reason;
    if (!SqlTokenizer::tokenize(tsql, &m_tokens, &reason)) {
        *error = cannotTranslate(tsql, reason);
        return false;
    }
    for (const StatementSplitter::Range &range : StatementSplitter::split(m_tokens)) {
        ParsedStatement statement;
        // range.last is exclusive; the span runs from the first token's start to the last token's
        // end, so comments and blanks between tokens are kept.
        statement.begin = m_tokens.at(range.first).begin;
        statement.end = m_tokens.at(range.last - 1).end;
        statement.original = tsql.mid(statement.begin, statement.end - statement.begin);
        if (!SqlNode::build(m_tokens, range.first, range.last, &statement.nodes, &reason)) {
            *error = cannotTranslate(statement.original, reason);
            return false;
        }
        m_statements.append(statement);
    }
    if (m_statements.isEmpty()) {
        *error = QStringLiteral("no SQL statement in the text");
        return false;
    }
    return true;
}

} // namespace jianjie::dialect
