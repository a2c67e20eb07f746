#pragma once

#include <QString>

namespace jianjie::server {

// The rows of a record table that a group with 限制查询 may see, as a T-SQL condition:
// rows the user entered, rows of the own group when the group shares (组内共享), rows
// whose 权限组 names the group among its blank-separated names or is exactly 所有人, and of
// those only rows whose 密级 is at most the group's 查看密级. `qualifier` ("T.") goes before every column.
// A user without a group sees no row for a group's sake.
QString visibleRowsCondition(const QString &user, const QString &group, bool sharesInGroup, int secrecyLevel,
                             const QString &qualifier = QString());

} // namespace jianjie::server
