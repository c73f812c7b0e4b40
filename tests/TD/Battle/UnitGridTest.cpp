#include "BattleFixture.h"

#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDModifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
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
    units[3]->x = NAN;   // within no exact reach, but always handed to the caller's test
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
        EXPECT_TRUE(std::binary_search(near.begin(), near.end(), size_t{3})) << "the enemy without a position";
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
        // In any order: the same enemies.
        std::vector<size_t> any;
        ASSERT_TRUE(grid.Near(units, area.x, area.y, area.radius, any, TDUnitGrid::AnyOrder));
        std::sort(any.begin(), any.end());
        EXPECT_EQ(any, near);
    }
    // An area over the whole crowd holds every enemy, in the order of the list.
    ASSERT_TRUE(grid.Near(units, 600.0f, 300.0f, 2000.0f, near));
    EXPECT_EQ(near.size(), units.size());
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    grid.Clear();
    EXPECT_FALSE(grid.Near(units, 400.0f, 200.0f, 32.0f, near));
}

// Enemies exactly at the reach of an area whose edges fall on cell borders
// (the grid's cells are 32 wide from the leftmost and topmost enemy) are
// candidates; those in cells the area does not touch are not.
TEST(UnitGridTest, NearKeepsEnemiesOnTheCellBordersOfTheReach)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 1000))));
    const float places[][2] = {{0.0f, 0.0f},     {64.0f, 96.0f},  {128.0f, 96.0f}, {96.0f, 64.0f},
                               {96.0f, 128.0f},  {500.0f, 500.0f}, {96.0f, 200.0f}, {200.0f, 96.0f}};
    for (size_t i = 0; i < std::size(places); ++i) battle.Spawn(1, 0.0f, 0.0f);
    auto& units = battle.map->units;
    ASSERT_EQ(units.size(), std::size(places));
    for (size_t i = 0; i < units.size(); ++i) {
        units[i]->x = places[i][0];
        units[i]->y = places[i][1];
    }
    // Far enemies, so that the area holds few enough of them for the grid.
    for (int i = 0; i < 80; ++i) battle.Spawn(1, 0.0f, 0.0f);
    for (size_t i = std::size(places); i < units.size(); ++i) {
        units[i]->x = 900.0f + static_cast<float>(i);
        units[i]->y = 900.0f;
    }
    TDUnitGrid grid;
    grid.Build(units);
    std::vector<size_t> near;
    ASSERT_TRUE(grid.Near(units, 96.0f, 96.0f, 32.0f, near));
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(units[i]->Distance(96.0f, 96.0f), 32.0f);
        EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i)) << "enemy " << i << " at the reach missed";
    }
    for (size_t i = 5; i < units.size(); ++i)
        EXPECT_FALSE(std::binary_search(near.begin(), near.end(), i)) << "enemy " << i << " is cells away";
}

// On a crowded field (enough enemies for the grid to serve) a burning area
// hurts every enemy within its reach once and no other, and a tower picks
// among equal candidates the first of the field's list, although the grid
// meets them in another order.
TEST(UnitGridTest, CrowdedFieldHitsAndPicksAsTheFieldListDoes)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    for (int i = 0; i < 100; ++i)   // a block of 10 x 10 around (545, 545)
        battle.Spawn(1, 500.0f + 10.0f * static_cast<float>(i % 10), 500.0f + 10.0f * static_cast<float>(i / 10));
    map.unitGrid.Build(map.units);
    FireSplashModifier area(map, 1.0f, 10.0f, nullptr);
    area.SetArea(537.0f, 541.0f, 64.0f);   // reach 32
    area.Apply(nullptr, 0.0f);
    int hurt = 0;
    for (const auto& unit : map.units) {
        const bool within = unit->Distance(537.0f, 541.0f) <= 32.0f;
        hurt += within;
        EXPECT_FLOAT_EQ(unit->health, within ? 99.0f : 100.0f) << unit->x << "," << unit->y;
    }
    EXPECT_GT(hurt, 20);

    // Tower 100 at (400, 250) with radius 300 reaches the block only in part;
    // two weakest enemies stand 30 away from it, the later one of the list
    // in an earlier cell.
    map.level.spots[0].SetParam("radius_mult", "3");
    TDTower& tower = *map.BuildTower(100, 0);
    TDUnit& first = battle.Spawn(1, 400.0f, 280.0f);
    battle.Spawn(1, 400.0f, 220.0f);
    for (TDUnit* weak : {&first, map.units.back().get()}) weak->health = 5.0f;
    map.unitGrid.Build(map.units);
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &first);
    map.unitGrid.Clear();
}

