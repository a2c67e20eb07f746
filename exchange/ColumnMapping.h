#pragma once

#include "ImportError.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace jianjie::exchange {

// Which field of the record table each column of the file fills. Fields are numbered from
// 1 in the order of targets(); 0 leaves a column out. Only the first 60 columns have an entry;
// the columns after them are never imported.
class ColumnMapping {
public:
    static constexpr int maxColumns = 60;

    // The fields a column may fill: the table's fields but ID and the system fields, in order.
    static QStringList targetsOf(const QStringList &tableFields);
    // ID, 录入, 录入组, 录入日期, 修改, 修改日期, 密级, 权限组, 数据分类1 to 4, 对勾.
    static bool isSystemField(const QString &name);

    ColumnMapping() = default;
    // Every column left out.
    ColumnMapping(const QStringList &headers, const QStringList &targets);

    // Each column to the field of the same name (trimmed, ignoring letter case); columns
    // without a namesake are left out.
    static ColumnMapping byName(const QStringList &headers, const QStringList &targets);

    // The number typed into the box of `column` (0-based): a whole number from 0 to
    // `targetCount`, else nullopt and an error naming the box.
    static std::optional<int> parseNumber(const QString &typed, int column, const QString &header,
                                          int targetCount, ImportError *error = nullptr);
    // The texts of all boxes, in column order; nothing changes unless every one is right,
    // and the error names the first wrong box.
    [[nodiscard]] ImportError setTypedNumbers(const QStringList &typed);

    const QStringList &headers() const { return m_headers; }
    const QStringList &targets() const { return m_targets; }
    // Columns with an entry: the file's columns, at most 60.
    int columnCount() const { return int(m_numbers.size()); }
    int number(int column) const { return m_numbers.at(column); }
    // number must be from 0 to targets().size().
    void setNumber(int column, int number);
    // Empty when the column is left out.
    QString targetOf(int column) const;
    // No column is imported.
    bool isEmpty() const;

    bool operator==(const ColumnMapping &) const = default;

private:
    QStringList m_headers;
    QStringList m_targets;
    QList<int> m_numbers;
};

} // namespace jianjie::exchange
