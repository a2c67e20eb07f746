#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QList>
#include <QStringList>

namespace jianjie::records::ui {

// The record grid's model over the dataset's: each column shows the alignment and title
// its layout gives it, and the row header of a record printed before how often it was ("12 印2").
class GridColumnsModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Looks by source column; columns past the lists show left-aligned under their field name.
    void setLooks(const QList<Qt::Alignment> &alignments, const QStringList &titles);
    void setAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment alignment(int column) const;
    QString title(int column) const;

    // How often records were printed, by the ID in source column `idColumn`; merged with the
    // counts known unless `replace`.
    void setPrintCounts(int idColumn, const QHash<qint64, int> &counts, bool replace);
    int printCount(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Qt::Alignment> m_alignments;
    QStringList m_titles;
    int m_idColumn = -1;
    QHash<qint64, int> m_printCounts;
};

} // namespace jianjie::records::ui
