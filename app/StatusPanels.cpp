/*
 * Computes the six panel widths for a status bar of a given width.
 */
#include "StatusPanels.h"

#include <algorithm>
#include <numeric>

namespace jianjie::app {

std::array<int, StatusPanels::count> StatusPanels::widths(int barWidth)
{
    std::array<int, count> widths = fixedWidths;
    const int fixed = std::accumulate(fixedWidths.cbegin(), fixedWidths.cend(), 0);
    // The fixed widths add up to 408, so a 1000-pixel bar gives panel 1 592 pixels, and any bar
    // narrower than 408 gives it 0.
    widths[message] = std::max(0, barWidth - fixed);
    return widths;
}

} // namespace jianjie::app
