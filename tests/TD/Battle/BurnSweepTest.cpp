#include "BattleFixture.h"

#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDBurnSweep.h"
#include "TD/Battle/TDModifiers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct BurnArea {
    float x, y, reach, damage;
    size_t enemies;
};

// Counts the hit sounds requested.
struct SoundCount : TDBattleEvents {
    void PlaySound(const std::string&) override { ++requests; }
    size_t requests = 0;
};

TDBattleServices Listening(SoundCount& sounds)
{
    TDBattleServices services;
    services.events = &sounds;
    return services;
}

// Two identical crowds: one burnt area after area, as each area burns on its
// own, the other through the sweep; every enemy must end bit for bit alike,
// with as many hit sounds.
struct TwinCrowds {
    SoundCount oneSounds, otherSounds;
    Battle one{1, Listening(oneSounds)}, other{1, Listening(otherSounds)};

    TwinCrowds(size_t count, float spread, float offset, unsigned seed)
    {
        EXPECT_TRUE(one.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
        EXPECT_TRUE(other.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(0.0f, spread);
        std::uniform_int_distribution<int> pick(0, 3);
        for (size_t i = 0; i < count; ++i) {
            const float x = offset + place(random), y = offset + place(random) * 0.6f;
            // Healths whose last bits depend on the order of the damages,
            // and whole ones whose hits can be counted.
            const int kind = pick(random);
            const float health = kind == 0 ? 1.0f : kind == 1 ? 1.0e6f : 100.0f + place(random) / 7.0f;
            for (Battle* battle : {&one, &other}) {
                TDUnit& unit = battle->Spawn(1, 0.0f, 0.0f);
                unit.x = x;
                unit.y = y;
                unit.health = health;
            }
        }
        // Enemies without a finite position, and one already dying.
        for (Battle* battle : {&one, &other}) {
            auto& units = battle->map->units;
            if (units.size() < 8) continue;
            units[1]->x = NAN;
            units[2]->y = INFINITY;
            units[3]->state = TDUnit::Dying;
        }
    }

    void BurnOneByOne(const std::vector<BurnArea>& areas)
    {
        auto& units = one.map->units;
        for (const BurnArea& area : areas)
            for (size_t i = 0; i < area.enemies && i < units.size(); ++i)
                if (units[i]->Distance(area.x, area.y) <= area.reach) units[i]->TakeDamage(area.damage);
    }

    void Sweep(const std::vector<BurnArea>& areas)
    {
        TDBurnSweep sweep;
        sweep.Gather();
        EXPECT_TRUE(sweep.Gathering());
        for (const BurnArea& area : areas) sweep.Add(area.x, area.y, area.reach, area.damage, area.enemies);
        sweep.Burn(other.map->units);
        EXPECT_FALSE(sweep.Gathering());
    }

    // The number of enemies hurt; fails on the first enemy that differs.
    size_t Compare() const
    {
        const auto& a = one.map->units;
        const auto& b = other.map->units;
        size_t hurt = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(a[i]->health), std::bit_cast<uint32_t>(b[i]->health))
                << "enemy " << i << ": " << a[i]->health << " against " << b[i]->health;
            EXPECT_EQ(a[i]->healthBarTimer, b[i]->healthBarTimer) << "enemy " << i;
            EXPECT_EQ(a[i]->tintTarget, b[i]->tintTarget) << "enemy " << i;
            if (a[i]->health != b[i]->health) return hurt;
            hurt += a[i]->healthBarTimer > 0.0f;
        }
        EXPECT_EQ(oneSounds.requests, otherSounds.requests);
        return hurt;
    }
};

