#pragma once

#include "ImportError.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace jianjie::exchange {

class OrderFileReader;

// A data row below the header: cleaned cells, as many as the header has, and the line of
// the file the row starts on.
struct SheetRow {
    QStringList cells;
    int line = 0;
};

// Finds the header row of a marketplace export and hands over the data rows below it.
// Lines of preamble above the header, blank rows, and summary rows (合计…, or short rows
// at the end) are left out. Rows are fed in one at a time; only the rows needed to find the
// header and a few short rows at a time are held.
class OrderSheet {
public:
    static constexpr int headerSearchRows = 30;
    static constexpr int heldShortRows = 16;

    using HeaderHandler = std::function<void(const QStringList &headers, int line)>;
    // Returning false ends the reading early.
    using RowHandler = std::function<bool(const SheetRow &row)>;

    OrderSheet(HeaderHandler onHeader, RowHandler onRow);

    // Reads the file through `reader`, which brings its progress and cancel handlers.
    // A file without any row is Kind::NoHeader.
    ImportError read(const QString &path, OrderFileReader &reader);

    // The rows as the reader gives them, then finish().
    bool addRow(QStringList &&cells, int line);
    bool finish();

    bool hasHeader() const { return m_headerLine > 0; }
    const QStringList &headers() const { return m_headers; }
    int headerLine() const { return m_headerLine; }
    // Preamble and summary rows left out; blank rows are not counted.
    int skippedRows() const { return m_skipped; }

    // Only the header row of a file.
    static ImportError readHeaders(const QString &path, OrderFileReader &reader, QStringList *headers,
                                   int *line = nullptr);

private:
    bool chooseHeader();
    bool addDataRow(SheetRow &&row);
    bool release(SheetRow &&row);

    HeaderHandler m_onHeader;
    RowHandler m_onRow;
    QList<SheetRow> m_searched;  // before the header is known
    QList<SheetRow> m_short;     // short rows that may turn out to be a trailing summary
    QStringList m_headers;
    int m_headerLine = 0;
    int m_skipped = 0;
    bool m_shortRowsAreData = false;
    bool m_stopped = false;
};

} // namespace jianjie::exchange
