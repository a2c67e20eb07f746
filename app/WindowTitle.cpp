/*
 * Builds the main window's title strings from the session's prefix, database and user.
 */
#include "WindowTitle.h"

#include "SessionValues.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

QString WindowTitle::atStart() { return u"笺捷"_s; }

QString WindowTitle::normal(const data::SessionValues &session)
{
    // With prefix "笺捷1.1 ", database A and user B this gives "笺捷1.1 [数据库：A] [当前用户：B]".
    return session.TitlePrefix + u"[数据库："_s + session.DatabaseName + u"]"_s + u" [当前用户："_s
        + session.LoginUser + u"]"_s;
}

QString WindowTitle::query(const data::SessionValues &session)
{
    return session.TitlePrefix + u"[当前用户："_s + session.LoginUser + u"]"_s + u" [数据查询状态] "_s;
}

} // namespace jianjie::app
