#pragma once

#include <QList>

#include <optional>
#include <utility>

namespace jianjie::templates {

// The batch dialog's "记录范围" from a to b: record numbers count from 1 over the whole table,
// which the browser shows in pages of pageSize records.
class PrintRange
{
public:
    // The page (from 1) that holds record a.
    static qint64 pageOf(qint64 a, int pageSize);
    // Rows (from 0) of a's page to print for a..b: from a's row for b − a + 1 rows, while rows
    // remain on the page. Empty when b < a or a < 1.
    static QList<int> rows(qint64 a, qint64 b, int pageSize, int rowsOnPage);
    // "继续打印": the range of the same length after b, cut to `total` records; nullopt once b
    // reaches the total ("打印完毕").
    static std::optional<std::pair<qint64, qint64>> next(qint64 a, qint64 b, qint64 total);
};

} // namespace jianjie::templates
