#pragma once

#include "SqlNode.h"
#include "SqlWriter.h"
#include "TargetDialect.h"
#include "TsqlTranslator.h"

namespace jianjie::dialect {

// Translates the nodes of one T-SQL statement into statements of the target. Only
// shapes it knows are translated; anything else throws Untranslatable with the reason.
class StatementTranslator {
public:
    explicit StatementTranslator(const TargetDialect &dialect) : m_dialect(dialect) {}

    // One T-SQL statement may become several (`alter table T add a int, b int`).
    QList<TranslatedStatement> translate(const SqlNodes &nodes, const QString &original) const;

    // The table named first in the outermost FROM of a select.
    TableRef firstTableOfQuery(const SqlNodes &nodes) const;

private:
    const TargetDialect &m_dialect;
};

} // namespace jianjie::dialect
