/*
 * Tests ParticleLibrary::Parse on inline text. It checks that every property reaches its
 * ParticleLayerDef field. It checks that a bad line is reported with its line number and skipped
 * while the lines around it still apply. It checks that out-of-range values are clamped rather
 * than rejected.
 */
#include "Core/Render/ParticleLibrary.h"

#include <gtest/gtest.h>

namespace render {
namespace {

TEST(ParticleLibrary, ReadsEveryProperty)
{
    // "layer" starts another layer of the current effect. "effect empty" has no properties but
    // must still get one layer.
    const ParticleLibrary library = ParticleLibrary::Parse(R"(# two atlases
atlas fx_a.png 8 4
atlas fx_b.png 2 2   # trailing comment
effect hit
  seed 77
  texture 1 2 2 12
  blend additive
  loop yes
  delay 0.25
  duration 2
  rate 30
  burst 4
  max 50
  life 0.5 1.5
  speed 10
  direction -90 45
  gravity 0 -20
  area box 10 4
  sizevar 0.25
  rotation 0 360
  spin 30 -30
  align velocity
  size 0 2 1 8
  colour 0 ff8000ff 0.5 FFFFFF80
layer
  area circle 3
  texture 0 5 3 random
effect empty
)");
    ASSERT_TRUE(library.errors.empty()) << library.errors.front();
    ASSERT_EQ(library.atlases.size(), 2u);
    EXPECT_EQ(library.atlases[1].file, "fx_b.png");
    EXPECT_EQ(library.atlases[0].columns, 8);
    EXPECT_EQ(library.atlases[0].rows, 4);
    ASSERT_EQ(library.effects.size(), 2u);
    const ParticleEffectDef& hit = library.effects[0];
    EXPECT_EQ(hit.name, "hit");
    EXPECT_EQ(hit.seed, 77u);
    ASSERT_EQ(hit.layers.size(), 2u);
    const ParticleLayerDef& l = hit.layers[0];
    EXPECT_EQ(l.atlas, 1);
    // "texture 1 2 2 12" means atlas 1, first frame 2, two frames at 12 per second, which gives
    // Animated.
    EXPECT_EQ(l.firstFrame, 2);
    EXPECT_EQ(l.frameCount, 2);
    EXPECT_EQ(l.frameMode, ParticleFrames::Animated);
    EXPECT_FLOAT_EQ(l.frameRate, 12);
    EXPECT_TRUE(l.additive);
    EXPECT_TRUE(l.loop);
    EXPECT_FLOAT_EQ(l.delay, 0.25f);
    EXPECT_FLOAT_EQ(l.duration, 2);
    EXPECT_FLOAT_EQ(l.rate, 30);
    EXPECT_EQ(l.burst, 4);
    EXPECT_EQ(l.maxParticles, 50);
    EXPECT_FLOAT_EQ(l.life[1], 1.5f);
    EXPECT_FLOAT_EQ(l.speed[0], 10);
    // A single value fills both ends of a range.
    EXPECT_FLOAT_EQ(l.speed[1], 10);
    EXPECT_FLOAT_EQ(l.direction, -90);
    EXPECT_FLOAT_EQ(l.spread, 45);
    EXPECT_FLOAT_EQ(l.gravity[1], -20);
    EXPECT_EQ(l.area, ParticleArea::Box);
    EXPECT_FLOAT_EQ(l.areaSize[1], 4);
    // "spin 30 -30" is stored as -30..30.
    EXPECT_FLOAT_EQ(l.spin[0], -30); // ranges are ordered
    EXPECT_TRUE(l.alignToVelocity);
    ASSERT_EQ(l.colour.size(), 2u);
    // The second byte of ff8000ff is 0x80 = 128, stored as 128 / 255.
    EXPECT_FLOAT_EQ(l.colour[0].value[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(l.colour[1].value[3], 128.0f / 255.0f);
    float size = 0;
    SampleParticleCurve(l.size, 0.5f, 1, &size);
    // Halfway between the keys (0, 2) and (1, 8), the size is 2 + 0.5 × 6 = 5.
    EXPECT_FLOAT_EQ(size, 5);
    EXPECT_EQ(hit.layers[1].area, ParticleArea::Circle);
    EXPECT_EQ(hit.layers[1].frameMode, ParticleFrames::Random);
    // The first layer had burst 4, but the new layer starts from the defaults.
    EXPECT_EQ(hit.layers[1].burst, 0); // a new layer starts from the defaults
    EXPECT_EQ(library.effects[1].layers.size(), 1u);
    // An effect with no seed line still gets a non-zero seed.
    EXPECT_NE(library.effects[1].seed, 0u);
}

TEST(ParticleLibrary, BadLinesAreReportedAndSkipped)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"rate fast", "'fast' is not a number"},
        {"rate 1 2", "'rate' takes 1 numbers"},
        {"wobble 3", "unknown property 'wobble'"},
        {"blend multiply", "'blend' is 'additive' or 'alpha'"},
        {"size 0.5 4 0.2 8", "needs a rising time"},
        {"colour 0 red", "RRGGBBAA"},
        {"colour 0 ff00ff", "RRGGBBAA"},
        {"size 0 4 1", "pairs"},
        {"texture -1 0", "'texture' takes"},
        {"texture 0 0 2 sometimes", "frame mode"},
        {"area circle", "'area' is"},
        {"area box -1 2", "0 or more"},
        {"life nan", "not a number"},
        {"atlas a.png 0 4", "columns and rows"},
        {"effect", "'effect' takes one name"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("effect e\nrate 5\n") + c.line + "\nburst 2\n";
        const ParticleLibrary library = ParticleLibrary::Parse(text);
        ASSERT_EQ(library.errors.size(), 1u) << c.line;
        EXPECT_EQ(library.errors[0].rfind("line 3: ", 0), 0u) << library.errors[0];
        EXPECT_NE(library.errors[0].find(c.message), std::string::npos) << library.errors[0];
        // The lines around it still count.
        ASSERT_FALSE(library.effects.empty());
        EXPECT_FLOAT_EQ(library.effects[0].layers[0].rate, 5) << c.line;
        EXPECT_EQ(library.effects[0].layers[0].burst, 2) << c.line;
    }
    // A property before any "effect" line has no layer to go into.
    EXPECT_EQ(ParticleLibrary::Parse("rate 5\n").errors.at(0), "line 1: 'rate' outside an effect");
}

TEST(ParticleLibrary, ValuesAreKeptInSaneBounds)
{
    const ParticleLibrary library = ParticleLibrary::Parse(
        "effect e\nmax 1e9\nburst -5\nlife 0\nduration 0\nsizevar 3\ndirection 0 999\n");
    ASSERT_TRUE(library.errors.empty());
    const ParticleLayerDef& l = library.effects[0].layers[0];
    // 1e9 is cut down to 4096.
    EXPECT_EQ(l.maxParticles, 4096);
    EXPECT_EQ(l.burst, 0);
    EXPECT_GT(l.life[0], 0.0f);
    EXPECT_GT(l.duration, 0.0f);
    EXPECT_FLOAT_EQ(l.sizeVariation, 1);
    // A spread of 999 becomes 360, a full circle.
    EXPECT_FLOAT_EQ(l.spread, 360);
}

} // namespace
} // namespace render
