#include "BattleFixture.h"

#include "TD/Battle/TDModifiers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string Quiet()
{
    return Battle::Track(Battle::Wave(1, 1, 10000));
}

// Kills at the given times (seconds) with 10 gold each, updating the economy
// every 0.1 s; returns the combo total and the time it was paid.
std::pair<int, float> Combo(std::initializer_list<float> kills)
{
    TDEconomy economy;
    economy.timeSinceKill = 2.0f;   // after a quiet second
    economy.Update(0.1f);
    float paidAt = -1.0f;
    for (int step = 0; step < 40; ++step) {
        const float t = step * 0.1f;
        for (float kill : kills)
            if (std::abs(kill - t) < 0.01f) economy.AddKillGold(10, 0, 0);
        const int before = economy.comboTotal;
        economy.Update(0.1f);
        if (economy.comboTotal != before && paidAt < 0.0f) paidAt = t + 0.1f;
    }
    return {economy.comboTotal, paidAt};
}

TEST(EconomyTest, ComboBonusIsPaidAfterAQuietSecond)
{
    const auto [three, paidThree] = Combo({0.0f, 0.5f, 0.9f});
    EXPECT_EQ(three, 4);
    EXPECT_NEAR(paidThree, 2.0f, 0.11f);   // the first update after 1.9 s
    const auto [four, paidFour] = Combo({0.0f, 0.5f, 0.9f, 1.6f});
    EXPECT_EQ(four, 5);
    EXPECT_NEAR(paidFour, 2.7f, 0.11f);
    EXPECT_EQ(Combo({0.0f}).first, 0);
}

TEST(EconomyTest, StarsAndGemsForStars)
{
    struct Case { float health; int stars; };
    for (const Case& c : {Case{25, 3}, Case{12.5f, 2}, Case{13, 2}, Case{12, 1}, Case{1, 1}, Case{0, 0}})
        EXPECT_EQ(TDScoring::Stars(c.health, 25.0f), c.stars) << c.health;
    struct Gems { int from, to, gems; };
    for (const Gems& g : {Gems{0, 1, 3}, Gems{0, 2, 8}, Gems{0, 3, 13}, Gems{1, 2, 5}, Gems{1, 3, 10}, Gems{2, 3, 5},
                          Gems{2, 2, 0}, Gems{3, 1, 0}})
        EXPECT_EQ(TDScoring::GemsForStars(g.from, g.to), g.gems) << g.from << "->" << g.to;
}

TEST(EconomyTest, LeaksCostHealthUntilDefeat)
{
    Battle battle(3);   // hardcore: one health point
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(2, 2, 0))));   // type 2 leaks 2 health
    for (int i = 0; i < 2000 && battle.map->ScreenState() == TDMap::Playing; ++i) battle.map->Update(0.01f);
    EXPECT_EQ(battle.map->ScreenState(), TDMap::Lost);
    EXPECT_EQ(battle.map->health, 0.0f);
    EXPECT_EQ(battle.map->economy.damageTaken, 2);
    EXPECT_EQ(battle.map->stars, 0);
}

TEST(TowerCommandTest, SellRefundsHalfOfBaseAndCurrentTier)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower* tower = battle.map->BuildTower(100, 0);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(battle.map->economy.gold, 900);
    EXPECT_EQ(battle.map->BuildTower(100, 0), nullptr);   // the spot is taken
    ASSERT_TRUE(battle.map->UpgradeTier(*tower, 1));
    EXPECT_EQ(battle.map->economy.gold, 750);
    battle.map->SellTower(*tower);
    EXPECT_EQ(battle.map->economy.gold, 875);   // (150 + 100) / 2
    EXPECT_TRUE(battle.map->level.spots[0].shown);

    tower = battle.map->BuildTower(100, 0);
    EXPECT_FLOAT_EQ(battle.map->TierPrice(*tower, 2), 350.0f);   // tier 2 skips tier 1: 150 + 200
    ASSERT_TRUE(battle.map->UpgradeTier(*tower, 2));
    EXPECT_EQ(battle.map->economy.gold, 875 - 100 - 350);
    battle.map->SellTower(*tower);
    EXPECT_EQ(battle.map->economy.gold, 425 + 150);   // (200 + 100) / 2, the skipped tier is not counted
}

