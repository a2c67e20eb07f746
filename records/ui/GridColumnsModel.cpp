#include "GridColumnsModel.h"

namespace jianjie::records::ui {

void GridColumnsModel::setLooks(const QList<Qt::Alignment> &alignments, const QStringList &titles)
{
    m_alignments = alignments;
    m_titles = titles;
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
    return title.isEmpty() ? sourceModel()->headerData(column, Qt::Horizontal).toString() : title;
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.isValid())
        return QVariant::fromValue(alignment(index.column()) | Qt::AlignVCenter);
    return QIdentityProxyModel::data(index, role);
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return title(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace jianjie::records::ui
