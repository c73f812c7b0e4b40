#include "../Battle/BattleFixture.h"

#include "Core/File/FileManager.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Render/ParticleSystem.h"
#include "TD/Battle/TDModifiers.h"
#include "TD/Battle/TDResources.h"
#include "TD/View/TDFieldEffects.h"
#include "TD/View/TDFrameEntry.h"
#include "TD/View/TDSpritePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Short one-shot effects (particles live half a second) and looping ones.
constexpr const char* kLibrary = R"(
atlas particles.png 1 1
effect build
  duration 0.1
  burst 4
  life 0.5
effect hit
  duration 0.1
  burst 4
  life 0.5
effect portal_1
  loop yes
  duration 0.5
  burst 1
  life 0.5
effect hammer
  loop yes
  duration 0.5
  burst 1
  life 0.5
effect tr1
  duration 0.1
  burst 1
  life 0.5
effect t_line
  loop yes
  duration 0.3
  burst 1
  life 0.3
)";

// The effects listening to a battlefield on the straight test track.
class EffectsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(u"" KV_TEST_DIR "/fx_data/"), 0);
        TDResources::Instance().Clear();
        render::ParticleSystem::Instance().LoadEffectLibraryText(kLibrary, "effects test");
        TDBattleServices services;
        services.events = &effects;
        battle = std::make_unique<Battle>(1, services);
        ASSERT_TRUE(battle->Start(Battle::Track(Battle::Wave(1, 1, 1000))));
        effects.StartLevel(Map());
    }
    void TearDown() override
    {
        battle.reset();
        TDResources::Instance().Clear();
    }

    TDMap& Map() { return *battle->map; }
    // Battlefield and effects frames of dt, as the field runs them.
    void Run(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            Map().Update(dt);
            effects.Update(Map(), dt);
        }
    }
    size_t CountNamed(const std::vector<TDFieldEffects::Effect>& list, const std::string& name) const
    {
        return static_cast<size_t>(std::count_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; }));
    }

    render::RenderNull render;
    TDSpritePictures pictures{render};
    TDFieldEffects effects{pictures};
    std::unique_ptr<Battle> battle;
};

TEST_F(EffectsViewTest, UnderTheLevelResultEveryEffectStandsStill)
{
    ASSERT_NE(Map().BuildTower(100, 0), nullptr);   // its "build" effect plays once
    ASSERT_EQ(effects.OneShots().size(), 1u);
    Map().Victory();
    Run(5.0f);
    ASSERT_EQ(effects.OneShots().size(), 1u) << "paused, not played out";
}

TEST_F(EffectsViewTest, EachListRunsWithItsTimeStep)
{
    ASSERT_NE(Map().BuildTower(100, 0), nullptr);
    ASSERT_EQ(effects.OneShots().size(), 1u);
    EXPECT_EQ(effects.OneShots()[0].name, "build");
    effects.StartEffect({.name = "hit", .x = 120.0f, .y = 340.0f});
    effects.StartEffect({.name = "hit", .x = 50.0f, .y = 60.0f, .kind = TDEffectKind::Field});
    effects.StartEffect({.name = "no such effect"});
    ASSERT_EQ(effects.Impacts().size(), 1u);
    ASSERT_EQ(effects.FieldEffects().size(), 1u);

    // The impact effect is drawn among the field's entries, at its emitter's place.
    std::vector<TDFrameEntry> combined(2);
    effects.AppendImpactEntries(combined);
    ASSERT_EQ(combined.size(), 3u);
    EXPECT_EQ(combined[2].emitter, effects.Impacts()[0].emitter.get());
    EXPECT_FLOAT_EQ(combined[2].x, 120.0f);
    EXPECT_FLOAT_EQ(combined[2].y, 340.0f);
    EXPECT_FLOAT_EQ(combined[2].depth, 340.0f);

    // Paused: the one-shot effect plays out in real time, the field's effects stand still.
    Map().SetGameSpeed(0.0f);
    const int particles = effects.Impacts()[0].emitter->ParticleCount();
    Run(2.0f);
    EXPECT_TRUE(effects.OneShots().empty());
    ASSERT_EQ(effects.Impacts().size(), 1u);
    ASSERT_EQ(effects.FieldEffects().size(), 1u);
    EXPECT_EQ(effects.Impacts()[0].emitter->ParticleCount(), particles);

    // Running again, they end and leave their lists.
    Map().SetGameSpeed(2.0f);
    Run(0.5f);
    EXPECT_TRUE(effects.Impacts().empty());
    EXPECT_TRUE(effects.FieldEffects().empty());

    // A restarted level starts without the previous level's effects.
    effects.StartEffect({.name = "hit", .kind = TDEffectKind::Field, .looping = true});
    ASSERT_TRUE(battle->Start(Battle::Track(Battle::Wave(1, 1, 1000))));
    EXPECT_TRUE(effects.FieldEffects().empty());
}

