#include "VisibleRows.h"

#include "StatementAnalysis.h"

namespace jianjie::server {

namespace {

// The text as a LIKE pattern that matches only itself.
QString likeLiteral(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[')
            pattern += u'[' + QString(c) + u']';
        else
            pattern += c;
    }
    return pattern;
}

} // namespace

QString visibleRowsCondition(const QString &user, const QString &group, bool sharesInGroup, int secrecyLevel,
                             const QString &qualifier)
{
    using dialect::stringLiteral;
    QStringList allowed{qualifier + QStringLiteral("录入 = ") + stringLiteral(user)};
    if (!group.isEmpty()) {
        if (sharesInGroup)
            allowed << qualifier + QStringLiteral("录入组 = ") + stringLiteral(group);
        // 权限组 lists names separated by blanks; padded, a name matches only whole.
        allowed << QStringLiteral("' '+") + qualifier + QStringLiteral("权限组+' ' like ")
                       + stringLiteral(QStringLiteral("% ") + likeLiteral(group) + QStringLiteral(" %"));
    }
    allowed << qualifier + QStringLiteral("权限组 = '所有人'");
    return u'(' + allowed.join(QStringLiteral(" or ")) + QStringLiteral(") and ") + qualifier
           + QStringLiteral("密级 <= ") + QString::number(secrecyLevel);
}

} // namespace jianjie::server
