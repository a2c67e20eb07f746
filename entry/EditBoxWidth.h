#pragma once

#include "ServiceConnection.h"

class QFont;

namespace jianjie::entry {

// The width of an input window's edit box, from its field and its font: text by the field's
// size, dates and numbers by fixed counts of characters, never narrower than the window's
// minimum nor wider than the room beside the captions.
class EditBoxWidth
{
public:
    // The font's size in whole points, as the width rules count it: a font set in pixels is
    // converted at `dpi` and rounded half away from zero (14 pixels at 96 dpi is 11 points).
    static int pointSize(const QFont &font, int dpi);

    // round(size × points × 0.9), at least `minimum`; a date round(points × 12 × 0.7), a whole
    // or decimal number round(points × 20 × 0.7); then cut to `room`. Halves round to even.
    static int of(const data::FieldDef &field, int points, int minimum, int room);
};

} // namespace jianjie::entry
