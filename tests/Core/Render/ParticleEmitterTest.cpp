/*
 * Tests ParticleEmitter, driven by effects parsed from library text. Make parses the text, expects
 * no errors, and builds an emitter from one effect definition (held in a shared pointer) plus the
 * library's atlases. RunEffect places, plays and steps an emitter, then builds draw batches.
 * SameBatches compares two batch lists field by field, so a test can demand identical output from
 * identical steps. The cases cover determinism by seed, how one-shot and finishing emitters end,
 * how layers merge into batches, quad geometry, state changes, fixed stepping and particle limits.
 */
#include "Core/Render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>

namespace render {
namespace {

// Builds an emitter of the named effect from library text.
std::unique_ptr<ParticleEmitter> Make(const char* text, size_t effect = 0)
{
    ParticleLibrary library = ParticleLibrary::Parse(text);
    // The streamed message is evaluated only when the check fails, so front() is reached only when
    // errors is non-empty.
    EXPECT_TRUE(library.errors.empty()) << library.errors.front();
    // effects.at throws on an out-of-range index instead of reading past the vector.
    return std::make_unique<ParticleEmitter>(
        std::make_shared<ParticleEffectDef>(library.effects.at(effect)), library.atlases);
}

// Random frames, bursts plus steady emission, spin, and size and colour curves give many random
// draws. Any difference in the random sequence therefore shows up in the batches.
const char* kSparks = R"(
atlas sparks.png 4 2
effect sparks
  texture 0 1 4 random
  blend additive
  loop yes
  duration 0.5
  rate 40
  burst 6
  life 0.3 0.9
  speed 20 80
  direction -90 120
  gravity 0 150
  area circle 6
  sizevar 0.3
  spin -90 90
  size 0 4 0.5 10 1 2
  colour 0 ffffffff 1 ff802000
)";

std::vector<ParticleBatch> RunEffect(ParticleEmitter& emitter, const std::vector<float>& steps)
{
    emitter.SetPosition(100, 50);
    emitter.SetState(ParticleEmitter::Playing);
    for (float step : steps) emitter.Update(step);
    return emitter.BuildBatches();
}

// Uses exact float equality throughout, because identical steps must give bit-identical particles,
// not merely close ones.
bool SameBatches(const std::vector<ParticleBatch>& a, const std::vector<ParticleBatch>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Count() != b[i].Count() || a[i].textureIndex != b[i].textureIndex || a[i].additive != b[i].additive)
            return false;
        for (int q = 0; q < a[i].Count(); ++q) {
            if (a[i].quads[q].colour != b[i].quads[q].colour) return false;
            for (int c = 0; c < 4; ++c) {
                const ParticleCorner& x = a[i].quads[q].corners[c];
                const ParticleCorner& y = b[i].quads[q].corners[c];
                if (x.x != y.x || x.y != y.y || x.u != y.u || x.v != y.v) return false;
            }
        }
    }
    return true;
}

TEST(ParticleEmitter, SameStepsGiveTheSameParticles)
{
    // Uneven steps, from 0.001 to 0.5 s, make the comparison cover short and long updates alike.
    const std::vector<float> steps = {0.016f, 0.033f, 0.016f, 0.25f, 0.001f, 0.1f, 0.016f, 0.5f, 0.02f};
    auto first = Make(kSparks);
    auto second = Make(kSparks);
    const auto a = RunEffect(*first, steps);
    const auto b = RunEffect(*second, steps);
    ASSERT_FALSE(a.empty());
    // At least 6 quads, which the burst of 6 alone provides.
    EXPECT_GT(a[0].Count(), 5);
    EXPECT_TRUE(SameBatches(a, b));

    // A restart replays the same effect.
    first->SetState(ParticleEmitter::Stopped);
    // Stopping then playing again must reset both time and the random sequence, so the first run's
    // batches come back.
    EXPECT_TRUE(SameBatches(RunEffect(*first, steps), a));

    // Another seed gives another effect.
    auto third = Make(kSparks);
    // A different seed must change at least one position, coordinate or colour.
    third->SetSeed(12345);
    EXPECT_FALSE(SameBatches(RunEffect(*third, steps), a));
}

TEST(ParticleEmitter, OneShotEffectStopsByItself)
{
    auto emitter = Make(R"(
effect puff
  duration 0.2
  rate 50
  burst 3
  life 0.5
)");
    emitter->SetState(ParticleEmitter::Playing);
    float time = 0.0f;
    // The 5 s cap keeps the loop finite if the emitter never stops.
    while (emitter->state == ParticleEmitter::Playing && time < 5.0f) {
        emitter->Update(0.05f);
        time += 0.05f;
    }
    EXPECT_EQ(emitter->state, ParticleEmitter::Stopped);
    // Emission ends at 0.2 s and the last particles die 0.5 s later.
    EXPECT_NEAR(time, 0.7f, 0.06f);
    EXPECT_TRUE(emitter->BuildBatches().empty());
}

TEST(ParticleEmitter, FinishingEmitterBearsNoNewParticles)
{
    auto emitter = Make(kSparks);
    emitter->SetState(ParticleEmitter::Playing);
    for (int i = 0; i < 20; ++i) emitter->Update(0.05f);
    // 20 updates of 0.05 s is one second, twice the 0.5 s duration, yet the looping effect keeps
    // playing.
    EXPECT_EQ(emitter->state, ParticleEmitter::Playing); // looping: never ends by itself

    emitter->SetState(ParticleEmitter::Finishing);
    int previous = emitter->ParticleCount();
    ASSERT_GT(previous, 0);
    int updates = 0;
    while (emitter->state == ParticleEmitter::Finishing && updates < 100) {
        emitter->Update(0.05f);
        // The count may only fall, since a finishing emitter emits nothing new.
        EXPECT_LE(emitter->ParticleCount(), previous);
        previous = emitter->ParticleCount();
        ++updates;
    }
    EXPECT_EQ(emitter->state, ParticleEmitter::Stopped);
    // The 0.9 s life over 0.05 s steps is 18 updates. The 19th allows for the update that switches
    // the state to Stopped.
    EXPECT_LE(updates, 19); // the longest life is 0.9 s
}

