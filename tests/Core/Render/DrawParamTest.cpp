/*
 * Tests the vertices that draw parameters produce, and the 2D affine transform. The fixture draws
 * into a RecordingRender with a 64×32 white texture. DrawOne runs one frame and reads the vertices
 * of its single device draw back out of the recorded vertex buffer. The AffineTransform2D tests
 * check which transforms need a full matrix, the threshold below which a translation is ignored,
 * and that bulk vertex transforms match point transforms exactly. A last test checks the draw
 * kinds used for lines and filled rectangles.
 */
#include "Core/Render/Buffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using render::Graphics;
using render::Image;
using render::SVertex2D;

class DrawParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(render.InitRender(nullptr, test::Params(640, 480)), KV_OK);
        render.CreateTexture(texture);
        test::BytesStream s(test::MakeDds(64, 32, nullptr, std::vector<uint32_t>(64 * 32, 0xFFFFFFFF)));
        render::ImageDataDDS data;
        ASSERT_EQ(data.Load(s, u".dds"), KV_OK);
        ASSERT_EQ(texture->CreateFromImage(data), KV_OK);
        image = Image::FromTexture(texture.get());
    }

    // The four vertices of the single quad drawn by `draw`.
    std::vector<SVertex2D> DrawOne(const std::function<void(Graphics&)>& draw)
    {
        render.draws.clear();
        render.BeginFrame();
        {
            Graphics g(&render);
            draw(g);
        }
        render.EndFrame();
        render.Execute();
        EXPECT_EQ(render.draws.size(), 1u);
        // An empty result makes the caller's size check fail instead of reading a draw that is not
        // there.
        if (render.draws.size() != 1) return {};
        const auto& d = render.draws[0];
        // The buffer's bytes are read as SVertex2D, and this draw's vertices start at minVertex.
        const SVertex2D* v = reinterpret_cast<const SVertex2D*>(d.vertexBuffer->Data()) + d.minVertex;
        return std::vector<SVertex2D>(v, v + d.vertexCount);
    }

    test::RecordingRender render;
    std::unique_ptr<render::Texture> texture;
    Image image;
};

TEST_F(DrawParamTest, CentredImageCoversHalfPixelShiftedRange)
{
    auto v = DrawOne([&](Graphics& g) {
        auto p = g.DrawImage(image);
        // Alignment 2 centres the image on the origin: 64×32 spans −32..32 and −16..16. The
        // half-pixel shift moves that to −32.5..31.5 and −16.5..15.5. Vertex 0 is one corner and
        // vertex 2 the opposite one.
        p->alignX = 2;
        p->alignY = 2;
    });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, -32.5f);
    EXPECT_FLOAT_EQ(v[2].x, 31.5f);
    EXPECT_FLOAT_EQ(v[0].y, -16.5f);
    EXPECT_FLOAT_EQ(v[2].y, 15.5f);
}

TEST_F(DrawParamTest, FlipSwapsTextureCoordinatesAndColoursArePacked)
{
    auto v = DrawOne([&](Graphics& g) {
        g.SetColour(1.0f, 0.5f, 0.0f, 1.0f);
        g.SetTint(1.0f);
        g.DrawImage(image)->flipX = 1;
    });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].u, 1.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);
    // 0.5 packs to 0x7F, so alpha, red, green and blue come out as FF, FF, 7F and 00.
    EXPECT_EQ(v[0].diffuse, 0xFFFF7F00u);
    EXPECT_EQ(v[0].specular, 0x0000FF00u); // tint 255 in green, 0 in blue
}

TEST_F(DrawParamTest, ScaledParamCommitsOnceAtItsPlace)
{
    // The parameter is committed once, when it goes out of scope at the end of the statement, with
    // both scale factors applied. The far corner lands at 64×2 − 0.5 = 127.5 and 32×3 − 0.5 =
    // 95.5.
    auto v = DrawOne([&](Graphics& g) { g.DrawImage(image).Scale(2, 3); });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[2].x, 127.5f);
    EXPECT_FLOAT_EQ(v[2].y, 95.5f);
    // The rectangle at (10, 20) with size 32×64 spans 9.5..41.5 across and ends at 20 + 64 − 0.5 =
    // 83.5.
    auto w = DrawOne([&](Graphics& g) { g.DrawImageInRect(image, 10, 20, 32, 64); });
    ASSERT_EQ(w.size(), 4u);
    EXPECT_FLOAT_EQ(w[0].x, 9.5f);
    EXPECT_FLOAT_EQ(w[2].x, 41.5f);
    EXPECT_FLOAT_EQ(w[2].y, 83.5f);
}

