/*
 * Works out how many labels fit across and down the sheet as it lies in the printer, then maps
 * records to sheets and cells. The constructor fixes the grid once, and every other method reads
 * m_across and m_down. A bad size leaves both at 0, so perSheet is 0 and sheetCount, labelsOn and
 * cellOriginsMm all give nothing.
 */
#include "LabelGrid.h"

#include <algorithm>

namespace jianjie::templates {

using Feed = TemplateRecord::FeedDirection;

LabelGrid::LabelGrid(QSize label, QSize paper, Feed direction)
    : m_label(label)
    , m_paper(paper)
    , m_direction(direction)
{
    // The counts stay 0 on a bad size, so the divisions below never divide by zero; error() then
    // reports BadSize.
    if (label.width() <= 0 || label.height() <= 0 || paper.width() <= 0 || paper.height() <= 0)
        return;
    const QSize sheet = sheetSize();
    // Integer division drops any part label that would overhang: a sheet 2100 wide with labels 700
    // wide gives 3 across, and 2970 tall with labels 1000 tall gives 2 down.
    m_across = sheet.width() / label.width();
    m_down = sheet.height() / label.height();
}

LabelGrid::Error LabelGrid::error() const
{
    if (m_label.width() <= 0 || m_label.height() <= 0 || m_paper.width() <= 0 || m_paper.height() <= 0)
        return Error::BadSize;
    return perSheet() == 0 ? Error::LabelTooBig : Error::None;
}

qint64 LabelGrid::sheetCount(qint64 records) const
{
    const int per = perSheet();
    if (per == 0 || records <= 0)
        return 0;
    // Ceiling division: 7 records at 6 per sheet give (7 + 5) / 6 = 2 sheets.
    return (records + per - 1) / per;
}

qint64 LabelGrid::firstRecord(qint64 sheet) const
{
    // Sheets below 1 count as sheet 1; sheet 3 at 6 per sheet starts at record 12.
    return (std::max<qint64>(sheet, 1) - 1) * perSheet();
}

int LabelGrid::labelsOn(qint64 sheet, qint64 records) const
{
    if (sheet < 1 || sheet > sheetCount(records))
        return 0;
    // The last sheet holds only the remainder: 7 records at 6 per sheet put min(6, 7 − 6) = 1
    // label on sheet 2.
    return int(std::min<qint64>(perSheet(), records - firstRecord(sheet)));
}

QPointF LabelGrid::cellOriginMm(int cell) const
{
    if (m_down <= 0)
        return {};
    // With 2 rows down, cell 3 is column 1, row 1; for a 700 × 1000 label, tenths of a millimetre
    // divided by 10 give (70, 100) mm.
    const int column = cell / m_down;
    const int row = cell % m_down;
    return {m_label.width() * column / 10.0, m_label.height() * row / 10.0};
}

QList<QPointF> LabelGrid::cellOriginsMm() const
{
    QList<QPointF> cells;
    for (int cell = 0; cell < perSheet(); ++cell)
        cells.append(cellOriginMm(cell));
    return cells;
}

QSize LabelGrid::sheetSize() const
{
    // For 水平 a 2100 × 2970 paper lies as 2970 × 2100.
    return m_direction == Feed::Vertical ? m_paper : m_paper.transposed();
}

printing::PaperSetup LabelGrid::paperSetup() const
{
    // The size passes unchanged; only the orientation expresses the turn.
    return {m_direction == Feed::Vertical ? QPageLayout::Portrait : QPageLayout::Landscape, m_paper.width(),
            m_paper.height()};
}

} // namespace jianjie::templates
