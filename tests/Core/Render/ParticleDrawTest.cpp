#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ParticleEmitter.h"
#include "../../Support/HeadlessGL.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// A drawn effect on a headless frame (SDL's offscreen driver, software GL).
class ParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.Open(kWidth, kHeight));
        // A 2 × 1 atlas of 8 × 8 cells: cell 0 opaque white, cell 1 transparent.
        std::vector<uint32_t> argb(16 * 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) argb[y * 16 + x] = x < 8 ? 0xFFFFFFFFu : 0x00000000u;
        pictures = std::make_shared<render::ParticleAtlases>();
        pictures->push_back(gl.MakeImage(16, 8, argb));
    }
    void TearDown() override
    {
        pictures.reset();
        gl.Close();
    }

    std::unique_ptr<render::ParticleEmitter> Make(const char* text)
    {
        const render::ParticleLibrary library = render::ParticleLibrary::Parse(text);
        EXPECT_TRUE(library.errors.empty());
        return std::make_unique<render::ParticleEmitter>(
            std::make_shared<render::ParticleEffectDef>(library.effects.at(0)), library.atlases, pictures);
    }

    void Frame(const std::function<void(render::Graphics&)>& draw) { gl.Frame(0xFF0000FF, draw); }
    uint32_t Pixel(int x, int y) const { return gl.Rgb(x, y); }

    test::HeadlessGL gl;
    std::shared_ptr<render::ParticleAtlases> pictures;
};

// An opaque red particle drawn normally, then a green one added on top of it: yellow where
// they meet, red where only the first lies, the cleared blue elsewhere.
const char* kEffect = R"(
atlas cells.png 2 1
effect lamp
  texture 0 0
  blend alpha
  burst 1
  life 5
  size 0 20
  colour 0 ff0000ff
layer
  texture 0 0
  blend additive
  burst 1
  life 5
  area box 0 0
  size 0 10
  colour 0 00ff00ff
)";

TEST_F(ParticleDrawTest, EffectIsDrawnWithItsBlendKinds)
{
    auto emitter = Make(kEffect);
    emitter->SetPosition(40, 30);
    emitter->SetState(render::ParticleEmitter::Playing);
    emitter->Update(0.1f);
    Frame([&](render::Graphics& g) { EXPECT_EQ(g.DrawParticles(emitter.get()).Finish(), KV_OK); });
    EXPECT_EQ(emitter->LastDrawnCount(), 2);
    EXPECT_EQ(Pixel(40, 30), 0xFFFF00u); // both
    EXPECT_EQ(Pixel(33, 30), 0xFF0000u); // the red one only
    EXPECT_EQ(Pixel(52, 30), 0x0000FFu); // neither

    // Moved by the draw parameter; a stopped emitter draws nothing.
    Frame([&](render::Graphics& g) { g.DrawParticles(emitter.get()).Translate(20, 0); });
    EXPECT_EQ(Pixel(60, 30), 0xFFFF00u);
    EXPECT_EQ(Pixel(40, 30), 0x0000FFu);
    emitter->SetState(render::ParticleEmitter::Stopped);
    Frame([&](render::Graphics& g) { g.DrawParticles(emitter.get()); });
    EXPECT_EQ(emitter->LastDrawnCount(), 0);
    EXPECT_EQ(Pixel(40, 30), 0x0000FFu);
}

TEST_F(ParticleDrawTest, ContextColourTintsAndTheBlendModeIsRestored)
{
    auto emitter = Make(kEffect);
    emitter->SetPosition(40, 30);
    emitter->SetState(render::ParticleEmitter::Playing);
    emitter->Update(0.1f);
    Frame([&](render::Graphics& g) {
        g.SetColour(1, 1, 1, 0.5f);
        g.DrawParticles(emitter.get());
        EXPECT_EQ(g.State().blendMode, 1);
    });
    // Half-transparent red over blue.
    const uint32_t edge = Pixel(33, 30);
    EXPECT_NEAR(int(edge >> 16), 128, 2);
    EXPECT_NEAR(int(edge & 0xFF), 127, 2);
}

} // namespace
