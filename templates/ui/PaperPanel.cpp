/*
 * Draws the paper: a white widget with the picture at its top-left, unscaled, and a translucent
 * grey band over the margins the printer cannot reach. Setting either one stores it and repaints.
 * Mouse tracking lets it report pointer moves over bare paper.
 */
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
    // With tracking on, moves arrive with no button held, so mouseMoved fires while hovering.
    // Moves over child labels go to the labels instead.
    setMouseTracking(true);
}

void PaperPanel::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PaperPanel::setUnprintable(const QMargins &margins)
{
    m_unprintable = margins;
    update();
}

void PaperPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_picture);
    // All-zero margins mean no band.
    if (m_unprintable.isNull())
        return;
    const QRect paper = rect();
    const QRect printable = paper.marginsRemoved(m_unprintable);
    // The band is the paper minus the printable rectangle. QRegion splits it into rectangles, and
    // each is filled with the translucent colour so the picture still shows through.
    const QRegion band = QRegion(paper).subtracted(printable);
    for (const QRect &part : band)
        painter.fillRect(part, bandColour);
}

void PaperPanel::mouseMoveEvent(QMouseEvent *)
{
    emit mouseMoved();
}

} // namespace jianjie::templates::ui