TEST(TowerCommandTest, UnaffordableUpgradeKeepsTheBoughtUpdates)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& tower = *battle.map->BuildTower(600, 0);   // one update of 30 allowed
    EXPECT_TRUE(battle.map->ChooseTowerItem(tower, 1));
    EXPECT_EQ(tower.tierUpdateCount, 1);
    EXPECT_EQ(battle.map->economy.gold, 870);
    battle.map->Update(0.01f);
    EXPECT_FLOAT_EQ(tower.bonus.r, 100.0f);          // 1 x 0.5 x 200, every frame
    EXPECT_FLOAT_EQ(tower.bonus.strength, 5.0f);
    battle.map->Update(0.01f);
    EXPECT_FLOAT_EQ(tower.bonus.r, 100.0f);

    // Tiers 1 and 2 require each other: no price, no upgrade, no endless chain.
    EXPECT_FLOAT_EQ(battle.map->TierPrice(tower, 1), -1.0f);
    battle.map->economy.gold = 5;
    EXPECT_FALSE(battle.map->ChooseTowerItem(tower, 1));
    EXPECT_EQ(tower.tierUpdateCount, 1);
    EXPECT_EQ(tower.tier, 0);
}

TEST(TowerCommandTest, SpotPurchaseNeedsGoldAndGems)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000),
                                           "<param name='cost_gold' value='50'/><param name='cost_real' value='2'/>")));
    TDMap& map = *battle.map;
    map.level.spots[0].available = false;
    map.level.spots[0].goldCost = 50;
    map.level.spots[0].realCost = 2;
    EXPECT_EQ(map.BuildTower(100, 0), nullptr);
    map.economy.gems = 1;
    EXPECT_FALSE(map.BuySpot(0));
    map.economy.gems = 2;
    map.economy.gold = 49;
    EXPECT_FALSE(map.BuySpot(0));
    map.economy.gold = 50;
    EXPECT_TRUE(map.BuySpot(0));
    EXPECT_EQ(map.economy.gold, 0);
    EXPECT_EQ(map.economy.gems, 0);
    EXPECT_TRUE(map.level.spots[0].available);
}

TEST(DropTest, RollsOverridesAndCollection)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDMap& map = *battle.map;
    battle.Spawn(2, 300, 300).health = 0;   // dropChance 100
    battle.Spawn(1, 300, 300).health = 0;   // dropChance 0
    battle.Run(0.03f);
    ASSERT_EQ(map.drops.size(), 1u);
    // A crystal cannot be picked while it pops out; on the ground it can.
    float x = 0, y = 0;
    map.drops[0]->Position(x, y);
    EXPECT_FALSE(map.CollectDropAt(x, y));
    battle.Run(0.7f);   // 1.5 x 0.7 > 1 time unit
    map.drops[0]->Position(x, y);
    EXPECT_TRUE(map.CollectDropAt(x + 20, y + 20));   // squared distance 800 < 1200
    EXPECT_EQ(map.economy.gemsGained, 1);
    battle.Run(1.0f);
    EXPECT_TRUE(map.drops.empty());

    // With the tutorial override every kill drops a crystal ready at (200, 200);
    // left alone it collects itself after five time units on the ground.
    map.dropChanceOverride = 1.0f;
    battle.Spawn(1, 300, 300).health = 0;
    battle.Run(0.03f);
    ASSERT_EQ(map.drops.size(), 1u);
    EXPECT_EQ(map.drops[0]->state, TDCrystal::Lying);
    map.drops[0]->Position(x, y);
    EXPECT_EQ(x, 200.0f);
    battle.Run(3.5f);
    EXPECT_EQ(map.economy.gemsGained, 2);

    // A leaked enemy never drops.
    TDUnit& leaker = battle.Spawn(2, 790, 300);
    leaker.walk.routeIndex = 2;
    battle.Run(0.03f);
    EXPECT_EQ(map.economy.leaks, 1);
    EXPECT_TRUE(map.drops.empty() || map.drops[0]->state == TDCrystal::Collected);
}

