#pragma once

#include "Backend.h"

namespace jianjie::seed {

// Names and columns of the server tables, in the order a fresh database makes them.
class SeedTables {
public:
    static inline const QString records = QStringLiteral("客户基本数据");
    static inline const QString recordTemplate = QStringLiteral("默认表结构");
    static inline const QString senders = QStringLiteral("用户基本资料");
    static inline const QString accounts = QStringLiteral("员工账号");
    static inline const QString groups = QStringLiteral("组权限");
    static inline const QString tableRights = QStringLiteral("表权限");
    static inline const QString accessLog = QStringLiteral("访问记录");
    static inline const QString printLog = QStringLiteral("打印记录");
    static inline const QString dictionary = QStringLiteral("数据字典");
    static inline const QString classifications = QStringLiteral("数据分类");
    static inline const QString postalCodes = QStringLiteral("邮政编码");
    static inline const QString industryCodes = QStringLiteral("行业代码");

    static QList<server::TableDef> all();
    // The indexes a table made by the seed gets, each as its columns in order.
    static QList<QStringList> indexes(const QString &table);
    // The yes/no rights of a group, columns of 组权限 after 组名.
    static const QStringList &groupRights();
};

} // namespace jianjie::seed
