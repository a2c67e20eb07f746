#pragma once

#include "SqlNode.h"
#include "SqlOut.h"
#include "TargetDialect.h"

#include <QSet>
#include <QStringList>

namespace jianjie::dialect {

// A table named by a statement.
struct TableRef {
    QString spelled;  // as the target writes it in a statement
    QString quoted;   // always quoted, for callers that build statements around it
    QString plain;    // the T-SQL name without quotes
    bool temporary = false;
};

// The table of SELECT … INTO, when the select has one.
struct IntoClause {
    bool found = false;
    TableRef table;
};

// One column of CREATE TABLE or ALTER TABLE … ADD, in the target's words.
struct ColumnDefinition {
    QString text;
    QString type;  // the target's type
    QString typeName;  // the T-SQL type and its sizes, as written
    QStringList sizes;
    bool identity = false;
    bool primaryKey = false;
    bool notNull = false;
    bool otherOptions = false;  // a key, default or named constraint besides NULL / NOT NULL
    QString plain;
};

// Writes the parts that statements share (expressions, selects, names, column
// definitions) in the target's SQL; throws Untranslatable for what it does not know.
class SqlWriter {
public:
    explicit SqlWriter(const TargetDialect &dialect) : m_dialect(dialect) {}

    // A name as the target writes it: `#x`, keywords of the target and odd characters quoted.
    QString nameText(const QString &name, bool quoted) const;
    QString nameText(const SqlNode &node) const;
    // The single-part table name at i.
    TableRef tableRef(const SqlNodes &nodes, qsizetype i, qsizetype to) const;

    // Expressions and clauses of [from, to), nested selects included.
    void writeRange(const SqlNodes &nodes, qsizetype from, qsizetype to, SqlOut &out) const;
    void writeGroup(const SqlNode &group, SqlOut &out) const;
    // A select, plain or compound, spanning [from, to); `top` becomes the target's limit
    // at the end of its scope. With `into` given, the first part may name an INTO table.
    void writeQuery(const SqlNodes &nodes, qsizetype from, qsizetype to, SqlOut &out, IntoClause *into) const;

    // `name type[(sizes)] [constraints]` of CREATE TABLE or ALTER TABLE … ADD.
    ColumnDefinition columnDefinition(const SqlNodes &nodes, qsizetype from, qsizetype to, bool allowIdentity) const;
    // `name [asc|desc], …` of an index or key.
    QString columnList(const SqlNode &group) const;

    // A node as a message quotes it.
    static QString nodeText(const SqlNode &node) { return node.isGroup() ? QStringLiteral("(…)") : node.token->text; }

private:
    // A compound select's OFFSET … FETCH window; offset null when it has none.
    struct RowWindow {
        QString count;
        QString offset;
    };
    // Reads the window at the end of `part` and cuts it off the part.
    static RowWindow cutRowWindow(const SqlNodes &nodes, SqlSpan &part);

    QString stringLiteral(const SqlToken &token) const;
    void writeSymbol(const SqlToken &token, bool concatenation, SqlOut &out) const;
    // Writes the word at i (and what belongs to it); returns the last node consumed.
    qsizetype writeWord(const SqlNodes &nodes, qsizetype i, qsizetype to, SqlOut &out) const;
    qsizetype writeFunction(const SqlNodes &nodes, qsizetype i, SqlOut &out) const;
    void writeArguments(const SqlNode &group, SqlOut &out) const;
    // T-SQL patterns know `[…]` classes; SQLite's LIKE takes `[` literally. A class of one
    // character is that character; any other class is refused.
    qsizetype writeLikePattern(const SqlNodes &nodes, qsizetype like, qsizetype to, SqlOut &out) const;
    // One select of a query: head (DISTINCT, TOP), list, optional INTO, clauses.
    // Returns the TOP count, null when there is none.
    QString writeSelect(const SqlNodes &nodes, SqlSpan part, SqlOut &out, IntoClause *into, bool last) const;
    // `bit` columns take their 0 or 1 default as the target's boolean.
    qsizetype defaultClause(const SqlNodes &nodes, qsizetype k, qsizetype to, bool bitColumn, QStringList *parts) const;

    // Where a `+` joins two operands of which one is text, T-SQL concatenates. Returns the
    // positions of the `+` that become the target's concatenation; refuses chains whose
    // meaning depends on the operand types.
    QSet<qsizetype> concatenationPluses(const SqlNodes &nodes, qsizetype from, qsizetype to) const;
    static bool isArithmetic(const SqlNode &node, bool chain);
    // Operands joined by `+` from i; returns the end of the chain, -1 when no operand starts at i.
    qsizetype operandChain(const SqlNodes &nodes, qsizetype i, qsizetype to, QList<SqlSpan> *operands) const;
    qsizetype operandEnd(const SqlNodes &nodes, qsizetype i, qsizetype to) const;
    // Where the operand chain that ends just before `end` starts, or -1 when none does.
    static qsizetype operandStartBefore(const SqlNodes &nodes, qsizetype from, qsizetype end);
    // Spans of the left operands of LIKE in [from, to), for targets whose LIKE takes only text.
    QList<SqlSpan> likeOperands(const SqlNodes &nodes, qsizetype from, qsizetype to) const;
    bool isTextOperand(const SqlNodes &nodes, const SqlSpan &operand) const;

    const TargetDialect &m_dialect;
};

} // namespace jianjie::dialect