TEST(FrameTest, OneFrameRunsInItsFixedOrder)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDMap& map = *battle.map;
    TDUnit& held = battle.Spawn(1);
    held.Attach(std::make_unique<HoldModifier>(map, nullptr));
    battle.Run(0.5f);
    // The hold acts before the enemy moves, and its slow is cleared after the waves.
    EXPECT_FLOAT_EQ(held.x, 0.0f);
    EXPECT_EQ(held.slow, 0.0f);

    // A kill pays in the enemy's update and the unit is gone after the waves
    // of the same frame once its dying ends.
    held.health = 0;
    const int gold = map.economy.gold;
    map.Update(0.01f);
    EXPECT_EQ(map.economy.gold, gold + 10);
    EXPECT_EQ(map.units.size(), 1u);
    map.Update(0.01f);
    EXPECT_TRUE(map.units.empty());

    // Paused: labels stand still while the displayed gold keeps rolling.
    map.SetGameSpeed(0.0f);
    TDLabel& label = map.AddLabel(0, 100, 4);
    map.economy.displayedGold = map.economy.gold - 8;
    map.Update(0.1f);
    EXPECT_EQ(map.economy.labels.back().y, 100.0f);
    EXPECT_EQ(map.economy.displayedGold, map.economy.gold - 4);
    (void)label;

    // A label lives 0.75 s and rises 15 units per second.
    map.SetGameSpeed(1.0f);
    map.economy.labels.clear();
    map.AddLabel(0, 100, 4);
    for (int i = 0; i < 7; ++i) map.Update(0.1f);
    ASSERT_EQ(map.economy.labels.size(), 1u);
    EXPECT_NEAR(map.economy.labels[0].y, 100.0f - 10.5f, 1e-3f);
    map.Update(0.1f);
    EXPECT_TRUE(map.economy.labels.empty());
}

} // namespace

// The debugging keys act only while switched on and playing; each changes
// what it names, and "r" starts the level again.
TEST(DebugKeysTest, ActOnlyWhileSwitchedOnAndPlaying)
{
    TDBattleServices services;
    const std::string level = Quiet();
    services.readFile = [&level](const std::u16string& path, std::string& out) {
        out = level;
        return path == u"level.xml";
    };
    Battle battle(1, services);
    TDMap& map = *battle.map;
    map.levelPath = u"level.xml";
    ASSERT_TRUE(map.StartLevel());
    const int gold = map.economy.gold;
    map.OnChar(u'm');
    EXPECT_EQ(map.economy.gold, gold) << "keys are off until the options switch them on";

    map.cheatKeys = true;
    map.spellSlots = {TDSpellSlot{}};
    map.spellSlots[0].cooldown = 5.0f;
    map.spellSlots[0].cooling = true;
    for (char16_t key : {u'm', u'c', u'h', u'1', u'3', u'4', u'M', u'x'}) map.OnChar(key);
    EXPECT_EQ(map.economy.gold, gold + 1000);
    EXPECT_EQ(map.economy.gems, 100);
    EXPECT_EQ(map.health, 100.0f);
    EXPECT_EQ(map.startHealth, 100.0f);
    EXPECT_TRUE(map.debugFlags[1] && map.debugFlags[3] && !map.debugFlags[2]);
    EXPECT_EQ(map.spellSlots[0].cooldown, 0.0f);
    EXPECT_FALSE(map.spellSlots[0].cooling);

    map.SetScreenState(4);
    map.OnChar(u'w');
    EXPECT_EQ(map.resultKind, 0) << "no keys under the in-game menu";
    map.SetScreenState(0);
    map.OnChar(u'r');
    EXPECT_TRUE(map.levelLoaded);
    EXPECT_EQ(map.economy.gold, gold) << "the level started again";
    map.OnChar(u'l');
    EXPECT_EQ(map.resultKind, 1);
}
