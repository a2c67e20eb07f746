/*
 * Static arithmetic on designer pixels. Positions are clamped, recentred, or offset by pitches and
 * nudge steps given in tenths of a millimetre, which become value × S / 10 pixels. Pixel values
 * are turned back into millimetre text for the status line.
 */
#include "DesignerGeometry.h"

#include "DesignerScale.h"

#include <algorithm>
#include <cmath>

namespace jianjie::templates::ui {

QPoint DesignerGeometry::clampedIntoPaper(QPoint pos, QSize paper)
{
    // Example with a 400 pixel edge: −5 becomes 0, 410 becomes 392, and exactly 400 stays 400.
    const auto clamp = [](int value, int extent) {
        if (value < 0)
            return 0;
        return value > extent ? extent - 8 : value;
    };
    return {clamp(pos.x(), paper.width()), clamp(pos.y(), paper.height())};
}

QPoint DesignerGeometry::broughtBack(QPoint pos, QSize paper)
{
    const int w = paper.width();
    const int h = paper.height();
    QPoint back = pos;
    // The margins tested are 10 pixels across and 5 down. With 300×200 paper an x of 295 moves to
    // 150, and a y of 198 moves to 120.
    if (pos.x() < 0 || pos.x() > w - 10)
        back.setX(DesignerScale::round(w / 2.0));
    if (pos.y() < 0 || pos.y() > h - 5)
        back.setY(DesignerScale::round(h / 2.0 + 20));
    return back;
}

int DesignerGeometry::digitLeft(int firstLeft, int n, qint32 pitch, double scale)
{
    // Digits are `pitch` tenths of a millimetre apart: with pitch 50 and scale 4, digit 3 lies 40
    // pixels right of the first.
    return DesignerScale::round((n - 1) * double(pitch) * scale / 10) + firstLeft;
}

QPoint DesignerGeometry::frameTopLeft(int digitLeft, int firstDigitTop)
{
    return {digitLeft - 4, firstDigitTop - 3};
}

QPoint DesignerGeometry::centred(QSize box, QSize panel)
{
    // The 2 pixel floor keeps the panel at the box's corner when the panel is larger than the box.
    return {std::max(2, DesignerScale::round((box.width() - panel.width()) / 2.0)),
            std::max(2, DesignerScale::round((box.height() - panel.height()) / 2.0))};
}

int DesignerGeometry::screenPointSize(qint32 size, double scale)
{
    return size > 0 ? DesignerScale::round(size * scale / DesignerScale::Fine) : 0;
}

QPoint DesignerGeometry::nudged(QPoint origin, QPoint steps, double scale)
{
    return origin + QPoint(DesignerScale::round(steps.x() * scale / 10),
                           DesignerScale::round(steps.y() * scale / 10));
}

QString DesignerGeometry::millimetres(int pixels, double scale)
{
    // Example at scale 4: 2 pixels give ".50", −2 give "-.50", 50 give "12.50"; a negative value
    // that rounds to ".00" loses its minus sign.
    const double mm = pixels / scale;
    QString text = QString::number(std::abs(mm), 'f', 2);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    return mm < 0 && text != QStringLiteral(".00") ? QLatin1Char('-') + text : text;
}

QString DesignerGeometry::positionText(QPoint pos, double scale)
{
    return QStringLiteral("当前位置（  ") + millimetres(pos.x(), scale) + QStringLiteral("mm, ")
           + millimetres(pos.y(), scale) + QStringLiteral("mm  ）");
}

QString DesignerGeometry::secondLinePositionText(int k, int textBytes, QPoint pos, double scale)
{
    return QStringLiteral("当前位置（ 折行内容 %1 %2 ").arg(k).arg(textBytes) + millimetres(pos.x(), scale)
           + QStringLiteral("mm, ") + millimetres(pos.y(), scale) + QStringLiteral("mm  ）");
}

} // namespace jianjie::templates::ui
