/*
 * Tests how waves turn into enemies on the field. It covers spawn times from a wave's timeout, its
 * scale and the level's offset, forcing a wave for gold, linked waves and the update on which the
 * win comes. It also covers the award for wiping a wave, enemies skipped for an unknown spawner or
 * unit, levels flagged unplayable, and lanes for default-spawn waves. Each test builds a level
 * from XML, through Battle::Track and Battle::Wave or as a whole map, starts it and drives it with
 * Run or map->Update.
 */
#include "BattleFixture.h"

#include "TD/Battle/TDLevelReader.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveTest, SpawnTimeFollowsScaleTimeoutAndWavesOffset)
{
    Battle battle;
    // Offset 2.7 adds 2 seconds; x 90 at scale 1.5 adds 3 more: 5 + 3 = 8, then + 2.
    ASSERT_TRUE(battle.Start(Battle::Track("<wave timeout=\"5\" scale=\"1.5\" spawn=\"1\">"
                                           "<unit id=\"1\" x=\"90\" y=\"-65\"/></wave>",
                                           "", "timeout=\"2.7\"")));
    const TDWaveProto& wave = *battle.map->level.waves[0];
    // The timeout is whole seconds: 5 plus the 2 kept from the offset 2.7.
    EXPECT_EQ(wave.timeout, 7);
    // 7 + 3 for x 90 at scale 1.5 gives 10 s.
    EXPECT_FLOAT_EQ(wave.entries[0]->SpawnTime(wave.scale, wave.timeout), 10.0f);
    // The entry must not spawn by 9.95 s but must by 10.05 s, which pins the spawn to the 10 s
    // mark.
    battle.Run(9.95f);
    EXPECT_FALSE(wave.entries[0]->spawned);
    battle.Run(0.1f);
    EXPECT_TRUE(wave.entries[0]->spawned);
    EXPECT_EQ(battle.map->units.size(), 1u);
}

TEST(WaveTest, ForcingTheWavePaysTwoGoldPerSecondAndSpawnsAtOnce)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 2, 6))));
    battle.map->Update(0.01f);   // starts the first wave and shows its hint
    ASSERT_EQ(battle.map->hintSpawners.size(), 1u);
    // The hint hides at 6 s, the third argument given to Wave.
    EXPECT_FLOAT_EQ(battle.map->hintHideTime, 6.0f);
    // With 1.5 s of the wave clock gone, forcing skips 6 − 1.5 = 4.5 s, paid at 2 gold a second:
    // 9.
    battle.map->waveClock = 1.5f;
    const int gold = battle.map->economy.gold;
    EXPECT_TRUE(battle.map->ForceWave(0, 0));
    EXPECT_EQ(battle.map->economy.gold, gold + 9);
    EXPECT_TRUE(battle.map->hintSpawners.empty());
    EXPECT_FALSE(battle.map->ForceWave(0, 0));   // no hint, nothing to force
    battle.map->Update(0.01f);
    // The forced wave spawns its first enemy on the next update, without waiting out its timeout.
    EXPECT_EQ(battle.map->units.size(), 1u);
}

TEST(WaveTest, LinkedWavesStartTogetherAndTheWinComesAnUpdateLater)
{
    Battle battle;
    // Wave 1 is linked to wave 0; both are short and leak quickly on a short track.
    ASSERT_TRUE(battle.Start("<map><points><p x='0' y='0' id='1'><param name='spawn' value='1'/></p>"
                             "<p x='20' y='0' id='2'><param name='goal' value='1'/></p></points>"
                             "<links><l sid='1' eid='2' anchor_x='10' anchor_y='0'/></links><waves>"
                             "<wave timeout='0' spawn='1'><u id='1' x='0' y='-65'/></wave>"
                             "<wave timeout='0' spawn='1' linked='0'><u id='1' x='0' y='-65'/></wave></waves></map>"));
    battle.map->Update(0.01f);
    // A single update starts the linked wave together with the one it is linked to.
    EXPECT_EQ(battle.map->activeWaves.size(), 2u);
    int updates = 0;
    while (battle.map->completedWaves == 0 && updates++ < 1000) battle.map->Update(0.01f);
    EXPECT_EQ(battle.map->economy.leaks, 2);
    EXPECT_EQ(battle.map->ScreenState(), TDMap::Playing);   // not in the same update
    battle.map->Update(0.01f);
    EXPECT_EQ(battle.map->currentWave, 2);               // the linked wave was skipped
    EXPECT_EQ(battle.map->ScreenState(), TDMap::Won);
    EXPECT_EQ(battle.map->stars, 2);                      // 23 of 25 health left
}

