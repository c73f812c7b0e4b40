/*
 * Tests how the renderer records and replays commands. It covers how the command buffer grows, how
 * consecutive quads merge into one device draw, which state changes split draws, and how state
 * from failed or abandoned frames is sent again. The fixture's RunFrame begins a frame, draws
 * through a scoped Graphics, ends the frame, records present and executes. It keeps Execute's
 * result, so tests can inspect the recorded device draws and frame stats afterwards. MakeTexture
 * builds a texture from a generated DDS of one colour.
 */
#include "Core/Render/Buffer.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using render::Graphics;
using render::Image;
using render::Texture;
using test::RecordingRender;

// A texture of the given size without a resource.
std::unique_ptr<Texture> MakeTexture(render::Render& r, uint32_t w, uint32_t h, uint32_t argb = 0xFFFFFFFF)
{
    // EXPECT rather than ASSERT is used, because ASSERT cannot be used in a function that returns
    // a value. The texture is returned even when loading failed.
    std::unique_ptr<Texture> t;
    r.CreateTexture(t);
    test::BytesStream s(test::MakeDds(w, h, nullptr, std::vector<uint32_t>(w * h, argb)));
    render::ImageDataDDS data;
    EXPECT_EQ(data.Load(s, u".dds"), KV_OK);
    EXPECT_EQ(t->CreateFromImage(data), KV_OK);
    return t;
}

class CommandBufferTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(render.InitRender(nullptr, test::Params(640, 480)), KV_OK); }

    // The recorded draws are cleared first, so a test sees only this frame's device draws. Those
    // draws exist only after Execute replays the recorded commands.
    void RunFrame(const std::function<void(Graphics&)>& draw)
    {
        render.draws.clear();
        ASSERT_EQ(render.BeginFrame(), KV_OK);
        {
            Graphics g(&render);
            draw(g);
        }
        ASSERT_EQ(render.EndFrame(), KV_OK);
        ASSERT_EQ(render.RecordPresent(), KV_OK);
        // Execute's result is stored rather than asserted, so tests of failed replays can check it
        // themselves.
        lastExecute = render.Execute();
    }

    RecordingRender render;
    KVResultEnum lastExecute = KV_OK;
};

TEST(CommandBufferGrowth, GrowsByHalfOrToTheRequestWithHeadroom)
{
    render::CommandBuffer buffer;
    std::vector<uint8_t> bytes(1600, 1);
    // The first write of 1000 bytes allocates exactly 1000.
    buffer.Write(bytes.data(), 1000);
    ASSERT_EQ(buffer.Capacity(), 1000u);
    // 1200 is below 1.5 × 1000 = 1500, so the capacity grows by half, to 1500.
    buffer.Write(bytes.data(), 200); // needs 1200
    EXPECT_EQ(buffer.Capacity(), 1500u);

    render::CommandBuffer other;
    other.Write(bytes.data(), 1000);
    // After seeking back, the need is position 0 plus 1600. That reaches 1500, so growth goes to
    // the request plus headroom: 2624 = 1600 + 1024.
    other.Seek(0, base::Stream::SeekBegin);
    other.Write(bytes.data(), 1600); // needs 1600 >= 1.5 × 1000
    EXPECT_EQ(other.Capacity(), 2624u);
}

TEST_F(CommandBufferTest, ConsecutiveQuadsInOneStateBecomeOneDeviceDraw)
{
    auto texture = MakeTexture(render, 8, 8);
    const Image image = Image::FromTexture(texture.get());
    // Three quads with the same texture and state merge into one draw of 6 triangles over 12
    // vertices.
    RunFrame([&](Graphics& g) {
        g.DrawImage(image).Translate(0, 0);
        g.DrawImage(image).Translate(10, 0);
        g.DrawImage(image).Translate(20, 0);
    });
    ASSERT_EQ(render.draws.size(), 1u);
    EXPECT_EQ(render.draws[0].primitives, 6u);
    EXPECT_EQ(render.draws[0].vertexCount, 12u);
    EXPECT_EQ(render.draws[0].texture, texture.get());
    EXPECT_EQ(render.LastFrameStats().drawCalls, 1u);
}

