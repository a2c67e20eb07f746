#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jianjie::dialect {

enum class Target { Sqlite, Postgres };

// One statement of the client's T-SQL, in the target's SQL.
struct TranslatedStatement {
    enum class Kind {
        Query,       // returns rows
        Command,     // returns none
        SelectInto,  // `select … into T …`: the backend makes T from `sql`, then fills it
        ColumnRebuild,  // `alter table … alter column` on a target that must copy the table
    };
    Kind kind = Kind::Command;
    QString sql;            // target SQL; for SelectInto the select without its INTO clause
    QString intoTable;      // SelectInto: target table as the target spells it (quoted)
    bool intoTemporary = false;  // SelectInto: the target is a `#` table
    QString original;       // the T-SQL text of this statement, for messages
    QStringList declaredNames;  // tables and columns the statement makes, spelled as written
    // ColumnRebuild: the table and column as T-SQL names them, the target's new type, and
    // its width when it holds text (0 otherwise).
    struct ColumnChange {
        QString table;
        QString column;
        QString type;
        bool notNull = false;
        int textWidth = 0;
    } columnChange;
};

struct Translation {
    QList<TranslatedStatement> statements;
    QString error;  // empty on success; otherwise names the statement that failed
    bool ok() const { return error.isEmpty(); }
};

// Splits the text into statements (a statement keyword at nesting depth 0 after a
// complete statement begins the next one; `;` ends one) and translates each. Never
// guesses: a shape it does not know is an error naming the statement, and then no
// statement is returned.
Translation translate(const QString &tsql, Target target);

// The table named first in the outermost FROM of a query, as the target spells it
// (quoted); empty with *error set when there is none.
QString updateTableOfQuery(const QString &tsql, Target target, QString *error);
// The same table as T-SQL names it, without quotes.
QString updateTableNameOfQuery(const QString &tsql, QString *error);

// A table or column name as the target spells it: `#x` → temporary table, `[a b]` → quoted.
QString targetIdentifier(const QString &tsqlName, Target target);

} // namespace jianjie::dialect