TEST(BurnSweepTest, EveryEnemyTakesTheDamagesOfItsAreasInTheirOrder)
{
    const struct Case {
        const char* name;
        size_t enemies, areas;
        float spread, offset, reach;
        bool oddArea;   // one area without a finite place or reach
        bool oneDamage;   // every area deals 1
        bool late;        // a few areas tick after some enemies were added
    } cases[] = {
        {"a few areas, tested one by one", 40, 6, 300.0f, 0.0f, 32.0f, false, false, true},
        {"a volley over a dense crowd", 1200, 1500, 500.0f, 0.0f, 32.0f, false, false, true},
        {"a volley of one damage over a dense crowd", 1200, 3000, 300.0f, 0.0f, 32.0f, false, true, false},
        {"one damage, some areas ticking after enemies were added", 1200, 3000, 300.0f, 0.0f, 32.0f, false, true, true},
        {"wide areas (spells) among small ones", 600, 300, 800.0f, 0.0f, 140.0f, false, false, true},
        {"wide areas of one damage", 600, 300, 800.0f, 0.0f, 140.0f, false, true, false},
        {"areas spread far apart (large cells)", 500, 400, 60000.0f, 0.0f, 32.0f, false, false, true},
        {"a field far from the origin", 800, 600, 400.0f, 1.0e6f, 32.0f, false, true, false},
        {"an area with no finite place", 700, 500, 400.0f, 0.0f, 32.0f, true, false, true},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwinCrowds crowds(c.enemies, c.spread, c.offset, seed++);
        std::mt19937 random(seed * 31);
        std::uniform_real_distribution<float> place(-40.0f, c.spread + 40.0f);
        std::uniform_int_distribution<size_t> later(c.enemies / 2, c.enemies);
        // Damages of very different sizes, so that another order leaves
        // other bits; a few areas tick after some enemies were added.
        const float damages[] = {1.0f, 1.0e-7f, 0.37f, 1.0f, 3.3f, 1.0e-3f};
        std::vector<BurnArea> areas;
        for (size_t a = 0; a < c.areas; ++a) {
            const float reach = a % 7 == 0 ? c.reach * 2.5f : c.reach;
            areas.push_back({c.offset + place(random), c.offset + place(random) * 0.6f, reach,
                             c.oneDamage ? 1.0f : damages[a % 6],
                             a % 5 == 0 && c.late ? later(random) : c.enemies});
        }
        // Areas on one centre (the shells that hit one enemy), one on an
        // enemy with a reach of exactly its distance, and a negative zero
        // reach that still holds its centre.
        const TDUnit& target = *crowds.one.map->units[10];
        auto dealt = [&](float damage) { return c.oneDamage ? 1.0f : damage; };
        areas.push_back({target.x, target.y, c.reach, dealt(0.25f), c.enemies});
        areas.push_back({target.x, target.y, c.reach, dealt(1.0e-7f), c.enemies});
        areas.push_back({target.x + 3.0f, target.y + 4.0f, 5.0f, dealt(0.5f), c.enemies});
        areas.push_back({target.x, target.y, -0.0f, dealt(2.0f), c.enemies});
        if (c.oddArea) areas.push_back({NAN, 10.0f, c.reach, 5.0f, c.enemies});
        if (c.oddArea) areas.push_back({100.0f, 10.0f, INFINITY, 0.125f, c.enemies});

        crowds.BurnOneByOne(areas);
        crowds.Sweep(areas);
        EXPECT_GT(crowds.Compare(), 0u) << "the areas reach enemies";
    }
}

// A burning area met outside the field's pass (no sweep gathering) burns at
// once; within the pass it waits for the sweep at the end.
TEST(BurnSweepTest, AreaBurnsAtOnceOutsideThePass)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    TDUnit& near = battle.Spawn(1, 100.0f, 100.0f);
    TDUnit& far = battle.Spawn(1, 300.0f, 100.0f);
    FireSplashModifier area(map, 2.0f, 10.0f, nullptr);
    area.SetArea(110.0f, 100.0f, 64.0f);
    area.Apply(nullptr, 0.0f);
    EXPECT_FLOAT_EQ(near.health, 98.0f);
    EXPECT_FLOAT_EQ(far.health, 100.0f);

    map.burns.Gather();
    area.Apply(nullptr, 0.0f);
    EXPECT_FLOAT_EQ(near.health, 98.0f) << "gathered, not yet burnt";
    map.burns.Burn(map.units);
    EXPECT_FLOAT_EQ(near.health, 96.0f);
    EXPECT_FALSE(map.burns.Gathering());
}

} // namespace
