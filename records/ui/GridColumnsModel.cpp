/*
 * Wraps the dataset's table model without changing its rows or columns, and overrides only how it
 * looks: per-column alignment, header titles, and a print count added to the row header. Each
 * setter emits headerDataChanged or dataChanged for just the range and roles it affects, so
 * attached views repaint.
 */
#include "GridColumnsModel.h"

namespace jianjie::records::ui {

void GridColumnsModel::setLooks(const QList<Qt::Alignment> &alignments, const QStringList &titles)
{
    m_alignments = alignments;
    m_titles = titles;
    // With no columns there is no valid range to announce, so no signal is sent.
    if (columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::TextAlignmentRole});
    }
}

void GridColumnsModel::setAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= columnCount())
        return;
    while (m_alignments.size() <= column)
        m_alignments << Qt::AlignLeft;
    m_alignments[column] = alignment;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

Qt::Alignment GridColumnsModel::alignment(int column) const { return m_alignments.value(column, Qt::AlignLeft); }

QString GridColumnsModel::title(int column) const
{
    const QString title = m_titles.value(column);
    // An empty or missing title falls back to the source model's horizontal header.
    return title.isEmpty() ? sourceModel()->headerData(column, Qt::Horizontal).toString() : title;
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.isValid())
        return QVariant::fromValue(alignment(index.column()) | Qt::AlignVCenter);
    return QIdentityProxyModel::data(index, role);
}

void GridColumnsModel::setPrintCounts(int idColumn, const QHash<qint64, int> &counts, bool replace)
{
    m_idColumn = idColumn;
    if (replace)
        m_printCounts = counts;
    else
        m_printCounts.insert(counts);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int GridColumnsModel::printCount(int row) const
{
    if (m_idColumn < 0 || m_idColumn >= columnCount() || row < 0 || row >= rowCount())
        return 0;
    // The ID is read from this row's ID column, so a null ID or an ID without a count reads as
    // zero.
    const QVariant id = index(row, m_idColumn).data(Qt::EditRole);
    return id.isNull() ? 0 : m_printCounts.value(id.toLongLong());
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return title(section);
    if (orientation == Qt::Vertical && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        const int printed = printCount(section);
        if (printed > 0) {
            if (role == Qt::ToolTipRole)
                return QStringLiteral("已打印 %1 次").arg(printed);
            // A row printed twice with header "12" shows "12 印2", and its tooltip gives the count.
            return QIdentityProxyModel::headerData(section, orientation, role).toString() + QStringLiteral(" 印")
                   + QString::number(printed);
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace jianjie::records::ui
