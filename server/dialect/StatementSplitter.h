#pragma once

#include "SqlTokenizer.h"

#include <QList>

namespace jianjie::dialect {

// Finds where the statements of a T-SQL text begin and end.
class StatementSplitter {
public:
    struct Range {
        qsizetype first = 0;  // token index
        qsizetype last = 0;   // one past the final token
    };

    // A statement keyword at nesting depth 0 after a complete statement starts the next
    // one; `;` ends one. Continuations stay together: `union select`, `insert … select`,
    // `alter table T drop column …`, `on delete`.
    static QList<Range> split(const QList<SqlToken> &tokens);
};

} // namespace jianjie::dialect
