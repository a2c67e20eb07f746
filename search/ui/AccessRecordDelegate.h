#pragma once

#include <QStyledItemDelegate>

namespace jianjie::search::ui {

// Draws one access record as a panel: who, date and time, what was done, and the SQL text
// in a box below. Reads the row's other columns by their header names. Its parent is the view.
class AccessRecordDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int panelHeight = 104;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace jianjie::search::ui
