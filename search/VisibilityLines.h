#pragma once

#include <QStringList>
#include <QVariant>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::search {

// What the user's group lets him see of the records (限制查询, 组内共享, 查看密级).
struct Viewer {
    QString user;
    QString group;
    bool restricted = false;     // 限制查询
    bool sharesInGroup = false;  // 组内共享
    QVariant level;              // 查看密级; null or not a number counts as 0

    static Viewer of(const data::DataModule &module);
};

// The lines a multi-condition search appends to its conditions so that the user finds only
// the records meant for him: with 限制查询 his own records, his group's when it shares,
// those whose 权限组 names his group as a whole word or is exactly 所有人; and never a
// record above his 查看密级. `afterConditions`: a condition line comes before, so the
// first line starts with "and", otherwise with "where".
QStringList visibilityLines(const Viewer &viewer, bool afterConditions);

} // namespace jianjie::search