TEST(WaveTest, WipeAwardNeedsEveryEnemyKilledAndIsPaidOnce)
{
    Battle battle;
    // The second wave's 10000 s timeout keeps the level from ending during the test; the first
    // wave's 20 is its wipe award.
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 2, 0, 20) + Battle::Wave(1, 1, 10000))));
    battle.Run(1.05f);
    ASSERT_EQ(battle.map->units.size(), 2u);
    battle.map->units[0]->health = 0;
    battle.map->units[1]->health = 0;
    const int before = battle.map->economy.gold;
    // Each kill pays 10, and the wipe pays 20 once both enemies of the wave are dead.
    battle.Run(0.05f);
    EXPECT_EQ(battle.map->economy.gold, before + 10 + 10 + 20);   // kills and wipe; the combo comes later
    // A portal adds an enemy to the paid wave: its kill pays no second award.
    TDWaveProto& wave = *battle.map->level.waves[0];
    TDSpawnEntry& late = wave.AppendSpawned(1, 0, -65.0f);
    // The extra enemy joins the wave that has already been paid and dies at once.
    battle.map->SpawnUnit(late, *battle.map->level.SpawnPoint())->health = 0;
    const int afterAward = battle.map->economy.gold;
    battle.Run(0.05f);
    // Only its kill is paid; the wipe award is not paid again.
    EXPECT_EQ(battle.map->economy.gold, afterAward + 10);

    Battle leaky;
    ASSERT_TRUE(leaky.Start(Battle::Track(Battle::Wave(1, 2, 0, 20))));
    leaky.Run(1.05f);
    leaky.map->units[0]->health = 0;
    leaky.map->units[1]->x = 790;   // the second one escapes
    leaky.map->units[1]->walk.routeIndex = 2;
    const int gold = leaky.map->economy.gold;
    leaky.Run(0.05f);
    EXPECT_EQ(leaky.map->economy.leaks, 1);
    // One leak means no wipe award, so only the kill's 10 is paid.
    EXPECT_EQ(leaky.map->economy.gold, gold + 10);
}

TEST(WaveTest, UnknownSpawnerOrEnemyIsSkippedAndCounted)
{
    const std::string skipped = "<wave timeout='0' spawn='77'><u id='1' x='0' y='-65'/></wave>"
                                "<wave timeout='0' spawn='1'><u id='999' x='0' y='-65'/></wave>";
    // Beside a wave that plays, the level still ends and is won.
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(skipped + "<wave timeout='0' spawn='1'><u id='1' x='0' y='-65'/></wave>")));
    // Updates stop once the level leaves Playing, or after 5000 steps, which is 50 s of play.
    for (int i = 0; i < 5000 && battle.map->ScreenState() == TDMap::Playing; ++i) battle.map->Update(0.01f);
    EXPECT_EQ(battle.map->ScreenState(), TDMap::Won);
    // Spawner 77 names no point and unit 999 is unknown, so both entries are skipped and counted.
    EXPECT_EQ(battle.map->skippedEnemies, 2);
    EXPECT_EQ(battle.map->enteredEnemies, 1);
}

TEST(WaveTest, LevelWithoutAPlayableWaveIsNeverWon)
{
    // Goal 3 is cut off: the only link out of the spawn names a point that does not exist.
    const std::string cutOff = "<map><budget>100</budget><points>"
                               "<p x='0' y='300' id='1'><param name='spawn' value='1'/></p>"
                               "<p x='800' y='300' id='3'><param name='goal' value='1'/></p></points>"
                               "<links><l sid='1' eid='2' anchor_x='200' anchor_y='300'/></links>"
                               "<waves><wave timeout='0' spawn='1'><u id='1' x='0' y='-65'/></wave></waves></map>";
    // No level below has an enemy that can reach a goal, so each stays Playing, is flagged
    // unplayable and earns no stars. skipped counts the entries dropped for an unknown spawner, an
    // unknown unit or an unreachable goal.
    const struct {
        const char* what;
        std::string level;
        int skipped;
    } cases[] = {
        {"no waves", Battle::Track(""), 0},
        {"waves without entries", Battle::Track("<wave timeout='0' spawn='1'></wave>"), 0},
        {"spawner naming no point, unknown unit",
         Battle::Track("<wave timeout='0' spawn='77'><u id='1' x='0' y='-65'/></wave>"
                       "<wave timeout='0' spawn='1'><u id='999' x='0' y='-65'/></wave>"),
         2},
        {"goal out of reach", cutOff, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Battle battle;
        ASSERT_TRUE(battle.Start(c.level));
        battle.Run(5.0f);
        EXPECT_EQ(battle.map->ScreenState(), TDMap::Playing);
        EXPECT_TRUE(battle.map->unplayable);
        EXPECT_EQ(battle.map->stars, 0);
        EXPECT_EQ(battle.map->skippedEnemies, c.skipped);
        EXPECT_EQ(battle.map->enteredEnemies, 0);
    }
}

TEST(WaveTest, DefaultSpawnWavesGetLanesPrepared)
{
    Battle battle;
    // The wave's spawn is -1, the default-spawn case, and its lanes must exist in the geometry
    // right after Start.
    ASSERT_TRUE(battle.Start(Battle::Track("<wave timeout='0' spawn='-1'><u id='1' x='0' y='0'/></wave>")));
    EXPECT_NE(battle.map->geometry.Find(0, -20), nullptr);
    EXPECT_NE(battle.map->geometry.Find(1, -20), nullptr);
}

} // namespace
