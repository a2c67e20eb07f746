#pragma once

#include <QString>

namespace jianjie::records {

// The arithmetic of a paged table: page count, the position shown in the status bar and
// when a scroll runs over a page border.
class Paging {
public:
    enum class BorderStep {
        Stay,
        PriorPageLastRow,  // scrolled up past row 1 of a later page
        NextPageFirstRow,  // scrolled down past the last row of a page before the last
    };

    static qint64 pageCount(qint64 total, int pageSize);
    // Row `recordNumber` (1-based, 0 for none) of page `page`, counted over the whole table.
    static qint64 position(int recordNumber, qint64 page, int pageSize);
    // "position/total", as status panel 3 shows it.
    static QString positionText(int recordNumber, qint64 page, int pageSize, qint64 total);
    // bof/eof: the dataset stands at its beginning / end after the scroll.
    static BorderStep borderStep(bool bof, bool eof, int recordNumber, qint64 page, qint64 pageLimit);
};

} // namespace jianjie::records
