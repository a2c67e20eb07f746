/*
 * Stateless arithmetic over page numbers and row counts. borderStep turns the dataset's bof/eof
 * after a scroll into a page move.
 */
#include "Paging.h"

namespace jianjie::records {

qint64 Paging::pageCount(qint64 total, int pageSize)
{
    if (total <= 0 || pageSize <= 0)
        return 0;
    // Rounds up: 101 rows at 50 a page give 2 + 1 = 3 pages.
    return total / pageSize + (total % pageSize > 0 ? 1 : 0);
}

qint64 Paging::position(int recordNumber, qint64 page, int pageSize) { return recordNumber + (page - 1) * pageSize; }

QString Paging::positionText(int recordNumber, qint64 page, int pageSize, qint64 total)
{
    return QStringLiteral("%1/%2").arg(position(recordNumber, page, pageSize)).arg(total);
}

Paging::BorderStep Paging::borderStep(bool bof, bool eof, int recordNumber, qint64 page, qint64 pageLimit)
{
    // Going up past the top counts only on row 1 of a page after the first.
    if (bof && page > 1 && recordNumber == 1)
        return BorderStep::PriorPageLastRow;
    if (eof && page < pageLimit)
        return BorderStep::NextPageFirstRow;
    return BorderStep::Stay;
}

} // namespace jianjie::records
