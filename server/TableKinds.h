#pragma once

#include "Backend.h"

#include <QHash>

namespace jianjie::server {

// What the rights make of a table: the account tables only administrators keep, the
// append-only access log and print journal, the industry codes that need a right of their own
// to change, the record tables whose rows have an owner, and the rest.
// Used by the thread that holds the session.
class TableKinds {
public:
    enum class Kind { Temporary, Accounts, AccessLog, PrintLog, IndustryCodes, Records, Other };

    explicit TableKinds(Connection &connection) : m_connection(connection) {}

    Kind kindOf(const QString &table);
    // The table's columns; empty when there is no such table.
    QStringList columnsOf(const QString &table);

    static bool isAccountTable(const QString &table);  // 员工账号, 组权限, 表权限
    static bool isAccessLog(const QString &table);
    static bool isPrintLog(const QString &table);
    // The column of an append-only log naming who wrote the row; empty for other tables.
    static QString authorColumn(const QString &table);
    // The settings a user keeps in the own account row; the rest of it is the administrator's.
    static bool isOwnSetting(const QString &column);
    static bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    static inline const QString accounts = QStringLiteral("员工账号");
    static inline const QString groups = QStringLiteral("组权限");
    static inline const QString tableRights = QStringLiteral("表权限");
    static inline const QString accessLog = QStringLiteral("访问记录");
    static inline const QString printLog = QStringLiteral("打印记录");
    static inline const QString industryCodes = QStringLiteral("行业代码");
    static inline const QString industryCodesRight = QStringLiteral("修改行业代码");
    // The column naming who entered a record.
    static inline const QString owner = QStringLiteral("录入");
    static inline const QString password = QStringLiteral("密码");

private:
    Connection &m_connection;
    QHash<QString, QStringList> m_columns;
};

} // namespace jianjie::server
