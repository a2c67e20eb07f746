/*
 * Turns a field and a font into an edit box width in pixels, using whole-number tenths so that
 * halves round exactly.
 */
#include "EditBoxWidth.h"

#include <QFont>

#include <algorithm>

namespace jianjie::entry {

namespace {

// tenths / 10 to the nearest whole number, halves to even; whole-number arithmetic so that
// 49.5 is exactly a half.
int roundTenths(qint64 tenths)
{
    const qint64 whole = tenths / 10;
    const qint64 rest = tenths % 10;
    // For example, 495 tenths gives 49 rest 5; 49 is odd, so the result is 50, while 485 gives 48.
    if (rest > 5 || (rest == 5 && whole % 2 != 0))
        return int(whole + 1);
    return int(whole);
}

} // namespace

int EditBoxWidth::pointSize(const QFont &font, int dpi)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0 && dpi > 0)
        return (font.pixelSize() * 72 * 2 + dpi) / (2 * dpi);
    return qRound(font.pointSizeF());
}

int EditBoxWidth::of(const data::FieldDef &field, int points, int minimum, int room)
{
    // Tenths of size × points × 0.9. For example, size 10 at 9 points gives 810 tenths, which is
    // 81.
    int width = std::max(roundTenths(qint64(field.size) * points * 9), minimum);
    switch (field.type) {
    case data::FieldType::DateTime:
        // Dates and numbers replace the text width outright, so `minimum` does not apply to them;
        // only `room` does.
        width = roundTenths(qint64(points) * 12 * 7);
        break;
    case data::FieldType::Integer:
    case data::FieldType::Real:
        width = roundTenths(qint64(points) * 20 * 7);
        break;
    default:
        break;
    }
    return std::min(width, room);
}

} // namespace jianjie::entry
