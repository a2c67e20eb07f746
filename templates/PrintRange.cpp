/*
 * Converts the batch dialog's record range into a browser page and the rows on that page, and
 * steps the range forward for "继续打印". All of it is arithmetic on record numbers that count from 1.
 */
#include "PrintRange.h"

#include <algorithm>

namespace jianjie::templates {

qint64 PrintRange::pageOf(qint64 a, int pageSize)
{
    if (a < 1 || pageSize < 1)
        return 1;
    return (a - 1) / pageSize + 1;
}

QList<int> PrintRange::rows(qint64 a, qint64 b, int pageSize, int rowsOnPage)
{
    QList<int> result;
    if (a < 1 || b < a || pageSize < 1)
        return result;
    // Example: a = 23, b = 27, pageSize 10 gives page 3 and rows 2..6; on a short page, rowsOnPage
    // − 1 caps the last row.
    const qint64 first = (a - 1) % pageSize;
    const qint64 last = std::min<qint64>(first + (b - a), rowsOnPage - 1);
    for (qint64 row = first; row <= last; ++row)
        result.append(int(row));
    return result;
}

std::optional<std::pair<qint64, qint64>> PrintRange::next(qint64 a, qint64 b, qint64 total)
{
    if (b >= total || b < a)
        return std::nullopt;
    // Example: a = 11, b = 20, total 25 gives 21..25, because the end min(30, 25) is cut to the
    // total.
    const qint64 from = b + 1;
    return std::pair<qint64, qint64>{from, std::min(from + (b - a), total)};
}

} // namespace jianjie::templates
