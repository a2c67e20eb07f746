#include "PaperPanel.h"

#include <QPainter>

namespace jianjie::templates::ui {

PaperPanel::PaperPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_xf"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setMouseTracking(true);
}

void PaperPanel::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PaperPanel::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void PaperPanel::mouseMoveEvent(QMouseEvent *)
{
    emit mouseMoved();
}

} // namespace jianjie::templates::ui
