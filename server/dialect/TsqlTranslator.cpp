#include "TsqlTranslator.h"

#include "PostgresDialect.h"
#include "SqlNode.h"
#include "SqlTokenizer.h"
#include "SqliteDialect.h"
#include "StatementSplitter.h"
#include "StatementTranslator.h"
#include "Untranslatable.h"

namespace jianjie::dialect {

namespace {

const TargetDialect &dialectFor(Target target)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (target == Target::Postgres)
        return postgres;
    return sqlite;
}

// The statement as a message shows it: one line, cut when long.
QString excerpt(const QString &statement)
{
    QString line = statement.simplified();
    if (line.size() > 300)
        line = line.left(300) + u'…';
    return line;
}

QString cannotTranslate(const QString &statement, const QString &reason)
{
    return QStringLiteral("cannot translate \"%1\": %2").arg(excerpt(statement), reason);
}

struct ParsedStatement {
    QString original;
    SqlNodes nodes;
};

// Tokens must outlive the nodes that point into them.
bool parse(const QString &tsql, QList<SqlToken> *tokens, QList<ParsedStatement> *statements, QString *error)
{
    QString reason;
    if (!SqlTokenizer::tokenize(tsql, tokens, &reason)) {
        *error = cannotTranslate(tsql, reason);
        return false;
    }
    for (const StatementSplitter::Range &range : StatementSplitter::split(*tokens)) {
        ParsedStatement statement;
        const qsizetype begin = tokens->at(range.first).begin;
        statement.original = tsql.mid(begin, tokens->at(range.last - 1).end - begin);
        if (!SqlNode::build(*tokens, range.first, range.last, &statement.nodes, &reason)) {
            *error = cannotTranslate(statement.original, reason);
            return false;
        }
        statements->append(statement);
    }
    if (statements->isEmpty()) {
        *error = QStringLiteral("no SQL statement in the text");
        return false;
    }
    return true;
}

} // namespace

Translation translate(const QString &tsql, Target target)
{
    Translation translation;
    QList<SqlToken> tokens;
    QList<ParsedStatement> statements;
    if (!parse(tsql, &tokens, &statements, &translation.error))
        return translation;
    const StatementTranslator translator(dialectFor(target));
    for (const ParsedStatement &statement : std::as_const(statements)) {
        try {
            translation.statements += translator.translate(statement.nodes, statement.original);
        } catch (const Untranslatable &e) {
            translation.statements.clear();
            translation.error = cannotTranslate(statement.original, e.reason);
            return translation;
        }
    }
    return translation;
}

QString updateTableOfQuery(const QString &tsql, Target target, QString *error)
{
    QString failure;
    QString table;
    QList<SqlToken> tokens;
    QList<ParsedStatement> statements;
    if (parse(tsql, &tokens, &statements, &failure)) {
        // Statements before the query only prepare it; the rows come from the last.
        const ParsedStatement &query = statements.constLast();
        try {
            table = StatementTranslator(dialectFor(target)).firstTableOfQuery(query.nodes);
        } catch (const Untranslatable &e) {
            failure = cannotTranslate(query.original, e.reason);
        }
    }
    if (error)
        *error = failure;
    return table;
}

QString targetIdentifier(const QString &tsqlName, Target target)
{
    QList<SqlToken> tokens;
    QString name = tsqlName.trimmed();
    if (SqlTokenizer::tokenize(name, &tokens, nullptr) && tokens.size() == 1 && tokens.first().isName())
        name = tokens.first().value;
    return dialectFor(target).quoteName(name);
}

} // namespace jianjie::dialect