TEST_F(CommandBufferTest, StateChangesSplitDraws)
{
    auto red = MakeTexture(render, 8, 8, 0xFFFF0000);
    auto blue = MakeTexture(render, 8, 8, 0xFF0000FF);
    const Image a = Image::FromTexture(red.get()), b = Image::FromTexture(blue.get());
    // The draws should be: red with 2 triangles; blue with 2 quads, 4 triangles; blue additive
    // with 4 triangles. Mode 7 is ignored, so the last quad joins the additive draw.
    RunFrame([&](Graphics& g) {
        g.DrawImage(a);
        g.DrawImage(b); // texture change
        g.DrawImage(b);
        g.SetBlendMode(render::BlendAdditive);
        g.DrawImage(b); // blend change
        g.SetBlendMode(7); // ignored: no split
        g.DrawImage(b);
    });
    ASSERT_EQ(render.draws.size(), 3u);
    EXPECT_EQ(render.draws[0].texture, red.get());
    EXPECT_EQ(render.draws[1].texture, blue.get());
    EXPECT_EQ(render.draws[1].primitives, 4u);
    EXPECT_EQ(render.draws[2].blend, render::BlendAdditive);
    EXPECT_EQ(render.draws[2].primitives, 4u);
}

TEST_F(CommandBufferTest, StripsNeverMerge)
{
    // Each pass allocates 4 vertices, sets the same kind of state and adds a 2-triangle strip. The
    // strips must still reach the device as two separate draws.
    RunFrame([&](Graphics&) {
        for (int i = 0; i < 2; ++i) {
            void* v = nullptr;
            uint32_t first = 0;
            render::Buffer* vb = nullptr;
            ASSERT_EQ(render.GetVertexCache(1)->Allocate(4, &v, &first, &vb), KV_OK);
            render::RenderStateBlock state;
            state.shader = render.GetGeomShader();
            state.vertexBuffer = vb;
            render.SetPendingState(state);
            ASSERT_EQ(render.AddDraw(render::PrimitiveTriangleStrip, first, 2), KV_OK);
        }
    });
    EXPECT_EQ(render.draws.size(), 2u);
}

TEST_F(CommandBufferTest, ScissorRectangleIsRecordedOnlyWhileScissoring)
{
    auto texture = MakeTexture(render, 4, 4);
    const Image image = Image::FromTexture(texture.get());
    RunFrame([&](Graphics& g) { g.DrawImage(image); }); // the first frame sends every state
    RunFrame([&](Graphics& g) { g.DrawImage(image); });
    // The command bytes of this second frame are the baseline, since the first frame also sent
    // every initial state.
    const uint32_t plain = render.LastFrameStats().commandBytes;
    RunFrame([&](Graphics& g) {
        render::RenderStateBlock state = render.PendingState();
        // A rectangle change while scissoring is off must not add commands. The byte count has to
        // equal the baseline.
        state.scissorRect[0] = 5; // rectangle alone, scissoring off
        render.SetPendingState(state);
        g.DrawImage(image);
    });
    EXPECT_EQ(render.LastFrameStats().commandBytes, plain);
    RunFrame([&](Graphics& g) {
        // A clip rectangle turns scissoring on, so the rectangle is now recorded and the frame
        // gets bigger.
        g.SetClipRect(1, 2, 3, 4);
        g.DrawImage(image);
    });
    EXPECT_GT(render.LastFrameStats().commandBytes, plain);
}

// A shader drawn again after another one bound its texture must bind its own
// texture again: the texture unit is shared by all programs.
TEST_F(CommandBufferTest, ShaderThatBecomesCurrentAgainRebindsItsTexture)
{
    auto red = MakeTexture(render, 4, 4, 0xFFFF0000);
    auto green = MakeTexture(render, 4, 4, 0xFF00FF00);
    const Image a = Image::FromTexture(red.get()), b = Image::FromTexture(green.get());
    // A red quad, then a green quad in tint mode, then a red quad back in the mult mode. The third
    // draw must show red even though the mult program was last used with red.
    RunFrame([&](Graphics& g) {
        g.DrawImage(a);
        g.SetShaderMode(Graphics::ShaderTexturedTint);
        g.DrawImage(b);
        g.SetShaderMode(Graphics::ShaderTexturedMult);
        g.DrawImage(a);
    });
    ASSERT_EQ(render.draws.size(), 3u);
    EXPECT_EQ(render.draws[0].texture, red.get());
    EXPECT_EQ(render.draws[1].texture, green.get());
    EXPECT_EQ(render.draws[2].texture, red.get());
}

