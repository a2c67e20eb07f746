/*
 * Ties a table view to a ClientDataset in both directions. Dataset row changes and resets select
 * the matching view row. Clicks or activation in the view move the dataset. m_moving stops the
 * dataset's own notifications, raised while follow moves it, from being echoed back into the view
 * mid-move.
 */
#include "CurrentRowLink.h"

#include "ClientDataset.h"

#include <QAbstractItemView>
#include <QScopedValueRollback>

namespace jianjie::entry::ui {

using data::ClientDataset;

CurrentRowLink::CurrentRowLink(QAbstractItemView *view, ClientDataset *dataset)
    : QObject(view)
    , m_view(view)
    , m_dataset(dataset)
{
    connect(dataset, &ClientDataset::currentRowChanged, this, &CurrentRowLink::showCurrent);
    connect(dataset, &ClientDataset::reset, this, &CurrentRowLink::showCurrent);
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { follow(index.row()); });
    connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) { follow(index.row()); });
    // Selects the dataset's current row at once, before any signal arrives.
    showCurrent();
}

void CurrentRowLink::showCurrent()
{
    if (m_moving || !m_view || !m_view->model() || !m_dataset)
        return;
    const int row = m_dataset->currentRow();
    const QModelIndex current = m_view->currentIndex();
    // A row outside the view's model, such as -1 on an empty dataset, clears the selection
    // instead.
    if (row < 0 || row >= m_view->model()->rowCount()) {
        m_view->clearSelection();
        return;
    }
    // Keeps the column the user is in, so a row move does not jump back to column 0.
    const QModelIndex index = m_view->model()->index(row, current.isValid() ? current.column() : 0);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

void CurrentRowLink::follow(int row)
{
    if (!m_dataset || !m_dataset->isOpen() || row < 0 || row >= m_dataset->recordCount())
        return;
    bool moved = false;
    {
        const QScopedValueRollback guard(m_moving, true);
        try {
            moved = m_dataset->moveTo(row);
        } catch (const std::exception &) {
            moved = false;
        }
    }
    // After a refused or failed move, the view is put back on the dataset's actual row; moved is
    // emitted either way.
    if (!moved)
        showCurrent();
    emit this->moved();
}

} // namespace jianjie::entry::ui
