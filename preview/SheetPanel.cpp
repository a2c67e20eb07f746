/*
 * A white widget whose contents come from a callback supplied by its owner. pixels converts a size
 * in tenths of a millimetre into the fixed pixel size the owner gives the panel.
 */
#include "SheetPanel.h"

#include "DesignerScale.h"

#include <QPainter>

namespace jianjie::preview {

SheetPanel::SheetPanel(Painter painter, QWidget *parent)
    : QWidget(parent)
    , m_painter(std::move(painter))
{
    setObjectName(QStringLiteral("sheet"));
}

QSize SheetPanel::pixels(QSize tenthMm, double zoom)
{
    using templates::DesignerScale;
    // Zoom is pixels per millimetre, so 2100 tenths at zoom 2.0 give 2.0 × 2100 / 10 = 420 pixels.
    return {DesignerScale::round(zoom * tenthMm.width() / 10.0), DesignerScale::round(zoom * tenthMm.height() / 10.0)};
}

void SheetPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Filled before the callback runs, so every repaint draws onto a fresh white sheet.
    painter.fillRect(rect(), Qt::white);
    if (m_painter)
        m_painter(painter);
}

} // namespace jianjie::preview
