/*
 * Tests render::AtlasPages through image loading on the headless GL back end. Each test writes PNG
 * files to a directory for the process, loads them by path, and inspects where the images landed:
 * the shared page texture, the atlas position, the hit-test bits and the drawn pixels. The tests
 * cover sharing a page and drawing it in one call, keeping pages across a mode switch, the size
 * limit, one-pixel frames that stop filtering bleed, growth to a larger page, and reuse of
 * released space.
 */
#include "Core/Base/StringConvert.h"
#include "Core/Render/AtlasPages.h"
#include "Core/Resource/ResourceManager.h"

#include "../../Support/HeadlessGL.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using render::Graphics;
using render::Image;

// Small pictures loaded by name share pages; drawn back on the GL back end.
class AtlasPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests need GL and fail instead of skipping when it cannot be opened.
        ASSERT_TRUE(gl.Open(64, 48));
        // The process id in the directory name keeps concurrent runs from sharing files.
        dir = fs::temp_directory_path() / ("kv_atlas_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The resource manager's instance, with the images and pages it holds, is deleted before
        // the GL context is closed.
        delete &resource::ResourceManager::Instance();
        gl.Close();
        fs::remove_all(dir);
    }

    Image Load(const std::string& name, int w, int h, const std::vector<uint32_t>& argb)
    {
        const std::vector<uint8_t> png = test::MakePng(w, h, argb);
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        Image image;
        EXPECT_EQ(gl.Render()->LoadImage(base::ConvertToWide((dir / name).string()), nullptr, image), KV_OK) << name;
        return image;
    }

    test::HeadlessGL gl;
    fs::path dir;
};

// Builds opaque pixels whose channels change with the index. Red steps by 37, so no two of the
// first 256 pixels share a red value.
std::vector<uint32_t> Ramp(int count, uint32_t seed)
{
    std::vector<uint32_t> argb(count);
    for (int i = 0; i < count; ++i)
        argb[i] = 0xFF000000u | ((seed + i * 37u) % 256 << 16) | ((seed * 3 + i * 71u) % 256 << 8) | ((i * 13u + 90) % 256);
    return argb;
}

TEST_F(AtlasPagesTest, SmallImagesShareAPageAndDrawPixelExactInOneDraw)
{
    std::vector<uint32_t> left = Ramp(3 * 2, 5), right = Ramp(4 * 3, 200);
    // Alpha at the edges of the hit-test threshold keeps its meaning on the page.
    left[1] = 0x31FFFFFF;  // 49: not solid
    left[4] = 0x32FFFFFF;  // 50: solid
    right[5] = 0x00FFFFFF; // transparent
    const Image a = Load("left.png", 3, 2, left);
    const Image b = Load("right.png", 4, 3, right);
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    // Both small images sit on one page of the first page size, and the resource holds no texture
    // of its own.
    EXPECT_EQ(a.GetTexture(), b.GetTexture());
    EXPECT_EQ(a.GetTexture()->Width(), render::AtlasPages::kFirstPageSide);
    EXPECT_EQ(a.GetResource()->GetTexture(), nullptr);
    // The two atlas positions, packed as x + y × 4096, differ.
    EXPECT_NE(a.AtlasX() + a.AtlasY() * 4096, b.AtlasX() + b.AtlasY() * 4096);
    EXPECT_EQ(a.Width(), 3);
    EXPECT_EQ(b.Height(), 3);

    // A pixel's hit bit is set exactly when its alpha is at least 50. Points at the width or at a
    // negative coordinate are misses.
    for (const auto& [image, argb, w, h] : {std::tuple{&a, &left, 3, 2}, std::tuple{&b, &right, 4, 3}}) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(image->HitTestPixel(float(x), float(y)), ((*argb)[y * w + x] >> 24) >= 50) << x << "," << y;
        EXPECT_FALSE(image->HitTestPixel(float(w), 0));
        EXPECT_FALSE(image->HitTestPixel(0, -1));
    }

    auto drawBoth = [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(a).Translate(10, 20);
        g.DrawImage(b).Translate(13, 20);
    };
    auto expectPixels = [&](const char* when) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                // The left image covers x 0 to 2 and rows 0 to 1, and the row under it stays
                // black. The right image starts at x 3. For example, x 4 and y 1 map to right[5],
                // which is drawn as white since the blend is opaque.
                const uint32_t expected = x < 3 ? (y < 2 ? left[y * 3 + x] : 0u) : right[y * 4 + x - 3];
                EXPECT_EQ(gl.Rgb(10 + x, 20 + y), expected & 0xFFFFFF) << when << " " << x << "," << y;
            }
    };
    gl.Frame(0xFF000000, [](Graphics&) {});
    const uint32_t clearOnly = gl.Render()->LastFrameStats().drawCalls;
    gl.Frame(0xFF000000, drawBoth);
    // Both images come from one page, so drawing them adds exactly one draw call to the empty
    // frame's count.
    EXPECT_EQ(gl.Render()->LastFrameStats().drawCalls, clearOnly + 1);
    expectPixels("drawn");

    // A mode switch keeps loaded images, and so the pages.
    ASSERT_EQ(gl.Render()->PrepareSwitchScreenMode(), KV_OK);
    ASSERT_EQ(gl.Render()->SwitchScreenMode(test::Params(64, 48)), KV_OK);
    gl.Frame(0xFF000000, drawBoth);
    expectPixels("after a mode switch");
}

