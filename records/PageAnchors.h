#pragma once

#include "PageQuery.h"

#include <QMap>

namespace jianjie::records {

// The first IDs of the pages shown since the table last changed its row count, and from
// them the shortest way to any page: counted from the nearest page known, from the table's
// start, or back from its end.
class PageAnchors {
public:
    void clear() { m_firstIds.clear(); }
    // Forgets every page but `page`, whose first row no change of the count can move.
    void keepOnly(qint64 page);
    void remember(qint64 page, qint64 firstId) { m_firstIds.insert(page, firstId); }
    // `total` is the table's row count, negative while it is not known.
    PageSeek seekTo(qint64 page, int pageSize, qint64 total) const;

private:
    QMap<qint64, qint64> m_firstIds;
};

} // namespace jianjie::records
