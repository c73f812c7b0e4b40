#include "BattleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The grid answers with every enemy an exact distance test could accept, in
// the order of the field's list, for areas anywhere (inside, across the edge
// and far outside the crowd), and with the enemies added after it was built.
TEST(UnitGridTest, NearFindsEveryEnemyInReachInFieldOrder)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 1000))));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-300.0f, 1500.0f);
    for (int i = 0; i < 600; ++i) battle.Spawn(1, 0.0f, 0.0f);
    auto& units = battle.map->units;
    for (auto& unit : units) {
        unit->x = spread(random);
        unit->y = spread(random) * 0.5f;
    }
    units[3]->x = NAN;   // never within reach
    for (size_t i = 10; i < 15; ++i) {   // a group around the last area below
        units[i]->x = 123.4f + 20.0f * static_cast<float>(i - 10);
        units[i]->y = 56.7f;
    }

    TDUnitGrid grid;
    std::vector<size_t> near;
    EXPECT_FALSE(grid.Near(units, 0.0f, 0.0f, 50.0f, near)) << "not built yet";
    grid.Build(units);
    battle.Spawn(1, 400.0f, 200.0f);   // added after the build

    const struct {
        float x, y, radius;
    } areas[] = {{400.0f, 200.0f, 32.0f}, {-300.0f, -150.0f, 60.0f}, {1500.0f, 750.0f, 5.0f},
                 {5000.0f, 5000.0f, 40.0f}, {700.0f, 300.0f, 0.0f},  {123.4f, 56.7f, 150.0f}};
    for (const auto& area : areas) {
        SCOPED_TRACE(testing::Message() << area.x << "," << area.y << " r " << area.radius);
        ASSERT_TRUE(grid.Near(units, area.x, area.y, area.radius, near));
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
        EXPECT_EQ(near.back(), units.size() - 1) << "the enemy added after the build is always a candidate";
        size_t found = 0;   // by the exact test
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i]->Distance(area.x, area.y) <= area.radius) {
                ++found;
                EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i)) << "enemy " << i << " missed";
            }
        EXPECT_LT(near.size(), units.size() / 4) << "a small area looks at a few cells";
        if (area.radius == 150.0f) {
            EXPECT_GE(found, 5u);
        }
    }
    // An area over the whole crowd is left to a look at every enemy.
    EXPECT_FALSE(grid.Near(units, 600.0f, 300.0f, 2000.0f, near));
    grid.Clear();
    EXPECT_FALSE(grid.Near(units, 400.0f, 200.0f, 32.0f, near));
}

} // namespace
