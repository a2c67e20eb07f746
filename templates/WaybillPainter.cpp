/*
 * Draws one filled waybill onto a painter, whether printer page, preview sheet or designer panel,
 * through a single routine that paints the layers in a fixed order: background and postal frames
 * (design only), postal digits, amount boxes, recipient items, sender items, message boxes, then
 * the icon. A Canvas wraps the painter and the PrintUnits, turning designer positions into device
 * points and caching the last font so runs of text in one font are set up once. The mode decides
 * which layers and which items appear; paintLabel is the preview path plus a label counter.
 */
#include "WaybillPainter.h"

#include "FilledWaybill.h"
#include "PrintUnits.h"
#include "WaybillFiller.h"

#include <QFontMetricsF>
#include <QPainter>

namespace jianjie::templates {

namespace {

using Mode = WaybillPainter::Mode;

class Canvas
{
public:
    Canvas(QPainter &painter, const PrintUnits &units)
        : p(painter)
        , u(units)
    {
    }

    // The text with its top-left corner at the device point of `at`.
    void text(const QString &text, QPointF at, const LabelFont &font)
    {
        if (text.isEmpty())
            return;
        // Texts in a row often share their font: the digits, the lines of a box.
        if (!m_font || !(*m_font == font)) {
            // The cache holds a pointer to the caller's LabelFont, so the font must outlive the
            // next text call; every font used here belongs to the waybill being drawn.
            m_font = &font;
            m_sized = font.sized(u.pointSize(font, *p.device()));
            // drawText places the baseline at the given y, so the ascent is added below to make
            // `at` the text's top-left corner.
            m_ascent = QFontMetricsF(m_sized, p.device()).ascent();
            p.setFont(m_sized);
            p.setPen(font.colour);
        }
        const QPoint corner = u.toDevice(at);
        p.drawText(QPointF(corner.x(), corner.y() + m_ascent), text);
    }

    QRect rect(const QRect &designer) const
    {
        return {u.toDevice(designer.topLeft()), u.sizeToDevice(designer.size())};
    }

    void outline(const QRect &designer, const QColor &colour, Qt::PenStyle style, const QBrush &fill = Qt::NoBrush)
    {
        // The outline sets its own pen, so the cached font state no longer matches the painter;
        // clearing it makes the next text call restore font and colour.
        m_font = nullptr;
        p.setPen(QPen(colour, 0, style));
        p.setBrush(fill);
        p.drawRect(rect(designer));
    }

    QPainter &p;
    const PrintUnits &u;

private:
    const LabelFont *m_font = nullptr;
    QFont m_sized;
    qreal m_ascent = 0;
};

void drawDigits(Canvas &canvas, const FilledDigits &row, Mode mode)
{
    // In print mode a row whose first digit was not filled is skipped whole, leaving no stray
    // digits on the paper.
    if (!row.exists || (mode == Mode::Print && !row.digits[0].filled))
        return;
    const QPoint first = row.digits[0].pos;
    for (size_t n = 0; n < row.digits.size(); ++n) {
        const FilledText &digit = row.digits[n];
        // Only the designer draws each digit at its stored position; print and preview space them
        // from the first digit, converting the stored pitch with the units' scale and dividing by
        // 10, so a pitch of 70 at scale s puts each digit 7·s further right.
        const QPointF at = mode == Mode::Design ? QPointF(digit.pos)
                                                : QPointF(first.x() + n * row.pitch * canvas.u.scale() / 10.0, first.y());
        canvas.text(digit.text, at, row.font);
    }
}

// `labelNumber`: what an item named 标签序号 shows on a label sheet; null elsewhere.
void drawItems(Canvas &canvas, const QList<FilledItem> &items, bool recipients, Mode mode,
               const QString &labelNumber = {})
{
    for (const FilledItem &item : items) {
        if (!item.line1.visible || (mode == Mode::Print && !item.line1.filled))
            continue;
        // Printing turns an item named 收 into the literal mark "收", whatever its line holds.
        const bool asRecipientMark = mode == Mode::Print && recipients
            && item.fieldName == WaybillFiller::recipientName;
        // labelNumber is null unless paintLabel supplied it, so ordinary paints never replace
        // 标签序号.
        const bool asLabelNumber = recipients && !labelNumber.isNull() && item.fieldName == WaybillFiller::labelNumberName;
        const QString &text = asRecipientMark ? WaybillFiller::recipientName
            : asLabelNumber                   ? labelNumber
                                              : item.line1.text;
        canvas.text(text, item.line1.pos, item.font);
        if (item.line2.visible)
            canvas.text(item.line2.text, item.line2.pos, item.font);
    }
}

void draw(QPainter &painter, const FilledWaybill &waybill, const PrintUnits &units, Mode mode,
          const QString &labelNumber)
{
    // save and restore keep the caller's pen, brush and font unchanged after drawing.
    painter.save();
    Canvas canvas(painter, units);

    if (mode == Mode::Design) {
        if (!waybill.background.isNull())
            painter.drawImage(canvas.rect(QRect(QPoint(0, 0), waybill.background.size())), waybill.background);
        if (waybill.postFramesVisible) {
            for (const QRect &frame : waybill.postFrames())
                canvas.outline(frame, Qt::red, Qt::SolidLine, Qt::white);
        }
    }

    drawDigits(canvas, waybill.sxrPost, mode);
    drawDigits(canvas, waybill.fxrPost, mode);

    // The preview leaves out the amount boxes.
    if (mode != Mode::Preview) {
        for (const FilledText &box : waybill.amount.boxes) {
            if (box.visible)
                canvas.text(box.text, box.pos, waybill.amount.font);
        }
    }

    drawItems(canvas, waybill.recipients, true, mode, labelNumber);
    drawItems(canvas, waybill.senders, false, mode);

    for (const FilledMessage &box : waybill.messages) {
        if (mode == Mode::Design)
            canvas.outline(box.rect, Qt::gray, Qt::DotLine);
        const QStringList lines = box.lines();
        // Each message line sits one linePitch below the previous one, from the box's top-left
        // corner.
        for (qsizetype g = 0; g < lines.size(); ++g)
            canvas.text(lines.at(g), QPointF(box.rect.x(), box.rect.y() + g * box.linePitch()), box.font);
    }

    if (waybill.icon.visible) {
        if (!waybill.icon.picture.isNull())
            painter.drawImage(canvas.rect(waybill.icon.rect), waybill.icon.picture);
        else if (mode == Mode::Design)
            canvas.outline(waybill.icon.rect, Qt::gray, Qt::DashLine);
    }
    painter.restore();
}

} // namespace

void WaybillPainter::paint(QPainter &painter, const FilledWaybill &waybill, const PrintUnits &units, Mode mode)
{
    draw(painter, waybill, units, mode, {});
}

void WaybillPainter::paintLabel(QPainter &painter, const FilledWaybill &waybill, const PrintUnits &units, int counter)
{
    draw(painter, waybill, units, Mode::Preview, counterText(counter));
}

QString WaybillPainter::counterText(int counter)
{
    // Width 2 with '0' padding: 5 gives "05", 12 gives "12", 123 stays "123".
    return QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
}

} // namespace jianjie::templates
