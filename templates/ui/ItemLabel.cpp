/*
 * A QLabel that stands for one item line or one postal digit on the paper and keeps the ItemRef
 * and line it was made for. It moves nothing itself: mouse presses, moves, releases, double clicks
 * and arrow keys become signals that the designer connects to and acts on.
 */
#include "ItemLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace jianjie::templates::ui {

ItemLabel::ItemLabel(ItemRef ref, Line line, QWidget *parent)
    : QLabel(parent)
    , m_ref(ref)
    , m_line(line)
{
    // The label paints its own background with its palette's window colour, so it covers the
    // picture underneath.
    setAutoFillBackground(true);
    // A click gives the label keyboard focus, so the arrow keys then reach keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::SizeAllCursor);
    setToolTip(QStringLiteral("双击鼠标左键可以改变字体，按下鼠标左键并移动鼠标可以调整位置"));
}

void ItemLabel::setShownText(const QString &text)
{
    setText(text);
    // The size follows the text. Items placed by their right edge are shown at the stored x minus
    // this width.
    adjustSize();
}

void ItemLabel::setTextColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

QColor ItemLabel::textColor() const { return palette().color(QPalette::WindowText); }

void ItemLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position().toPoint());
    QLabel::mousePressEvent(event);
}

void ItemLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is not switched on here, so Qt sends moves only while a button is held. The
    // position is in the label's own coordinates.
    emit moved(event->position().toPoint());
}

void ItemLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released();
}

void ItemLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ItemLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        emit nudged({-1, 0});
        break;
    case Qt::Key_Right:
        emit nudged({1, 0});
        break;
    case Qt::Key_Up:
        emit nudged({0, -1});
        break;
    case Qt::Key_Down:
        emit nudged({0, 1});
        break;
    default:
        // Any other key keeps the normal QLabel handling.
        QLabel::keyPressEvent(event);
    }
}

} // namespace jianjie::templates::ui
