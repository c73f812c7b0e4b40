#pragma once
#include "TD/View/TDFrameEntry.h"

// A hot-spot button of a screen layout: its picture grows a little while the
// pointer is over it.
struct TDButtonFrame : TDFrameEntry {
    bool hover = false;
    float hoverScale = 1.0f;

    // Hover uses strict bounds; clicks (HUDWindow::ButtonAt) include the edges.
    bool Contains(float px, float py) const { return px > x && px < x + width && py > y && py < y + height; }
    bool ContainsInclusive(float px, float py) const
    {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    // Grows by dt x 0.5 up to 1.1 while hovered, shrinks by dt down to 1.0.
    void UpdateHover(float dt);
};
