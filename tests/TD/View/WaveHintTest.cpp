#include "TD/View/TDWaveHints.h"

#include <gtest/gtest.h>

namespace {

// A hint stays inside the design area and clear of the top and bottom bars,
// starting at its spawner where it can.
TEST(WaveHintTest, FramePlacement)
{
    const struct {
        float x, y, expectX, expectY;
    } cases[] = {
        {300.7f, 300.2f, 300.0f, 300.0f},
        {-200.0f, 400.0f, 0.0f, 400.0f},    // off-screen spawner: at the edge
        {1100.0f, 50.0f, 962.0f, 100.0f},   // pulled back inside, below the top bar
        {500.0f, 700.0f, 500.0f, 606.0f},   // above the bottom bar
    };
    for (const auto& c : cases) {
        float x = 0.0f, y = 0.0f;
        TDWaveHints::Place(c.x, c.y, 62.0f, 62.0f, x, y);
        EXPECT_EQ(x, c.expectX) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.expectY) << c.x << ", " << c.y;
    }
}

} // namespace