TEST_F(AtlasPagesTest, ImageAboveTheLimitKeepsItsOwnTexture)
{
    // An image one pixel wider than kMaxImageSide gets its own texture of that width at atlas x 0.
    // One exactly at the limit still shares the small image's page.
    const uint32_t side = render::AtlasPages::kMaxImageSide;
    const Image small = Load("small.png", 4, 4, Ramp(16, 1));
    const Image wide = Load("wide.png", int(side) + 1, 2, Ramp(int(side + 1) * 2, 2));
    const Image limit = Load("limit.png", int(side), int(side), Ramp(int(side * side), 3));
    ASSERT_TRUE(small.IsValid() && wide.IsValid() && limit.IsValid());
    EXPECT_NE(wide.GetTexture(), small.GetTexture());
    EXPECT_EQ(wide.GetTexture()->Width(), side + 1);
    EXPECT_EQ(wide.GetResource()->GetTexture(), wide.GetTexture());
    EXPECT_EQ(wide.AtlasX(), 0);
    EXPECT_EQ(limit.GetTexture(), small.GetTexture());
}

TEST_F(AtlasPagesTest, NeighboursOnAPageDoNotBleedUnderFiltering)
{
    const Image red = Load("red.png", 4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
    const Image white = Load("white.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    ASSERT_TRUE(red.IsValid() && white.IsValid());
    // Side by side on one shelf: only the two frames lie between them.
    ASSERT_EQ(red.GetTexture(), white.GetTexture());
    ASSERT_EQ(white.AtlasY(), red.AtlasY());
    // The 2 is red's right frame and white's left frame, one pixel each.
    ASSERT_EQ(white.AtlasX(), red.AtlasX() + 4 + 2);

    gl.Frame(0xFF000000, [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(red).Scale(2, 2).Translate(4, 4);
        g.DrawImage(white).Scale(3, 3).Translate(20, 4);
        // The third draw uses fractional scale and position, which forces filtering between
        // texels.
        g.DrawImage(red).Scale(2.5f, 1.5f).Translate(40.5f, 20.25f);
    });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(gl.Rgb(4 + x, 4 + y), 0xFF0000u) << x << "," << y;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(gl.Rgb(20 + x, 4 + y), 0xFFFFFFu) << x << "," << y;
    for (int y = 21; y < 26; ++y)
        for (int x = 41; x < 50; ++x) EXPECT_EQ(gl.Rgb(x, y) & 0x00FFFF, 0u) << x << "," << y; // no white mixed in
}

TEST_F(AtlasPagesTest, AFullPageIsFollowedByOneTwiceItsSide)
{
    // Cells of the largest image (with their frames) fill the first page.
    const uint32_t side = render::AtlasPages::kMaxImageSide;
    // perPage is how many cells of side + 2 fit along the first page's side, squared. The loop
    // below loads one more image than that.
    const uint32_t perPage = (render::AtlasPages::kFirstPageSide / (side + 2)) *
                             (render::AtlasPages::kFirstPageSide / (side + 2));
    std::vector<Image> images;
    for (uint32_t i = 0; i <= perPage; ++i) {
        // Each image is filled with its own blue value and has a white top-left pixel, so the
        // check can tell which cell was sampled.
        std::vector<uint32_t> argb(side * side, 0xFF000000u | (0x40u + i * 40u));
        argb[0] = 0xFFFFFFFFu;
        images.push_back(Load("big" + std::to_string(i) + ".png", int(side), int(side), argb));
        ASSERT_TRUE(images.back().IsValid());
    }
    for (uint32_t i = 0; i < perPage; ++i) EXPECT_EQ(images[i].GetTexture(), images[0].GetTexture()) << i;
    const Image& next = images[perPage];
    ASSERT_NE(next.GetTexture(), images[0].GetTexture());
    EXPECT_EQ(next.GetTexture()->Width(), render::AtlasPages::kFirstPageSide * 2);
    EXPECT_EQ(next.GetTexture()->Height(), render::AtlasPages::kFirstPageSide * 2);

    // Both pages draw their pictures where they were placed.
    gl.Frame(0xFF000000, [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(images[perPage - 1]).Translate(0, 0);
        g.DrawImage(next).Translate(32, 0);
    });
    EXPECT_EQ(gl.Rgb(0, 0), 0xFFFFFFu);
    // The fill colour confirms the last cell of the first page, and 810 confirms the first cell of
    // the new page.
    EXPECT_EQ(gl.Rgb(1, 1), 0x40u + (perPage - 1) * 40u);
    EXPECT_EQ(gl.Rgb(32, 0), 0xFFFFFFu);
    EXPECT_EQ(gl.Rgb(33, 1), 0x40u + perPage * 40u);
    EXPECT_TRUE(next.HitTestPixel(0, 0));
    EXPECT_FALSE(next.HitTestPixel(float(side), 0));
}

TEST_F(AtlasPagesTest, SpaceOfReleasedImagesIsReusedWithFreshHitBits)
{
    int x = 0, y = 0;
    render::Texture* page = nullptr;
    {
        const Image solid = Load("solid.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
        ASSERT_TRUE(solid.IsValid());
        EXPECT_TRUE(solid.HitTestPixel(1, 1));
        x = solid.AtlasX();
        y = solid.AtlasY();
        page = solid.GetTexture();
    } // the last image on the page goes
    // A transparent image of the same size takes the freed cell, and its hit bits come from its
    // own alpha and not from the solid image's.
    const Image clear = Load("clear.png", 4, 4, std::vector<uint32_t>(16, 0x00000000));
    ASSERT_TRUE(clear.IsValid());
    EXPECT_EQ(clear.GetTexture(), page);
    EXPECT_EQ(clear.AtlasX(), x);
    EXPECT_EQ(clear.AtlasY(), y);
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 4; ++px) EXPECT_FALSE(clear.HitTestPixel(float(px), float(py))) << px << "," << py;
    gl.Frame(0xFF000000, [&](Graphics& g) { g.DrawImage(clear).Translate(8, 8); });
    // Drawn without setting a blend mode, the transparent image leaves the black clear colour in
    // place.
    EXPECT_EQ(gl.Rgb(9, 9), 0u);
}

} // namespace
