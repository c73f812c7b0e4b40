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
        if (render.draws.size() != 1) return {};
        const auto& d = render.draws[0];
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
    EXPECT_EQ(v[0].diffuse, 0xFFFF7F00u);
    EXPECT_EQ(v[0].specular, 0x0000FF00u); // tint 255 in green, 0 in blue
}

TEST_F(DrawParamTest, ScaledParamCommitsOnceAtItsPlace)
{
    auto v = DrawOne([&](Graphics& g) { g.DrawImage(image).Scale(2, 3); });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[2].x, 127.5f);
    EXPECT_FLOAT_EQ(v[2].y, 95.5f);
    auto w = DrawOne([&](Graphics& g) { g.DrawImageInRect(image, 10, 20, 32, 64); });
    ASSERT_EQ(w.size(), 4u);
    EXPECT_FLOAT_EQ(w[0].x, 9.5f);
    EXPECT_FLOAT_EQ(w[2].x, 41.5f);
    EXPECT_FLOAT_EQ(w[2].y, 83.5f);
}

TEST(AffineTransform2D, ModesAndThresholds)
{
    render::AffineTransform2D flip;
    flip.Scale(-1, 1);
    EXPECT_FALSE(flip.IsFullMatrix());
    render::AffineTransform2D mirror;
    mirror.Scale(-2, 1);
    EXPECT_TRUE(mirror.IsFullMatrix());

    render::AffineTransform2D tiny;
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

TEST_F(DrawParamTest, LinesAndRectanglesUseTheGeometryShader)
{
    render.draws.clear();
    render.BeginFrame();
    {
        Graphics g(&render);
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
