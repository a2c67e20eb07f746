#pragma once

#include <array>

namespace jianjie::app {

// Widths of the main window's six status panels: panel 1 takes whatever the fixed panels
// around it leave of the bar.
struct StatusPanels {
    static constexpr int count = 6;
    static constexpr int message = 1;
    static constexpr int position = 3;
    static constexpr int clock = 5;
    static constexpr std::array<int, count> fixedWidths{50, 0, 40, 150, 40, 128};

    static std::array<int, count> widths(int barWidth);
};

} // namespace jianjie::app
