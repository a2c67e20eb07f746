/*
 * Relays a ClientDataset's change signals to item views as the model's begin/end notifications,
 * with each one marked by m_announcing so that fetchMore() does not start a fetch while another
 * change is being announced. Reads go straight to the dataset by row and column. setData makes the
 * row current, enters edit only when the dataset is browsing, sets the field and posts, and turns
 * any exception into errorOccurred. Fetching follows the dataset's own packets and stops after a
 * failure until the dataset resets.
 */
#include "DatasetModel.h"

#include <QScopedValueRollback>

namespace jianjie::data {

DatasetModel::DatasetModel(ClientDataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    Q_ASSERT(dataset);
    // Every announcement runs guarded, see fetchMore().
    auto announce = [this](auto &&call) {
        // The rollback restores m_announcing's earlier value on exit, so nested announcements keep
        // it true until the outermost one ends.
        const QScopedValueRollback guard(m_announcing, true);
        call();
    };
    connect(dataset, &ClientDataset::aboutToReset, this, [=, this] { announce([this] { beginResetModel(); }); });
    connect(dataset, &ClientDataset::reset, this, [=, this] {
        // A reset means the dataset was loaded again, so a fetch that failed earlier may be tried
        // anew.
        m_fetchFailed = false;
        announce([this] { endResetModel(); });
    });
    connect(dataset, &ClientDataset::rowsAboutToBeInserted, this,
            [=, this](int first, int last) { announce([&] { beginInsertRows({}, first, last); }); });
    connect(dataset, &ClientDataset::rowsInserted, this, [=, this] { announce([this] { endInsertRows(); }); });
    connect(dataset, &ClientDataset::rowsAboutToBeRemoved, this,
            [=, this](int first, int last) { announce([&] { beginRemoveRows({}, first, last); }); });
    connect(dataset, &ClientDataset::rowsRemoved, this, [=, this] { announce([this] { endRemoveRows(); }); });
    connect(dataset, &ClientDataset::rowChanged, this, [=, this](int row) {
        // With no fields there is no valid index to name the changed row, so nothing is announced.
        if (columnCount() > 0)
            announce([&] { emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole}); });
    });
    // The pointer already reads null here; views learn that the rows are gone.
    connect(dataset, &QObject::destroyed, this, [=, this] {
        // The reset has nothing in between: with the pointer null, rowCount and columnCount report
        // zero afterwards.
        announce([this] {
            beginResetModel();
            endResetModel();
        });
    });
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table, so a valid parent has no children.
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The edit role returns the same value as the display role, so editors start from the stored
    // value.
    return m_dataset->value(index.row(), index.column());
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataset)
        return {};
    // Row headers number rows from 1, not 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_dataset->fieldCount() ? QVariant(m_dataset->field(section).name) : QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_dataset)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // Whether a cell can be edited follows the dataset's own read-only rule for that field.
    if (!m_dataset->isReadOnlyField(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    ClientDataset &dataset = *m_dataset;
    const QVariant &old = dataset.value(index.row(), index.column());
    // An editor closed without a change is no edit; an empty editor over NULL is none either.
    if (old == value || (old.isNull() && value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return true;
    try {
        // The dataset edits only its current row, so the row is moved to first; a failed move ends
        // the edit with false.
        if (dataset.currentRow() != index.row() && !dataset.moveTo(index.row()))
            return false;
        // An edit or insert already in progress is joined rather than started, and only an edit
        // that this call began is cancelled when setting the value fails.
        const bool started = dataset.state() == ClientDataset::State::Browse;
        if (started && !dataset.edit())
            return false;
        try {
            dataset.setFieldValue(index.column(), value);
        } catch (...) {
            if (started)
                dataset.cancel();
            // The exception is rethrown so that the outer handler reports it.
            throw;
        }
        // When this call joined an existing edit, the post also commits that edit's earlier
        // changes to the row.
        return dataset.post();
    } catch (const std::exception &e) {
        emit errorOccurred(QString::fromUtf8(e.what()));
        return false;
    }
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level has rows to fetch, and a failed fetch stops further requests.
    return !parent.isValid() && m_dataset && !m_fetchFailed && m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    // Asked from a slot of one of our own signals, a fetch would start a change inside
    // the one being announced; views ask again from their next layout pass.
    if (m_announcing || !canFetchMore(parent))
        return;
    try {
        m_dataset->fetchMore();
    } catch (const std::exception &e) {
        // The flag is set before the signal, so a slot that asks again gets false from
        // canFetchMore.
        m_fetchFailed = true;
        emit errorOccurred(QString::fromUtf8(e.what()));
    }
}

} // namespace jianjie::data
