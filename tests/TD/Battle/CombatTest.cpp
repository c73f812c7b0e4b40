#include "BattleFixture.h"

#include "TD/Battle/TDModifiers.h"
#include "TD/Battle/TDSpriteSet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A level whose only wave lies far in the future: enemies are placed by hand.
std::string Quiet(const std::string& spotParams = "")
{
    return Battle::Track(Battle::Wave(1, 1, 10000), spotParams);
}

TEST(EnemyTest, DifficultyScalesHealth)
{
    const float expected[] = {90.0f, 100.0f, 110.0f, 100.0f};
    for (int mode = 0; mode < 4; ++mode) {
        Battle battle(mode);
        ASSERT_TRUE(battle.Start(Quiet()));
        EXPECT_FLOAT_EQ(battle.Spawn(1).health, expected[mode]) << mode;
        EXPECT_FLOAT_EQ(battle.map->health, mode == 3 ? 1.0f : 25.0f);
    }
}

TEST(EnemyTest, KillRewardCountsGoldTowersInRangeAndIsPaidOnce)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    ASSERT_NE(battle.map->BuildTower(300, 0), nullptr);   // gold tower at (400, 250), radius 200
    TDUnit& near = battle.Spawn(1, 400, 300);
    const int gold = battle.map->economy.gold;
    near.health = 0;
    battle.map->units[0]->Update(0.01f);   // dies: 10 + (int)(10 * 0.2 + 0.5) = 12
    EXPECT_EQ(battle.map->economy.gold, gold + 12);
    EXPECT_EQ(near.state, TDUnit::Dying);
    // Hits on a dying enemy change nothing, and it never dies twice.
    near.TakeDamage(50);
    near.Update(0.01f);
    battle.Run(0.05f);
    EXPECT_EQ(battle.map->kills, 1);
    EXPECT_EQ(battle.map->economy.killScore, 12);
}

TEST(EnemyTest, DyingEnemiesAreNeverRevived)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDUnit& held = battle.Spawn(1, 100, 300);
    held.state = TDUnit::Dying;
    HoldAndTeleport teleport(*battle.map, nullptr);
    teleport.phase = 1;
    teleport.Apply(&held, 0.01f);
    EXPECT_EQ(held.state, TDUnit::Dying);

    // A summoner that started dying opens no portal and does not perform.
    ShamanModifier summon(*battle.map, 1.0f);
    summon.Apply(&held, 0.01f);
    EXPECT_EQ(held.state, TDUnit::Dying);
    EXPECT_TRUE(battle.map->fieldModifiers.empty());
}

TEST(EnemyTest, ExplosionSparesItselfAndTheDying)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDUnit& bomb = battle.Spawn(6, 100, 300);
    TDUnit& near = battle.Spawn(1, 140, 300);
    TDUnit& far = battle.Spawn(1, 160, 300);
    TDUnit& dying = battle.Spawn(1, 100, 310);
    dying.state = TDUnit::Dying;
    dying.health = 5;
    bomb.health = 0;
    bomb.Update(0.01f);
    EXPECT_FLOAT_EQ(near.health, 70.0f);
    EXPECT_FLOAT_EQ(far.health, 100.0f);
    EXPECT_FLOAT_EQ(dying.health, 5.0f);
}

TEST(EnemyTest, CarrierReleasesThreeUnitsAroundItsProgress)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDUnit& carrier = battle.Spawn(12);
    carrier.walk.progress = 0.95f;
    carrier.health = 0;
    carrier.Update(0.01f);
    ASSERT_EQ(battle.map->units.size(), 4u);
    const float expected[] = {0.85f, 0.95f, 1.05f};
    for (int i = 0; i < 3; ++i) {
        const TDUnit& released = *battle.map->units[static_cast<size_t>(i) + 1];
        EXPECT_EQ(released.spawn->id, 11);
        EXPECT_EQ(released.level, -1);   // "upgrade" = carrier level + 1 = 0
        EXPECT_NEAR(released.walk.progress, expected[i], 1e-5f);
        EXPECT_EQ(released.walk.route.data(), carrier.walk.route.data());   // walks on along the carrier's own route
        EXPECT_EQ(released.walk.routeIndex, carrier.walk.routeIndex);
    }
    // The wave waits for them; the one past the end of its lane moves on safely.
    battle.Run(0.1f);
    EXPECT_FALSE(battle.map->level.waves[0]->IsFinished());
    EXPECT_EQ(battle.map->units.size(), 3u);
    EXPECT_EQ(battle.map->units[2]->walk.routeIndex, 1);
}

// Tower 100 on spot 0, at (400, 250), its radius tripled to 300.
TDTower& WideTower(Battle& battle)
{
    battle.map->level.spots[0].SetParam("radius_mult", "3");
    return *battle.map->BuildTower(100, 0);
}

