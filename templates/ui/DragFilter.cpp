/*
 * Turns mouse events of the watched widget into drag signals while mostly letting the widget keep
 * its own handling of them. Only left-button presses, releases and double-clicks signal; every
 * move signals.
 */
#include "DragFilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace jianjie::templates::ui {

DragFilter::DragFilter(QWidget *watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

// Presses and releases still reach the widget; a move is swallowed only while the left button is
// held, and a left double-click is always swallowed.
bool DragFilter::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            emit pressed(mouse->position().toPoint());
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Emitted on every move, button held or not, so receivers must track whether a press
        // started a drag.
        emit moved(mouse->position().toPoint());
        return mouse->buttons().testFlag(Qt::LeftButton);
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit released();
        return false;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        emit doubleClicked();
        return true;
    default:
        return false;
    }
}

} // namespace jianjie::templates::ui