TEST(AffineTransform2D, ModesAndThresholds)
{
    render::AffineTransform2D flip;
    // A flip by exactly −1 keeps the simpler form, but any other negative scale here needs the
    // full matrix.
    flip.Scale(-1, 1);
    EXPECT_FALSE(flip.IsFullMatrix());
    render::AffineTransform2D mirror;
    mirror.Scale(-2, 1);
    EXPECT_TRUE(mirror.IsFullMatrix());

    render::AffineTransform2D tiny;
    // A translation this small is below the threshold, so the point stays exactly 5.
    tiny.Translate(0.0001f, 0);
    float x = 5, y = 6;
    tiny.TransformPoint(x, y);
    EXPECT_EQ(x, 5.0f);

    render::AffineTransform2D t; // scale, then translate after it, then rotate 90°
    t.Scale(2, 2);
    t.Translate(10, 0);
    t.Rotate(90);
    EXPECT_TRUE(t.IsFullMatrix());
    x = 1;
    y = 0;
    t.TransformPoint(x, y); // (1,0) -> (2,0) -> (12,0) -> (0,12)
    EXPECT_NEAR(x, 0.0f, 1e-4);
    EXPECT_NEAR(y, 12.0f, 1e-4);
}

// Vertices take the form chosen once for the whole run; every one must land
// exactly where the same transform puts a single point.
TEST(AffineTransform2D, VerticesLandWhereEachPointWould)
{
    using Build = std::function<void(render::AffineTransform2D&)>;
    const std::pair<const char*, Build> cases[] = {
        {"nothing", [](render::AffineTransform2D&) {}},
        {"translate", [](render::AffineTransform2D& t) { t.Translate(3.25f, -7.5f); }},
        {"negligible translation", [](render::AffineTransform2D& t) { t.Translate(0.0001f, 0); }},
        {"scale, translate",
         [](render::AffineTransform2D& t) {
             t.Scale(1.5f, 0.75f);
             t.Translate(-4, 9.125f);
         }},
        {"plain flip", [](render::AffineTransform2D& t) { t.Scale(-1, 1); }},
        {"rotation", [](render::AffineTransform2D& t) { t.Rotate(30); }},
        {"full matrix",
         [](render::AffineTransform2D& t) {
             t.Scale(2, 3);
             t.Rotate(45);
             t.Translate(5, 6);
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        render::AffineTransform2D t;
        build(t);
        std::vector<SVertex2D> v(3);
        // Only the positions differ between vertices. The u of 0.5 and the diffuse of 0xFF are
        // there to show that the transform leaves them unchanged.
        for (size_t i = 0; i < v.size(); ++i) v[i] = {1.5f + i * 10.25f, -2.0f + i * 3.5f, 0, 1, 0xFFu, 0, 0.5f, 0.25f};
        std::vector<SVertex2D> w = v;
        ASSERT_EQ(t.TransformVertices(w.data(), SVertex2D::Format(), uint32_t(w.size())), KV_OK);
        for (size_t i = 0; i < v.size(); ++i) {
            float x = v[i].x, y = v[i].y;
            t.TransformPoint(x, y);
            // Exact equality is required, not a tolerance: the bulk path must round the same way
            // as TransformPoint.
            EXPECT_EQ(w[i].x, x);
            EXPECT_EQ(w[i].y, y);
            EXPECT_EQ(w[i].u, 0.5f); // the rest of the vertex is left alone
            EXPECT_EQ(w[i].diffuse, 0xFFu);
        }
    }
}

TEST_F(DrawParamTest, LinesAndRectanglesUseTheGeometryShader)
{
    render.draws.clear();
    render.BeginFrame();
    {
        Graphics g(&render);
        // The line is a non-indexed line list of one primitive. The filled rectangle is an indexed
        // draw of two triangles.
        g.DrawLine(0, 0, 10, 10);
        g.FillRect(5, 5, 20, 10);
    }
    render.EndFrame();
    render.Execute();
    ASSERT_EQ(render.draws.size(), 2u);
    EXPECT_FALSE(render.draws[0].indexed);
    EXPECT_EQ(render.draws[0].type, render::PrimitiveLineList);
    EXPECT_EQ(render.draws[0].primitives, 1u);
    EXPECT_TRUE(render.draws[1].indexed);
    EXPECT_EQ(render.draws[1].primitives, 2u);
}

} // namespace
