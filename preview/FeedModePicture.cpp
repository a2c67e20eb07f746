/*
 * Paints the 72×54 thumbnail of one feeding mode from its FeedingModes entry: a grey slot, the
 * sheet drawn lying or standing according to its size, the envelope placed by the mode's side, and
 * a blue feed arrow at the right edge.
 */
#include "FeedModePicture.h"

#include "FeedingModes.h"

#include <QPainter>
#include <QPainterPath>

namespace jianjie::preview {

QPixmap FeedModePicture::draw(int picture)
{
    const FeedingModes::Mode &mode = FeedingModes::mode(picture);
    QPixmap pixmap(Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The printer's slot, and the sheet standing in it.
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawRoundedRect(QRectF(4, 40, 64, 12), 3, 3);
    // A sheet wider than it is tall, such as 2970×2100, is drawn lying at 48×32; any other sheet
    // is drawn standing at 28×40.
    const bool wide = mode.sheet.width() > mode.sheet.height();
    const QRectF sheet = wide ? QRectF(12, 12, 48, 32) : QRectF(22, 4, 28, 40);
    p.setBrush(Qt::white);
    p.drawRect(sheet);

    // The envelope on the sheet.
    QRectF envelope;
    switch (mode.side) {
    case FeedingModes::Side::Left:
        envelope = QRectF(sheet.left() + 2, sheet.top() + 4, sheet.width() / 2, sheet.height() - 8);
        break;
    case FeedingModes::Side::Right:
        // Right starts 2 px left of the sheet's centre: a 48 px sheet at x 12 has its centre at
        // 36, so the envelope spans x 34 to 58.
        envelope = QRectF(sheet.center().x() - 2, sheet.top() + 4, sheet.width() / 2, sheet.height() - 8);
        break;
    case FeedingModes::Side::Top:
        envelope = QRectF(sheet.left() + 3, sheet.top() + 2, sheet.width() - 6, sheet.height() / 2);
        break;
    }
    // Picture Count, the last mode, is drawn in green; every other mode is drawn in red.
    const bool ems = picture == FeedingModes::Count;
    p.setPen(QPen(ems ? QColor(0x00, 0x66, 0x33) : QColor(0xb0, 0x30, 0x30), 1));
    p.setBrush(ems ? QColor(0xe0, 0xf2, 0xe6) : QColor(0xfb, 0xee, 0xd8));
    p.drawRect(envelope);
    p.drawLine(envelope.topLeft(), envelope.center());
    p.drawLine(envelope.topRight(), envelope.center());

    // Feed: down into the slot; pictures 4 and 5 lay the envelope upside down.
    const bool reversed = picture == 4 || picture == 5;
    QPainterPath arrow;
    const qreal x = 66;
    // When reversed, the arrow runs from y 36 up to 6 with its head at 6; otherwise it runs from 6
    // down to 36.
    arrow.moveTo(x, reversed ? 36 : 6);
    arrow.lineTo(x, reversed ? 6 : 36);
    p.setPen(QPen(QColor(0x20, 0x50, 0xb0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    const qreal tip = reversed ? 6 : 36;
    const qreal back = reversed ? 12 : 30;
    p.drawLine(QPointF(x, tip), QPointF(x - 3, back));
    p.drawLine(QPointF(x, tip), QPointF(x + 3, back));
    return pixmap;
}

} // namespace jianjie::preview