TEST(TowerTest, RangeDamageAndReload)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000), "")));
    // Spot 0 carries damage_mult 1 and radius_mult 1; a spot without the
    // parameters uses 1 for the range and 0 for the damage.
    TDTower& tower = *battle.map->BuildTower(100, 0);
    EXPECT_FLOAT_EQ(tower.Range(), 100.0f);
    EXPECT_FLOAT_EQ(tower.Damage(), 10.0f);
    for (const auto& [mult, damage] : {std::pair{"1.5", 15.0f}, std::pair{"0.5", 5.0f}}) {
        battle.map->level.spots[0].SetParam("damage_mult", mult);
        EXPECT_FLOAT_EQ(tower.Damage(), damage);
    }
    EXPECT_FLOAT_EQ(tower.ReloadTime(), 2.0f);
    tower.debuffed = true;
    EXPECT_FLOAT_EQ(tower.ReloadTime(), 3.0f);

    // A unit exactly at the range radius is only approaching: the tower
    // turns to it but does not fire; one unit closer it fires.
    TDUnit& unit = battle.Spawn(1, 400, 350);
    for (int i = 0; i < 50; ++i) tower.Update(0.01f);
    EXPECT_EQ(tower.target, &unit);
    EXPECT_TRUE(battle.map->bullets.empty());
    unit.y = 349;
    for (int i = 0; i < 50; ++i) tower.Update(0.01f);
    EXPECT_EQ(battle.map->bullets.size(), 1u);
}

TEST(TowerTest, TeleportHoldsOnlyWhenItsModifierTakes)
{
    const struct {
        const char* what;
        int unitId;
        bool carriesModifierOfTheTower;
        bool held;
    } cases[] = {
        {"plain walker", 1, false, true},
        {"immune unit (fire only)", 4, false, false},
        {"modifier refused", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Battle battle;
        ASSERT_TRUE(battle.Start(Quiet()));
        TDTower& tower = *battle.map->BuildTower(700, 0);
        TDUnit& unit = battle.Spawn(c.unitId, 400, 300);
        if (c.carriesModifierOfTheTower) unit.Accept(std::make_unique<StunModifier>(*battle.map, 100.0f, &tower));
        for (int i = 0; i < 50; ++i) tower.Update(0.01f);
        const bool hasHold = std::any_of(unit.modifiers.begin(), unit.modifiers.end(), [](const auto& m) {
            return dynamic_cast<const HoldAndTeleport*>(m.get()) != nullptr;
        });
        EXPECT_EQ(hasHold, c.held);
        EXPECT_EQ(unit.state == TDUnit::Held, c.held);
        EXPECT_EQ(tower.state == TDTower::AfterTeleport, c.held);
        if (!c.held) {
            EXPECT_EQ(unit.state, TDUnit::Walking);
            EXPECT_FALSE(tower.beam);
        }
    }
}

TEST(TowerTest, PrimaryPickPrefersFlyersThenLowestHealthThenNearest)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& tower = WideTower(battle);
    TDUnit& weak = battle.Spawn(1, 400, 280);
    battle.Spawn(1, 400, 270).health = 7;
    weak.health = 5;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &weak);

    // Tower 100 cannot shoot air, so a flyer is ignored; tier 200 can.
    TDUnit& flyer = battle.Spawn(3, 400, 290);
    flyer.health = 50;
    tower.target = nullptr;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &weak);
    TDTower& airTower = *battle.map->BuildTower(200, 1);
    airTower.x = 400;
    airTower.y = 250;
    airTower.Update(0.01f);
    EXPECT_EQ(airTower.target, &flyer);

    Battle ties;
    ASSERT_TRUE(ties.Start(Quiet()));
    TDTower& t = WideTower(ties);
    ties.Spawn(1, 400, 280).health = 5;   // distance 30
    TDUnit& middle = ties.Spawn(1, 400, 270);   // distance 20
    middle.health = 5;
    ties.Spawn(1, 400, 260).health = 7;   // distance 10
    t.Update(0.01f);
    EXPECT_EQ(t.target, &middle);
}

TEST(TowerTest, TargetIsKeptWhileInRangeUnlessTheChosenEnemyComesIntoRange)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& tower = WideTower(battle);
    TDUnit& first = battle.Spawn(1, 400, 280);
    tower.Update(0.01f);
    ASSERT_EQ(tower.target, &first);

    // A weaker enemy does not take the aim from a target still in range.
    TDUnit& weaker = battle.Spawn(1, 400, 270);
    weaker.health = 1;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &first);

    // The player's chosen enemy does, once it is in range.
    TDUnit& chosen = battle.Spawn(1, 400, 700);
    battle.map->focusedEnemy = &chosen;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &first);
    chosen.y = 290;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &chosen);

    // A target gone invisible or out of range is given up for the best of the rest.
    battle.map->focusedEnemy = nullptr;
    chosen.invisibleTimer = 1.0f;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &weaker);
    weaker.y = 700;
    tower.Update(0.01f);
    EXPECT_EQ(tower.target, &first);
}