// Quads at full colour draw with the program that only samples; one at
// full colour after a coloured one of the same texture stays in its draw.
TEST_F(CommandBufferTest, WhiteQuadsDrawWithThePlainProgramUnlessTheyContinueAColouredRun)
{
    // The expected shader of each device draw is compared by pointer with the renderer's built-in
    // programs.
    auto texture = MakeTexture(render, 4, 4);
    const Image image = Image::FromTexture(texture.get());
    render::Shader* plain = render.GetTexturedPlainShader();
    render::Shader* mult = render.GetTexturedMultShader();
    render::Shader* tint = render.GetTexturedTintShader();
    struct Case {
        const char* what;
        std::vector<int> colours; // per quad: 0 white, 1 half red, 2 white in tint mode
        std::vector<render::Shader*> draws;
    };
    // In the third case, the last white quad continues the coloured run of the same texture, so it
    // joins the mult draw. Only the leading white quad gets the plain program. A white quad in
    // tint mode keeps the tint program.
    const Case cases[] = {
        {"white only", {0, 0, 0}, {plain}},
        {"coloured, then white", {1, 0, 0}, {mult}},
        {"white, then coloured, then white", {0, 1, 0}, {plain, mult}},
        {"white in tint mode", {2, 2}, {tint}},
    };
    for (const Case& c : cases) {
        RunFrame([&](Graphics& g) {
            float x = 0;
            for (int colour : c.colours) {
                g.SetShaderMode(colour == 2 ? Graphics::ShaderTexturedTint : Graphics::ShaderTexturedMult);
                g.SetColour(1, colour == 1 ? 0.5f : 1.0f, colour == 1 ? 0.5f : 1.0f, 1);
                g.DrawImage(image).Translate(x, 0);
                x += 10;
            }
        });
        ASSERT_EQ(render.draws.size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(render.draws[i].shader, c.draws[i]) << c.what << " " << i;
    }
}

// Consecutive quads of one context skip handing their state over again, but
// not once another context drew in between with another texture or state.
TEST_F(CommandBufferTest, QuadsAfterAnotherContextsDrawingHandTheirStateOverAgain)
{
    auto red = MakeTexture(render, 4, 4, 0xFFFF0000);
    auto blue = MakeTexture(render, 4, 4, 0xFF0000FF);
    const Image a = Image::FromTexture(red.get()), b = Image::FromTexture(blue.get());
    struct Case {
        const char* what;
        const Image& other;
        int32_t otherBlend;
    };
    // Each case makes the other context differ from the first one in only one way: texture or
    // blend mode.
    const Case cases[] = {{"another texture", b, render::BlendAlpha}, {"another blend mode", a, render::BlendAdditive}};
    for (const Case& c : cases) {
        RunFrame([&](Graphics& g) {
            g.DrawImage(a);
            {
                // A second Graphics on the same renderer draws between the first context's quads.
                // The first context's next quad must then send its own texture and blend mode
                // again.
                Graphics other(&render);
                other.SetBlendMode(c.otherBlend);
                other.DrawImage(c.other).Translate(10, 0);
            }
            g.DrawImage(a).Translate(20, 0);
        });
        ASSERT_EQ(render.draws.size(), 3u) << c.what;
        EXPECT_EQ(render.draws[2].texture, red.get()) << c.what;
        EXPECT_EQ(render.draws[2].blend, render.draws[0].blend) << c.what;
    }
}

TEST_F(CommandBufferTest, FailedReplayDoesNotReplayStaleCommands)
{
    auto texture = MakeTexture(render, 4, 4);
    const Image image = Image::FromTexture(texture.get());
    // The first device draw of the next replay fails, so this frame's Execute reports an error.
    render.failNextDraws = 1;
    RunFrame([&](Graphics& g) {
        g.DrawImage(image);
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(image);
    });
    EXPECT_NE(lastExecute, KV_OK);
    // The next frame must replay only its own single quad, with nothing left over from the failed
    // frame.
    RunFrame([&](Graphics& g) { g.DrawImage(image); });
    EXPECT_EQ(lastExecute, KV_OK);
    EXPECT_EQ(render.draws.size(), 1u);
}

TEST_F(CommandBufferTest, StateOfAFailedReplayIsSentAgain)
{
    auto red = MakeTexture(render, 4, 4, 0xFFFF0000);
    auto blue = MakeTexture(render, 4, 4, 0xFF0000FF);
    const Image a = Image::FromTexture(red.get()), b = Image::FromTexture(blue.get());
    // The first draw fails, so neither the blend mode nor the texture of the
    // second one ever reaches the device.
    render.failNextDraws = 1;
    RunFrame([&](Graphics& g) {
        g.DrawImage(a);
        g.SetBlendMode(render::BlendAdditive);
        g.DrawImage(b);
    });
    ASSERT_NE(lastExecute, KV_OK);
    // This frame asks for the same blend mode and texture the failed frame wanted. The renderer
    // must send them, rather than treat them as already on the device.
    RunFrame([&](Graphics& g) {
        g.SetBlendMode(render::BlendAdditive);
        g.DrawImage(b);
    });
    ASSERT_EQ(lastExecute, KV_OK);
    ASSERT_EQ(render.draws.size(), 1u);
    EXPECT_EQ(render.draws[0].blend, render::BlendAdditive);
    EXPECT_EQ(render.draws[0].texture, blue.get());
}

TEST_F(CommandBufferTest, FrameAbandonedHalfWayIsClosedAndItsStateSentAgain)
{
    auto blue = MakeTexture(render, 4, 4, 0xFF0000FF);
    const Image b = Image::FromTexture(blue.get());
    ASSERT_EQ(render.BeginFrame(), KV_OK);
    {
        Graphics g(&render);
        g.SetBlendMode(render::BlendAdditive);
        g.DrawImage(b);
    }
    // The frame is dropped without being executed. The renderer must leave the frame, and it must
    // not treat the frame's additive blend or blue texture as already sent.
    render.DiscardFrame();
    EXPECT_FALSE(render.IsInFrame());
    RunFrame([&](Graphics& g) {
        g.SetBlendMode(render::BlendAdditive);
        g.DrawImage(b);
    });
    ASSERT_EQ(lastExecute, KV_OK);
    ASSERT_EQ(render.draws.size(), 1u);
    EXPECT_EQ(render.draws[0].blend, render::BlendAdditive);
    EXPECT_EQ(render.draws[0].texture, blue.get());
}

TEST(RenderTeardown, BuiltInShadersGoWithoutComplaint)
{
    std::u16string logged;
    // The capture output writes into `logged`, so the log is deleted at the end while `logged`
    // still exists.
    base::MainLog::Instance().AddPlainOutput(new test::CaptureOutput(&logged));
    {
        // The renderer is destroyed at the end of this block, and its teardown must log no message
        // about shaders already unloaded.
        render::RenderNull render;
        ASSERT_EQ(render.InitRender(nullptr, test::Params(64, 64)), KV_OK);
    }
    EXPECT_EQ(logged.find(u"already unloaded"), std::u16string::npos) << std::string(logged.begin(), logged.end());
    delete &base::MainLog::Instance();
}

TEST_F(CommandBufferTest, QuadsDoNotVanishWhenTheMainBuffersAreFull)
{
    auto texture = MakeTexture(render, 2, 2);
    const Image image = Image::FromTexture(texture.get());
    // The quads run past the main vertex buffer, so some of them must go into overflow chunks.
    const int quads = 12000; // the main vertex buffer holds 10240
    RunFrame([&](Graphics& g) {
        for (int i = 0; i < quads; ++i) EXPECT_EQ(g.DrawImage(image).Translate(float(i % 600), 0).Finish(), KV_OK);
    });
    uint32_t triangles = 0;
    for (const auto& d : render.draws) triangles += d.primitives;
    // Every quad must be drawn as two triangles, including those in the overflow chunks.
    EXPECT_EQ(triangles, 2u * quads);
    EXPECT_GT(render.draws.size(), 1u); // overflow chunks are separate buffers
}

TEST_F(CommandBufferTest, FrameCachesRefuseWorkOutsideAFrame)
{
    void* v = nullptr;
    uint32_t first = 0;
    render::Buffer* vb = nullptr;
    // No frame has begun yet, so allocating from a frame cache is refused.
    EXPECT_NE(render.GetVertexCache(0)->Allocate(4, &v, &first, &vb), KV_OK);
    ASSERT_EQ(render.BeginFrame(), KV_OK);
    // The renderer's BeginFrame already began this cache's frame, so a second begin is refused.
    EXPECT_NE(render.GetVertexCache(0)->BeginFrame(), KV_OK); // already in a frame
    // 40961 vertices exceeds both the main buffer and a chunk, so no space can be given out.
    EXPECT_NE(render.GetVertexCache(0)->Allocate(40961, &v, &first, &vb), KV_OK); // above main and chunk size
    // The frame is closed and executed so the renderer is not left inside a frame.
    render.EndFrame();
    render.Execute();
}

} // namespace
