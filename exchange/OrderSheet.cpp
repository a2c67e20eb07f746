/*
 * Finds the header row among a file's first rows and hands on the data rows below it. addRow()
 * cleans each row and drops blank ones. Until a header is known it buffers up to headerSearchRows
 * rows in m_searched; then chooseHeader() picks the header, counts the rows above it as skipped
 * and replays the rest. addDataRow() drops summary rows and holds short rows in m_short until a
 * full row releases them, or until finish() drops them as a trailing summary. release() fits each
 * row to the header width; a false from the handler sets m_stopped, which ends all further work.
 */
#include "OrderSheet.h"

#include "CellText.h"
#include "FieldConverter.h"
#include "OrderFileReader.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

bool looksLikeValue(const QString &cell)
{
    // A cell counts as a value when it reads as a number or as a date.
    return FieldConverter::isNumber(cell) || FieldConverter::parseDate(cell).isValid();
}

bool isSummary(const QStringList &cells)
{
    // Only the first non-empty cell is tested, and it must begin with one of the summary words or
    // 共 N 条.
    static const QRegularExpression words(u"^(合计|总计|小计|汇总|共计|共\\s*[0-9]+\\s*条)"_s);
    const auto first = std::find_if(cells.begin(), cells.end(), [](const QString &cell) { return !cell.isEmpty(); });
    return first != cells.end() && words.match(*first).hasMatch();
}

// The width most rows have; ties go to the wider.
int commonWidth(QList<SheetRow>::const_iterator begin, QList<SheetRow>::const_iterator end)
{
    QHash<int, int> counts;
    for (auto row = begin; row != end; ++row)
        ++counts[CellText::filledWidth(row->cells)];
    int best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // With three rows of width 5 and three of width 7, the result is 7.
        if (it.value() > bestCount || (it.value() == bestCount && it.key() > best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

} // namespace

OrderSheet::OrderSheet(HeaderHandler onHeader, RowHandler onRow)
    : m_onHeader(std::move(onHeader))
    , m_onRow(std::move(onRow))
{
}

ImportError OrderSheet::read(const QString &path, OrderFileReader &reader)
{
    const ImportError error = reader.read(path, [this](QStringList &&cells, int line) {
        return addRow(std::move(cells), line);
    });
    if (error)
        return error;
    // A stop by the row handler is not a failure; finish() and the header check are skipped.
    if (m_stopped)
        return {};
    finish();
    if (!hasHeader())
        return ImportError(ImportError::Kind::NoHeader);
    return {};
}

ImportError OrderSheet::readHeaders(const QString &path, OrderFileReader &reader, QStringList *headers, int *line)
{
    // The row handler refuses the first data row, so reading ends as soon as a header is chosen
    // and a data row follows it.
    OrderSheet sheet(nullptr, [](const SheetRow &) { return false; });
    const ImportError error = sheet.read(path, reader);
    if (headers)
        *headers = sheet.headers();
    if (line)
        *line = sheet.headerLine();
    return error;
}

bool OrderSheet::addRow(QStringList &&cells, int line)
{
    if (m_stopped)
        return false;
    for (QString &cell : cells)
        cell = CellText::cleaned(cell);
    if (CellText::isBlankRow(cells))
        return true;
    if (hasHeader())
        return addDataRow({std::move(cells), line});
    m_searched.append({std::move(cells), line});
    // Until the window is full; a shorter file chooses its header in finish().
    if (m_searched.size() < headerSearchRows)
        return true;
    return chooseHeader();
}

bool OrderSheet::finish()
{
    if (m_stopped)
        return false;
    // A file with fewer non-blank rows than the window gets its header chosen here.
    if (!hasHeader() && !m_searched.isEmpty() && !chooseHeader())
        return false;
    // Short rows that nothing full follows are the summary at the end.
    m_skipped += int(m_short.size());
    m_short.clear();
    return true;
}

// The header is the first row, among the first rows of the file, that is at least as wide
// as most rows after it and holds no number or date; preamble lines are narrower, data rows
// hold values. When no row is such, the first row is taken.
bool OrderSheet::chooseHeader()
{
    qsizetype chosen = 0;
    for (qsizetype i = 0; i < m_searched.size(); ++i) {
        const QStringList &cells = m_searched.at(i).cells;
        const int width = CellText::filledWidth(cells);
        // Only the cells up to the filled width are tested.
        const bool names = std::none_of(cells.begin(), cells.begin() + width, looksLikeValue);
        // The last buffered row has nothing below it and counts as wide. With a one-cell title
        // line above 8-cell rows, the title is narrower than the common width of 8 and fails,
        // while the header row of 8 passes.
        const bool wide = i + 1 == m_searched.size()
                          || width >= commonWidth(m_searched.cbegin() + i + 1, m_searched.cend());
        if (names && wide) {
            chosen = i;
            break;
        }
    }
    const SheetRow &header = m_searched.at(chosen);
    const int width = CellText::filledWidth(header.cells);
    for (int i = 0; i < width; ++i)
        m_headers.append(CellText::header(header.cells.at(i)));
    m_headerLine = header.line;
    // Rows above the header count as skipped; blank ones never reached m_searched and are not
    // counted.
    m_skipped += int(chosen);
    if (m_onHeader)
        m_onHeader(m_headers, m_headerLine);

    // Emptying m_searched before the replay means addRow() goes straight to data rows from now on.
    QList<SheetRow> rows = std::exchange(m_searched, {});
    for (qsizetype i = chosen + 1; i < rows.size(); ++i) {
        if (!addDataRow(std::move(rows[i])))
            return false;
    }
    return true;
}

bool OrderSheet::addDataRow(SheetRow &&row)
{
    if (isSummary(row.cells)) {
        ++m_skipped;
        return true;
    }
    // Once the flag is set, short rows pass straight through.
    if (row.cells.size() < m_headers.size() && !m_shortRowsAreData) {
        if (m_short.size() < heldShortRows) {
            m_short.append(std::move(row));
            return true;
        }
        // Too many to be a summary: a file whose rows lack their last cells.
        m_shortRowsAreData = true;
    }
    // A full row first releases the short rows held before it, so they keep their place in the
    // file.
    while (!m_short.isEmpty()) {
        if (!release(m_short.takeFirst()))
            return false;
    }
    return release(std::move(row));
}

bool OrderSheet::release(SheetRow &&row)
{
    // Pads with empty cells, or drops cells beyond the header's width.
    row.cells.resize(m_headers.size());
    if (!m_onRow(row))
        m_stopped = true;
    return !m_stopped;
}

} // namespace jianjie::exchange
