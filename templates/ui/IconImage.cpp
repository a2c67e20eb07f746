/*
 * Paints the icon on the paper and gives it a DragFilter, whose signals let other code move it by
 * mouse.
 */
#include "IconImage.h"

#include "DragFilter.h"

#include <QPainter>

namespace jianjie::templates::ui {

IconImage::IconImage(QWidget *parent)
    : QWidget(parent)
    , m_mouse(new DragFilter(this))
{
    setObjectName(QStringLiteral("TuBiaoImage"));
    setCursor(Qt::SizeAllCursor);
    setToolTip(QStringLiteral("双击鼠标左键可以调整图标，按下鼠标左键并移动鼠标可以调整位置"));
}

void IconImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    // Schedules a repaint so the new picture shows at once.
    update();
}

void IconImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A null picture is drawn as a dashed outline; the rectangle is shrunk by one pixel so the
    // right and bottom lines fall inside the widget.
    if (!m_picture.isNull()) {
        painter.drawImage(rect(), m_picture);
        return;
    }
    painter.setPen(QPen(Qt::gray, 0, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace jianjie::templates::ui
