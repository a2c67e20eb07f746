#include "VisibleRows.h"

#include "StatementAnalysis.h"

namespace jianjie::server {

QString visibleRowsCondition(const QString &user, const QString &group, bool sharesInGroup, int secrecyLevel,
                             const QString &qualifier)
{
    using dialect::stringLiteral;
    QStringList allowed{qualifier + QStringLiteral("录入 = ") + stringLiteral(user)};
    if (!group.isEmpty()) {
        if (sharesInGroup)
            allowed << qualifier + QStringLiteral("录入组 = ") + stringLiteral(group);
        allowed << qualifier + QStringLiteral("权限组 like ") + stringLiteral(u'%' + group + u'%');
    }
    allowed << qualifier + QStringLiteral("权限组 = '所有人'");
    return u'(' + allowed.join(QStringLiteral(" or ")) + QStringLiteral(") and ") + qualifier
           + QStringLiteral("密级 <= ") + QString::number(secrecyLevel);
}

} // namespace jianjie::server