TEST_F(EffectsViewTest, LoopingEffectsEndWithTheirOwners)
{
    // A tower that never takes a target keeps its beam until told otherwise.
    TDTower* tower = Map().BuildTower(300, 0);
    ASSERT_NE(tower, nullptr);
    TDUnit& held = battle->Spawn(1, 300.0f, 300.0f);
    held.Attach(std::make_unique<HoldAndTeleport>(Map(), nullptr));
    Map().AddFieldModifier(std::make_unique<TowersBoost>(Map(), 0.5f, 1.0f));
    tower->beam = true;
    effects.StartEffect({.name = "t_line", .x = tower->x, .y = tower->y, .kind = TDEffectKind::Beam,
                         .looping = true, .owner = tower, .unit = &held});
    effects.StartEffect({.name = "td/spark", .kind = TDEffectKind::Sprite, .unit = &held, .fps = 2.0f});

    Run(0.5f);
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "hammer"), 1u);   // the boost marks the tower
    ASSERT_EQ(effects.Particles().size(), 1u);
    const auto& beam = static_cast<const TDBeamParticle&>(*effects.Particles()[0]);
    const float distance = std::hypot(held.x - tower->x, held.y - tower->y);
    EXPECT_EQ(beam.emitters.size(), static_cast<size_t>(std::ceil(distance / TDBeamParticle::kSpacing)));
    float lastX = 0.0f, lastY = 0.0f;
    beam.emitters.back()->GetPosition(lastX, lastY);
    EXPECT_NEAR(lastX, held.x, 0.01f);
    EXPECT_NEAR(lastY, held.y, 0.01f);
    ASSERT_EQ(effects.Sprites().size(), 1u);
    EXPECT_EQ(effects.Sprites()[0].follow, &held);

    Run(0.7f);   // the boost is over
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "hammer"), 0u);
    Run(1.3f);   // held for 2.5 s: both portals are open
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "portal_1"), 2u);

    // The unit dies: its portals, the beam on it and the sparkle's following end with it.
    const float diedX = held.x, diedY = held.y;
    held.TakeDamage(1000.0f);
    Run(0.1f);
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "portal_1"), 0u);
    EXPECT_TRUE(effects.Particles().empty());
    ASSERT_EQ(effects.Sprites().size(), 1u);
    EXPECT_EQ(effects.Sprites()[0].follow, nullptr);
    EXPECT_FLOAT_EQ(effects.Sprites()[0].sprite.x, diedX);
    EXPECT_FLOAT_EQ(effects.Sprites()[0].sprite.y, diedY);

    // A beam ends as soon as its tower stops beaming; selling the tower ends one at once.
    TDUnit& next = battle->Spawn(1, 350.0f, 300.0f);
    effects.StartEffect({.name = "t_line", .x = tower->x, .y = tower->y, .kind = TDEffectKind::Beam,
                         .looping = true, .owner = tower, .unit = &next});
    tower->beam = false;
    Run(0.05f);
    EXPECT_TRUE(effects.Particles().empty());
    effects.StartEffect({.name = "t_line", .x = tower->x, .y = tower->y, .kind = TDEffectKind::Beam,
                         .looping = true, .owner = tower, .unit = &next});
    Map().SellTower(*tower);
    EXPECT_TRUE(effects.Particles().empty());
}

TEST_F(EffectsViewTest, SpellBlastsAreDelayedSpritesAndTheTeleportPortalsEnd)
{
    // A blast of 10 frames at 20 fps is drawn from the start and ends after 0.45 s;
    // a delayed one stays hidden for its delay.
    effects.StartEffect({.name = "td/spark", .x = 10.0f, .y = 20.0f, .kind = TDEffectKind::Sprite});
    effects.StartEffect({.name = "td/spark", .x = 10.0f, .y = 20.0f, .kind = TDEffectKind::Sprite, .delay = 0.5f});
    Run(0.05f);
    ASSERT_EQ(effects.Sprites().size(), 2u);
    EXPECT_TRUE(effects.Sprites()[0].sprite.Visible());
    EXPECT_FALSE(effects.Sprites()[1].sprite.Visible());
    Run(0.45f);
    EXPECT_EQ(effects.Sprites().size(), 0u);   // the delayed one also ends on its nominal length

    // A teleport runs its course: the portals open, the unit is sent back, and they close.
    TDUnit& unit = battle->Spawn(1, 300.0f, 300.0f);
    unit.Attach(std::make_unique<HoldAndTeleport>(Map(), nullptr));
    Run(2.5f);
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "portal_1"), 2u);
    Run(1.2f);
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "portal_1"), 0u);
}

TEST_F(EffectsViewTest, AmbientEffectsPlayWithTheFieldAfterTheirFirstDelay)
{
    std::string level = Battle::Track(Battle::Wave(1, 1, 1000));
    level.replace(0, 5, "<map><li>C:/work/td/data/levels/amb/back.png</li>");
    ASSERT_TRUE(battle->Start(level));
    effects.StartLevel(Map());   // episode 0: "tr1" at each "fx" layer, first after 3 to 8 seconds

    Run(2.9f);
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "tr1"), 0u);
    Map().SetGameSpeed(0.0f);
    Run(10.0f);
    EXPECT_EQ(CountNamed(effects.FieldEffects(), "tr1"), 0u);
    Map().SetGameSpeed(1.0f);
    bool played = false;
    for (int i = 0; i < 110 && !played; ++i) {
        Run(0.05f);
        played = CountNamed(effects.FieldEffects(), "tr1") == 1;
    }
    ASSERT_TRUE(played);
    float x = 0.0f, y = 0.0f;
    effects.FieldEffects()[0].emitter->GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 120.0f);
}

} // namespace
