#pragma once
#include <cstdint>

namespace app {

// One display: its rectangle and the part of it not taken by panels and docks,
// both in desktop coordinates.
struct MonitorInfo {
    int x = 0, y = 0, width = 0, height = 0;
    int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
    uint8_t primary = 0;
    // The display the main window is on (the first display before the window exists).
    uint8_t current = 0;
};

} // namespace app
