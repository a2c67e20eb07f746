/*
 * Keeps the first ID of each page shown, in a map ordered by page number, and from it picks the
 * cheapest PageSeek. The cost of a route is the number of index rows it must walk. The table's
 * start is the default route and stays chosen unless a known neighbour or the table's end is
 * strictly cheaper.
 */
#include "PageAnchors.h"

namespace jianjie::records {

void PageAnchors::keepOnly(qint64 page)
{
    const auto kept = m_firstIds.constFind(page);
    // An unknown page leaves no anchor worth keeping, so all of them go.
    if (kept == m_firstIds.cend()) {
        m_firstIds.clear();
        return;
    }
    const qint64 firstId = *kept;
    m_firstIds.clear();
    m_firstIds.insert(page, firstId);
}

PageSeek PageAnchors::seekTo(qint64 page, int pageSize, qint64 total) const
{
    page = std::max<qint64>(page, 1);
    const qint64 firstRow = (page - 1) * pageSize;  // rows before the page
    PageSeek best{PageSeek::From::Start, firstRow, 0};
    qint64 bestCost = firstRow;
    auto consider = [&](const PageSeek &seek, qint64 cost) {
        if (cost < bestCost) {
            best = seek;
            bestCost = cost;
        }
    };
    // Only the nearest page known on either side can be the shortest way.
    const auto above = m_firstIds.lowerBound(page);
    if (above != m_firstIds.cend()) {
        const qint64 rows = (above.key() - page) * pageSize;
        if (rows == 0)
            return PageSeek{PageSeek::From::Anchor, 0, above.value()};
        // BeforeAnchor walks down from the anchor, skipping rows - 1 IDs. Page 3 of 50 rows with
        // page 5 known gives rows 100 and cost 99.
        consider(PageSeek{PageSeek::From::BeforeAnchor, rows, above.value()}, rows - 1);
    }
    if (above != m_firstIds.cbegin()) {
        const auto below = std::prev(above);
        const qint64 rows = (page - below.key()) * pageSize;
        consider(PageSeek{PageSeek::From::Anchor, rows, below.value()}, rows);
    }
    if (total > firstRow) {
        const qint64 rowsFromEnd = total - firstRow;
        // Example: total 1000, page 20, 50 rows: firstRow is 950, so rowsFromEnd is 50, which is
        // 49 skipped going down.
        consider(PageSeek{PageSeek::From::End, rowsFromEnd, 0}, rowsFromEnd - 1);
    }
    return best;
}

} // namespace jianjie::records
