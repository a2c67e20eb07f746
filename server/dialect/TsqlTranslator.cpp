/*
 * Parses T-SQL with ParsedText and translates each statement through a StatementTranslator bound
 * to the chosen target's dialect; the first statement that throws Untranslatable ends the work.
 * The table lookups read only the last parsed statement and return its first FROM table, quoted or
 * plain.
 */
#include "TsqlTranslator.h"

#include "ParsedText.h"
#include "PostgresDialect.h"
#include "SqlNode.h"
#include "SqlTokenizer.h"
#include "SqliteDialect.h"
#include "StatementTranslator.h"
#include "Untranslatable.h"

namespace jianjie::dialect {

namespace {

const TargetDialect &dialectFor(Target target)
{
    // One dialect object per target, built on first use and kept for the program's life, so
    // translators may hold references to it.
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (target == Target::Postgres)
        return postgres;
    return sqlite;
}

} // namespace

Translation translate(const QString &tsql, Target target)
{
    Translation translation;
    ParsedText parsed;
    if (!parsed.parse(tsql, &translation.error))
        return translation;
    const StatementTranslator translator(dialectFor(target));
    for (const ParsedStatement &statement : parsed.statements()) {
        try {
            translation.statements += translator.translate(statement.nodes, statement.original);
        } catch (const Untranslatable &e) {
            // Clearing keeps the all-or-nothing rule: a failure returns no statements.
            translation.statements.clear();
            translation.error = cannotTranslate(statement.original, e.reason);
            return translation;
        }
    }
    return translation;
}

namespace {

TableRef firstTableOfLastQuery(const QString &tsql, Target target, QString *error)
{
    QString failure;
    TableRef table;
    ParsedText parsed;
    if (parsed.parse(tsql, &failure)) {
        // Statements before the query only prepare it; the rows come from the last.
        const ParsedStatement &query = parsed.statements().constLast();
        try {
            table = StatementTranslator(dialectFor(target)).firstTableOfQuery(query.nodes);
        } catch (const Untranslatable &e) {
            failure = cannotTranslate(query.original, e.reason);
        }
    }
    // A null error pointer is allowed; otherwise it is always overwritten with failure.
    if (error)
        *error = failure;
    return table;
}

} // namespace

QString updateTableOfQuery(const QString &tsql, Target target, QString *error)
{
    return firstTableOfLastQuery(tsql, target, error).quoted;
}

QString updateTableNameOfQuery(const QString &tsql, QString *error)
{
    return firstTableOfLastQuery(tsql, Target::Sqlite, error).plain;
}

QString targetIdentifier(const QString &tsqlName, Target target)
{
    QList<SqlToken> tokens;
    QString name = tsqlName.trimmed();
    // A name that tokenizes as a single name token is replaced by that token's value before
    // quoting; anything else is quoted as trimmed.
    if (SqlTokenizer::tokenize(name, &tokens, nullptr) && tokens.size() == 1 && tokens.first().isName())
        name = tokens.first().value;
    return dialectFor(target).quoteName(name);
}

} // namespace jianjie::dialect
