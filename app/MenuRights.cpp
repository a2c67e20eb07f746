/*
 * Maps each main-menu item that needs a right to the rights-row field granting it, and turns a
 * caller's yes or no per field into an item-to-shown table.
 */
#include "MenuRights.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

const QList<MenuRights::Rule> &MenuRights::rules()
{
    // Three items share the 管理员 field, so one answer shows or hides all three.
    static const QList<Rule> rules{
        {u"deleteAllData"_s, u"清空数据"_s},
        {u"N46"_s, u"修改一列字段内容"_s},
        {u"N56"_s, u"管理员"_s},
        {u"setqx"_s, u"管理员"_s},
        {u"N41"_s, u"管理员"_s},
    };
    return rules;
}

QHash<QString, bool> MenuRights::visibility(const std::function<bool(const QString &)> &hasRight)
{
    QHash<QString, bool> shown;
    for (const Rule &rule : rules())
        shown.insert(rule.item, hasRight(rule.right));
    return shown;
}

} // namespace jianjie::app