TEST(TowerTest, EnemiesAroundBlockOrSlowItUnlessBroughtToAStop)
{
    // 7 blocks the towers within half its r, 8 slows those within its r.
    const std::string units = "id;parent;levelid;health;speed;cost;strength;fps;r;blocktower;debufftower\n"
                              "7;-1;0;100;50;10;1;10;200;1;0\n"
                              "8;-1;0;100;50;10;1;10;200;0;1\n";
    const struct {
        int id;
        float distance;
        bool stopped;
        bool disabled, debuffed;
    } cases[] = {
        {7, 90.0f, false, true, false},   {7, 110.0f, false, false, false}, {7, 90.0f, true, false, false},
        {8, 190.0f, false, false, true}, {8, 210.0f, false, false, false}, {8, 190.0f, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.id << " at " << c.distance << (c.stopped ? ", stopped" : ""));
        Battle battle;
        battle.protos.Build(units, Battle::kTowers, Battle::kAmmo);
        ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(7, 1, 10000))));
        TDTower& tower = *battle.map->BuildTower(100, 0);   // at (400, 250)
        TDUnit& unit = battle.Spawn(c.id, 400.0f, 250.0f + c.distance);
        if (c.stopped) unit.slow = 50.0f;
        battle.map->Update(0.001f);
        EXPECT_EQ(tower.disabled, c.disabled);
        EXPECT_EQ(tower.debuffed, c.debuffed);
    }
}

TEST(ProjectileTest, FalloffImmunityAndFastFlight)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    battle.map->level.spots[0].SetParam("radius_mult", "3");
    TDTower& cannon = *battle.map->BuildTower(200, 0);   // strength 20, speed 1000, ammo r 40
    TDUnit& target = battle.Spawn(1, 400, 400);
    TDUnit& half = battle.Spawn(1, 420, 400);
    TDUnit& edge = battle.Spawn(1, 440, 400);
    TDBullet bullet(*battle.map, &cannon, &target);
    bullet.x = 400;
    bullet.y = 400;
    bullet.ApplyHit(half, false);
    bullet.ApplyHit(edge, false);
    EXPECT_FLOAT_EQ(half.health, 90.0f);
    EXPECT_FLOAT_EQ(edge.health, 100.0f);

    TDUnit& fireOnly = battle.Spawn(4, 400, 400);
    const size_t labels = battle.map->economy.labels.size();
    bullet.ApplyHit(fireOnly, true);
    EXPECT_FLOAT_EQ(fireOnly.health, 100.0f);
    ASSERT_EQ(battle.map->economy.labels.size(), labels + 1);
    EXPECT_EQ(battle.map->economy.labels.back().kind, 2);

    // 150 units away at 1000 per second with a 0.2 s step: the shot lands on
    // its aim point instead of flying past it.
    TDBullet fast(*battle.map, &cannon, &target);
    fast.Update(0.2f);
    EXPECT_FALSE(fast.alive);
    EXPECT_FLOAT_EQ(target.health, 80.0f);
}

TEST(ProjectileTest, LobbedShellBurstsOnAWalkingTarget)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1))));
    TDTower& tower = *battle.map->BuildTower(800, 0);
    battle.Run(0.5f);
    ASSERT_EQ(battle.map->units.size(), 1u);
    const TDUnit& walker = *battle.map->units[0];
    // Rise, arc and burst of the first shell, with the walker moving on all along.
    while (battle.map->bullets.empty() && battle.map->fieldClock < 10.0f) battle.map->Update(0.01f);
    ASSERT_EQ(battle.map->bullets.size(), 1u);
    const float fired = battle.map->fieldClock;
    while (!battle.map->bullets.empty() && battle.map->fieldClock < fired + 5.0f) battle.map->Update(0.01f);
    EXPECT_TRUE(battle.map->bullets.empty());
    EXPECT_LT(battle.map->fieldClock - fired, 1.6f);   // half a second up, one second of arc
    EXPECT_FLOAT_EQ(walker.health, 70.0f);             // the full strength: it burst on the walker
    EXPECT_EQ(tower.state, TDTower::Idle);
}

TEST(ProjectileTest, HomingShotWithoutTargetBlasts)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& tower = *battle.map->BuildTower(210, 0);
    TDUnit& target = battle.Spawn(1, 400, 400);
    TDBullet homing(*battle.map, &tower, &target);
    homing.target = nullptr;   // the target left the field
    TDUnit& near = battle.Spawn(1, 410, 250);   // within ammo r / 2 of the shot
    homing.Update(0.01f);
    EXPECT_FALSE(homing.alive);
    EXPECT_FLOAT_EQ(near.health, 80.0f);
    EXPECT_FLOAT_EQ(target.health, 100.0f);
}

