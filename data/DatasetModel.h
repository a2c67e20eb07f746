#pragma once

#include "ClientDataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace jianjie::data {

// Shows a ClientDataset in item views: one column per field, rows fetched in the
// dataset's packets as the view scrolls, and edits made through the dataset's
// edit / post path so its record rules run. Following the current row is the
// window's job.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DatasetModel(ClientDataset *dataset, QObject *parent = nullptr);

    ClientDataset *dataset() const { return m_dataset; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Makes the row current, edits the field and posts; false when the value does not
    // fit the field, a rule stopped the post, or the service failed.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // A fetch or an edit failed; the text is for logs, not for users.
    void errorOccurred(const QString &message);

private:
    QPointer<ClientDataset> m_dataset;
    // A failed fetch is not retried until the dataset opens again, or a view would
    // ask for the same packet over and over.
    bool m_fetchFailed = false;
    bool m_announcing = false;
};

} // namespace jianjie::data
