#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jianjie::dialect {

// A table that a statement reads, and where its name stands in the text.
struct TableMention {
    QString name;          // as T-SQL means it, without quotes or brackets
    QString spelling;      // as the text writes it
    qsizetype begin = 0;   // the name's place in the whole text
    qsizetype end = 0;
    bool hasAlias = false;
};

// What one statement of the client's T-SQL does, read from its parse.
struct StatementFacts {
    enum class Kind {
        Select,
        SelectInto,
        Insert,
        Update,
        Delete,
        CreateTable,
        CreateIndex,
        AlterTable,
        DropTable,
        DropIndex,
        Other,  // anything else: a shape the server does not classify
    };
    Kind kind = Kind::Other;
    QStringList written;           // tables made, changed or dropped, without quotes
    QStringList writtenSpelling;   // the same as the text spells them, to name them again
    QList<TableMention> read;      // every table of a FROM or JOIN at any depth (not a DELETE's target)
    QStringList assignedColumns;   // UPDATE … SET and INSERT (…) columns, without table names
    bool allColumns = false;       // INSERT without a column list
    bool hasWhere = false;         // UPDATE, DELETE
    qsizetype whereEnd = -1;       // UPDATE, DELETE: just after the WHERE keyword
    qsizetype end = 0;             // just after the statement's last token
    // Sources no session may name: schema-qualified names, table functions, the databases' catalogs.
    QStringList unreachable;
};

struct StatementAnalysis {
    QList<StatementFacts> statements;
    QString error;  // the text does not parse
    bool ok() const { return error.isEmpty(); }
};

// Reads every statement of the text with the translator's own tokenizer and splitter,
// so that the statements found are those that will run.
StatementAnalysis analyzeStatements(const QString &tsql);

// A name of SQLite's or PostgreSQL's own tables (sqlite_master, pg_user, information_schema…).
bool isCatalogName(const QString &name);

// A name as T-SQL writes it in statements the server builds: bare where a bare word
// means the name (so a target folding bare names folds it alike), in brackets otherwise.
QString spelledName(const QString &name);
// A text as a T-SQL string literal.
QString stringLiteral(const QString &text);

} // namespace jianjie::dialect
