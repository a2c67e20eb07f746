#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::records {

// Where a page starts, found from the nearest point whose place in ID order is known: the
// table's start, its end, or the first ID of a page already shown. Counting rows from there
// walks the ID index only, so the cost follows the distance, not the page number.
struct PageSeek {
    enum class From {
        Start,        // skip `rows` rows from the first
        Anchor,       // skip `rows` rows from the row with ID `anchorId`, that row included
        BeforeAnchor, // the page starts `rows` rows before the row with ID `anchorId`
        End,          // the page starts at row `rows` counted back from the last, the last being 1
    };
    From from = From::Start;
    qint64 rows = 0;
    qint64 anchorId = 0;
    bool operator==(const PageSeek &) const = default;
};

// The SQL lines the record browser sends: a page of `pageSize` rows in ID order starting where
// the seek says, and the count the paging is based on. Gaps left by deleted rows never shift
// a page, because rows are counted, not IDs.
class PageQuery {
public:
    // Page `page` (1-based) of `table`, counted from the table's start.
    static QStringList lines(const QString &table, qint64 page, int pageSize);
    static QStringList lines(const QString &table, const PageSeek &seek, int pageSize);
    static QStringList count(const QString &table);
    static QStringList maxId(const QString &table);
    // The base query of a table with no search active.
    static QStringList base(const QString &table);
    static QStringList drop(const QString &table);
};

} // namespace jianjie::records
