#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry::ui {

// Keeps a view's current row and a dataset's current row the same, both ways: a click in
// the view moves the dataset, a move of the dataset selects the row in the view.
class CurrentRowLink : public QObject
{
    Q_OBJECT

public:
    // The view must show a model over `dataset`, one row per dataset row.
    CurrentRowLink(QAbstractItemView *view, data::ClientDataset *dataset);

signals:
    // The user chose a row in the view and the dataset moved there.
    void moved();

private:
    void showCurrent();
    void follow(int row);

    QPointer<QAbstractItemView> m_view;
    QPointer<data::ClientDataset> m_dataset;
    bool m_moving = false;
};

} // namespace jianjie::entry::ui
