/*
 * Turns password checks and outcomes into the Chinese messages the user sees. problemWith tests a
 * new password typed twice in a fixed order, and message maps each Outcome to its text.
 */
#include "PasswordChange.h"

using namespace Qt::StringLiterals;

namespace jianjie::data {

// The first failing check wins: empty first, then a mismatch, then the default password.
QString PasswordChange::problemWith(const QString &newPassword, const QString &repeated)
{
    if (newPassword.isEmpty())
        return u"新密码不能为空！"_s;
    if (newPassword != repeated)
        return u"两次输入的新密码不一致！"_s;
    if (newPassword == defaultPassword())
        return u"新密码不能是默认密码！"_s;
    return {};
}

QString PasswordChange::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Changed:
        return u"密码修改成功！"_s;
    case Outcome::WrongOldPassword:
        return u"原密码不正确！"_s;
    case Outcome::NotPermitted:
        return u"无权设置密码！"_s;
    case Outcome::TooManyAttempts:
        return u"密码错误次数过多，请稍后再试！"_s;
    case Outcome::Failed:
        break;
    }
    // Failed, and any value outside the enum, share the general failure text.
    return u"密码修改失败！"_s;
}

} // namespace jianjie::data
