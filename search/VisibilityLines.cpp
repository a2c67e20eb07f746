#include "VisibilityLines.h"

#include "DataModule.h"
#include "SqlText.h"

namespace jianjie::search {

Viewer Viewer::of(const data::DataModule &module)
{
    return {module.session().LoginUser, module.groupName(), module.right(QStringLiteral("限制查询")),
            module.right(QStringLiteral("组内共享")), module.zh->fieldValue(QStringLiteral("查看密级"))};
}

QStringList visibilityLines(const Viewer &viewer, bool afterConditions)
{
    using data::SqlText::quoted;
    using data::SqlText::likeLiteral;
    QStringList lines;
    QString lead = afterConditions ? QStringLiteral("and ") : QStringLiteral("where ");
    if (viewer.restricted) {
        lines << lead + QStringLiteral("(录入=") + quoted(viewer.user);
        // Without a group nobody's group grants anything; an empty name would match blanks.
        if (!viewer.group.isEmpty()) {
            if (viewer.sharesInGroup)
                lines << QStringLiteral("or 录入组=") + quoted(viewer.group);
            // 权限组 lists names separated by blanks; padded, a name matches only whole.
            lines << QStringLiteral("or ' '+权限组+' ' like ") + quoted(QStringLiteral("% ") + likeLiteral(viewer.group) + QStringLiteral(" %"));
        }
        lines << QStringLiteral("or 权限组 = '所有人')");
        lead = QStringLiteral("and ");
    }
    bool isNumber = false;
    const qlonglong level = viewer.level.toLongLong(&isNumber);
    lines << lead + QStringLiteral("密级<=") + QString::number(isNumber ? level : 0);
    return lines;
}

} // namespace jianjie::search
