#pragma once

#include <QString>

#include <stdexcept>

namespace jianjie::server {

// A session asked for something its rights do not allow; the message says which right,
// in the words the client uses for it.
class RightsRefusal : public std::runtime_error {
public:
    explicit RightsRefusal(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The refusals, worded as the client words its own.
namespace RefusalText {
inline const QString insert = QStringLiteral("无权录入新数据！");
inline const QString update = QStringLiteral("无权修改数据！");
inline const QString updateOthers = QStringLiteral("无权修改他人数据！");
inline const QString remove = QStringLiteral("无权删除数据！");
inline const QString removeOthers = QStringLiteral("无权删除他人数据！");
inline const QString empty = QStringLiteral("无权清空数据！");
inline const QString createTable = QStringLiteral("无权创建新表！");
inline const QString alterTable = QStringLiteral("无权修改结构！");
inline const QString dropTable = QStringLiteral("无权删除旧表！");
inline const QString accounts = QStringLiteral("无权修改账号和组权限！");
inline const QString accessLog = QStringLiteral("无权修改访问记录！");
inline const QString printLog = QStringLiteral("无权修改打印记录！");
inline const QString industryCodes = QStringLiteral("无权修改行业代码！");
// A log row must name the account of the session that writes it.
inline QString authorOnly(const QString &column) { return column + QStringLiteral("只能是登录的账号！"); }
inline const QString password = QStringLiteral("密码只能在修改密码窗口中修改！");
inline const QString catalog = QStringLiteral("无权访问数据库的系统表！");
inline const QString unknown = QStringLiteral("无权执行这条语句！");
} // namespace RefusalText

} // namespace jianjie::server
