/*
 * Strips the invisible guards a spreadsheet export puts around cell text, and reports on whole
 * rows: whether every cell is empty and where the last filled cell ends. header() runs cleaned()
 * first, then also drops BOM characters and trims on both sides, so column names can be compared.
 */
#include "CellText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

bool isTrailingBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

} // namespace

QString CellText::cleaned(const QString &raw)
{
    qsizetype begin = 0;
    qsizetype end = raw.size();
    // Only tabs are dropped at the front, so leading spaces stay as written.
    while (begin < end && raw.at(begin) == u'\t')
        ++begin;
    while (end > begin && isTrailingBlank(raw.at(end - 1)))
        --end;
    QStringView text = QStringView(raw).sliced(begin, end - begin);
    // Example: `="0123"` has size 7, so sliced(2, 4) gives 0123; `=""` (size 3) unwraps to an
    // empty string.
    if (text.size() >= 3 && text.startsWith(u"=\"") && text.endsWith(u'"')) {
        // Inside the formula's quotes a quote is written twice.
        QString inner = text.sliced(2, text.size() - 3).toString();
        inner.replace(u"\"\""_s, u"\""_s);
        return inner;
    }
    // When nothing was cut, the original string is returned as is instead of being rebuilt from
    // the view.
    if (begin == 0 && end == raw.size())
        return raw;
    return text.toString();
}

QString CellText::header(const QString &raw)
{
    QString text = cleaned(raw);
    text.remove(QChar(0xFEFF));
    return text.trimmed();
}

bool CellText::isBlankRow(const QStringList &cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString &cell) { return cell.isEmpty(); });
}

int CellText::filledWidth(const QStringList &cells)
{
    int width = int(cells.size());
    while (width > 0 && cells.at(width - 1).isEmpty())
        --width;
    return width;
}

} // namespace jianjie::exchange