// Records the enemies the healing sprites follow, in the order requested.
struct HealRecorder : TDBattleEvents {
    void StartEffect(const TDEffectRequest& effect) override
    {
        if (effect.name == "td/mob_heal") healed.push_back(effect.unit);
    }
    std::vector<const TDUnit*> healed;
};

// On a crowded field the enemies' abilities find the enemies around them
// through the grid: a haster reaches every enemy within its "r" and no
// other, and a healer heals them in the order of the field's list, as a
// look at every enemy does. A flyer teleported back to its start leaves the
// grid, and the grid stops answering.
TEST(UnitGridTest, CrowdedFieldAbilitiesReachAsTheFieldListDoes)
{
    HealRecorder events;
    TDBattleServices services;
    services.events = &events;
    Battle battle(1, services);
    battle.protos.Build("id;parent;levelid;health;speed;cost;strength;fps;r;cooldown;haste_buff;healer;air;straight\n"
                        "1;-1;0;100;50;10;1;10;0;0;0;0;0;0\n"
                        "3;-1;0;60;50;12;3;10;0;0;0;0;1;1\n"
                        "7;-1;0;100;50;10;1;10;120;1;1;0;0;0\n"
                        "8;-1;0;100;50;10;1;10;90;1;0;1;0;0\n",
                        Battle::kTowers, Battle::kAmmo);
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(200.0f, 600.0f);
    for (int i = 0; i < 150; ++i) {
        TDUnit& unit = battle.Spawn(1, spread(random), spread(random));
        unit.health = 50.0f;
    }
    TDUnit& haster = battle.Spawn(7, 400.0f, 400.0f);
    TDUnit& healer = battle.Spawn(8, 380.0f, 410.0f);
    std::vector<const TDUnit*> expected;   // hurt and within the healer's reach, in the list's order
    for (const auto& unit : map.units)
        if (unit.get() != &healer && unit->Distance(380.0f, 410.0f) < 90.0f && unit->health < unit->MaxHealth())
            expected.push_back(unit.get());
    map.unitGrid.Build(map.units);
    haster.UpdateModifiers(1.5f);
    healer.UpdateModifiers(1.5f);
    for (const auto& unit : map.units) {
        const bool hasted = unit.get() != &haster && unit->Distance(400.0f, 400.0f) < 120.0f;
        EXPECT_EQ(unit->speedTarget, hasted ? 2.0f : 1.0f) << unit->x << "," << unit->y;
    }
    EXPECT_GT(expected.size(), 5u);
    EXPECT_EQ(events.healed, expected);

    // A teleport hold that has run out sends a flyer back to its start.
    TDUnit& flyer = battle.Spawn(3, 500.0f, 500.0f);
    map.unitGrid.Build(map.units);
    std::vector<size_t> near;
    ASSERT_TRUE(map.unitGrid.Near(map.units, 500.0f, 500.0f, 10.0f, near));
    auto hold = std::make_unique<HoldAndTeleport>(map, nullptr);
    hold->phase = 1;
    hold->Apply(&flyer, 0.0f);
    EXPECT_NE(flyer.x, 500.0f);
    EXPECT_FALSE(map.unitGrid.Near(map.units, 500.0f, 500.0f, 10.0f, near)) << "the grid no longer serves";
}

} // namespace
