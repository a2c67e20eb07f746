#pragma once

#include "ConditionRows.h"

namespace jianjie::search {

// The last conditions of the multi-condition window, one list file per column of the grid
// (set\括号1.dat, 括号2.dat, 查询字段.dat, 查询内容.dat, 查询条件.dat, 查询关系.dat), one
// line per row. Fields are kept as their index in the field list of the day.
class SavedConditions {
public:
    // Sets each row from the line of its number in each file there is; a file with fewer
    // lines, or a line that is no index of its list, leaves the row as it was.
    static void restore(QList<ConditionRow> &rows, const QStringList &fields);
    // Writes all six files; false with the reason when one cannot be written.
    [[nodiscard]] static bool save(const QList<ConditionRow> &rows, const QStringList &fields, QString *error = nullptr);
};

} // namespace jianjie::search
