/*
 * Default spellings a target may override: double-quoted names and sized column types.
 */
#include "TargetDialect.h"

namespace jianjie::dialect {

QString TargetDialect::quoteName(const QString &name) const
{
    QString quoted = name;
    // Doubling inner quotes: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TargetDialect::columnType(const QString &typeName, const QStringList &sizes) const
{
    return sizes.isEmpty() ? typeName : typeName + u'(' + sizes.join(u',') + u')';
}

} // namespace jianjie::dialect
