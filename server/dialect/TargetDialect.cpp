#include "TargetDialect.h"

namespace jianjie::dialect {

QString TargetDialect::quoteName(const QString &name) const
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace jianjie::dialect