TEST(ParticleEmitter, BatchesCarryCountsTexturesAndBlending)
{
    auto emitter = Make(R"(
atlas a.png 2 2
atlas b.png 1 1
effect mixed
  texture 1 0
  blend additive
  burst 5
  duration 1
  life 2
layer
  texture 1 0
  blend additive
  burst 2
  duration 1
  life 2
layer
  texture 0 3
  blend alpha
  burst 3
  duration 1
  life 2
  size 0 10
  colour 0 ff000080
)");
    emitter->SetPosition(40, 30);
    emitter->SetState(ParticleEmitter::Playing);
    // A zero step still fires the bursts at time zero, giving 5 + 2 + 3 particles without moving
    // any of them.
    emitter->Update(0.0f);
    const auto& batches = emitter->BuildBatches();
    ASSERT_EQ(batches.size(), 2u);
    // 5 + 2 = 7: layers with the same texture and blend kind go into one batch.
    EXPECT_EQ(batches[0].Count(), 7); // the first two layers share texture and blend kind
    EXPECT_EQ(batches[0].textureIndex, 1);
    EXPECT_TRUE(batches[0].additive);
    EXPECT_EQ(batches[1].Count(), 3);
    EXPECT_EQ(batches[1].textureIndex, 0);
    EXPECT_FALSE(batches[1].additive);

    // A motionless particle of size 10: a square around the emitter, frame 3 = the lower right cell.
    const ParticleQuad& quad = batches[1].quads[0];
    // The library's RRGGBBAA value ff000080 is stored with alpha first, as 0x80FF0000.
    EXPECT_EQ(quad.colour, 0x80FF0000u);
    // Size 10 spans ±5 around (40, 30), so x runs 35..45 and y 25..35. In the 2 × 2 atlas, frame 3
    // is column 1, row 1, so u and v run 0.5..1. The corners go top-left, top-right, bottom-right,
    // bottom-left.
    const float expected[4][4] = {{35, 25, 0.5f, 0.5f}, {45, 25, 1, 0.5f}, {45, 35, 1, 1}, {35, 35, 0.5f, 1}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(quad.corners[c].x, expected[c][0], 1e-4f);
        EXPECT_NEAR(quad.corners[c].y, expected[c][1], 1e-4f);
        EXPECT_FLOAT_EQ(quad.corners[c].u, expected[c][2]);
        EXPECT_FLOAT_EQ(quad.corners[c].v, expected[c][3]);
    }
}

TEST(ParticleEmitter, StateChanges)
{
    auto emitter = Make(kSparks);
    // Updating before playing does nothing.
    emitter->Update(1.0f);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    EXPECT_TRUE(emitter->BuildBatches().empty());

    // Stopping a finishing emitter keeps its particles but draws nothing.
    emitter->SetState(ParticleEmitter::Playing);
    emitter->Update(0.2f);
    emitter->SetState(ParticleEmitter::Finishing);
    const int living = emitter->ParticleCount();
    emitter->SetState(ParticleEmitter::Stopped);
    // Stopping while finishing keeps the particle count unchanged.
    EXPECT_EQ(emitter->ParticleCount(), living);
    EXPECT_TRUE(emitter->BuildBatches().empty());

    // Stopping a playing emitter clears it.
    emitter->SetState(ParticleEmitter::Playing);
    emitter->Update(0.2f);
    emitter->SetState(ParticleEmitter::Stopped);
    // Stopping while playing removes every particle.
    EXPECT_EQ(emitter->ParticleCount(), 0);

    // An unknown loop mode plays once: the looping effect ends.
    emitter->SetLoopMode(7);
    emitter->SetState(ParticleEmitter::Playing);
    // 40 × 0.05 s is 2 s, four times the 0.5 s duration. Playing once must therefore end well
    // within the loop.
    for (int i = 0; i < 40 && emitter->state == ParticleEmitter::Playing; ++i) emitter->Update(0.05f);
    EXPECT_EQ(emitter->state, ParticleEmitter::Stopped);
}

TEST(ParticleEmitter, FixedStepIgnoresTheFrameTime)
{
    auto a = Make(kSparks);
    auto b = Make(kSparks);
    a->SetInterpolation(false);
    b->SetInterpolation(false);
    // With interpolation off, the frame times must not matter: three 0.5 s updates and three 0.01
    // s updates must give identical batches.
    EXPECT_TRUE(SameBatches(RunEffect(*a, {0.5f, 0.5f, 0.5f}), RunEffect(*b, {0.01f, 0.01f, 0.01f})));
}

TEST(ParticleEmitter, LongStepsStayBounded)
{
    auto emitter = Make(R"(
effect storm
  loop yes
  duration 0.001
  rate 100000
  burst 4096
  max 300
  life 600
)");
    emitter->SetState(ParticleEmitter::Playing);
    // Enormous rate, burst and step sizes must neither hang nor push the count past the max of
    // 300.
    emitter->Update(3000.0f);
    emitter->Update(1e30f);
    EXPECT_LE(emitter->ParticleCount(), 300);
}

} // namespace
} // namespace render