TEST(ProjectileTest, RotatingTowerShootsFromTheMuzzleItFaces)
{
    // A 100 x 100 set with its foot at the centre and a distinct muzzle point
    // for each of the 32 directions (direction d stored at (32 - d) mod 32).
    TDSpriteSet set;
    set.animations[""].push_back({"f", 0, 0, 100, 100});
    set.animations["base_point"].push_back({"b", 50, 50, 0, 0});
    for (int i = 0; i < 32; ++i)
        set.animations["s_point"].push_back({"p", 10.0f + i, 20.0f + 2.0f * i, 0, 0});

    Battle battle;
    for (const auto& record : battle.protos.Records())
        if (record->id == 200) {
            record->rotating = true;
            record->sprite = &set;
        }
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& tower = *battle.map->BuildTower(200, 0);   // at (400, 250), range 200
    battle.Spawn(1, 500, 350);   // 45 degrees down-right: direction 27, muzzle index 5
    for (int i = 0; i < 100 && battle.map->bullets.empty(); ++i) tower.Update(0.01f);
    ASSERT_EQ(battle.map->bullets.size(), 1u);
    EXPECT_EQ(tower.DirectionIndex(), 27);
    const TDBullet& shot = *battle.map->bullets.front();
    EXPECT_FLOAT_EQ(shot.x, 400.0f + (50.0f - 15.0f));
    EXPECT_FLOAT_EQ(shot.y, 250.0f - (50.0f - 30.0f));
}

TEST(ModifierTest, TimingAcceptanceAndSlows)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& a = *battle.map->BuildTower(400, 0);
    TDTower& b = *battle.map->BuildTower(400, 1);
    TDUnit& unit = battle.Spawn(1, 100, 300);
    EXPECT_TRUE(unit.Accept(std::make_unique<DotModifier>(*battle.map, 0.5f, 2.0f, 0.9f, &a)));
    EXPECT_FALSE(unit.Accept(std::make_unique<DotModifier>(*battle.map, 0.5f, 2.0f, 0.9f, &a)));
    EXPECT_TRUE(unit.Accept(std::make_unique<DotModifier>(*battle.map, 0.5f, 2.0f, 0.9f, &b)));
    for (int i = 0; i < 21; ++i) unit.UpdateModifiers(0.1f);
    // Each applied twice (about 0.9 s and 1.8 s) and both ended after 2 s.
    EXPECT_FLOAT_EQ(unit.health, 98.0f);
    EXPECT_FALSE(unit.modifiers[0]->active);

    TDUnit& stunned = battle.Spawn(1, 100, 300);
    stunned.Attach(std::make_unique<StunModifier>(*battle.map, 3.0f, &a));
    stunned.UpdateModifiers(0.01f);
    EXPECT_FLOAT_EQ(stunned.slow, 25.0f);
    TDUnit& held = battle.Spawn(1, 100, 300);
    held.Attach(std::make_unique<HoldModifier>(*battle.map, &a));
    held.UpdateModifiers(0.01f);
    EXPECT_FLOAT_EQ(held.slow, 50.0f);
    for (int i = 0; i < 31; ++i) held.UpdateModifiers(0.1f);
    EXPECT_FALSE(held.modifiers[0]->active);

    // Ice shrugs off a dot tower's hit but not a dot spell's area.
    TDUnit& ice = battle.Spawn(5, 400, 300);
    TDBullet hit(*battle.map, &a, &ice);
    hit.ApplyHit(ice, true);
    EXPECT_TRUE(ice.modifiers.empty());
    DotModifierArea area(*battle.map, 3.0f, 5.0f);
    area.SetArea(400, 300, 40);
    area.Apply(nullptr, 0.0f);
    EXPECT_EQ(ice.modifiers.size(), 1u);
}

TEST(ModifierTest, MagicBoostNeedsARadiusAndActsInTheSameFrame)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    TDTower& plain = *battle.map->BuildTower(100, 1);
    TDTower& boost = *battle.map->BuildTower(500, 0);   // 224 units away, radius 100 x 1
    EXPECT_EQ(battle.map->towers.front().get(), &boost);   // boost towers update first
    battle.map->Update(0.01f);
    EXPECT_FALSE(plain.magicBoosted);
    battle.map->level.spots[0].SetParam("radius_mult", "3");
    battle.map->Update(0.01f);
    EXPECT_TRUE(plain.magicBoosted);
    EXPECT_FLOAT_EQ(plain.bonus.strength, 5.0f);   // 10 x 50 %
    EXPECT_FLOAT_EQ(plain.Range(), 150.0f);
}

} // namespace
