#include "Core/Base/Log.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImageLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<render::Texture> Load(render::Render& r, const std::vector<uint8_t>& bytes, const char16_t* ext)
{
    test::BytesStream s(bytes);
    auto data = render::ImageLoader::Instance().Load(s, ext, nullptr);
    std::unique_ptr<render::Texture> t;
    r.CreateTexture(t);
    if (!data || t->CreateFromImage(*data) != KV_OK) return nullptr;
    return t;
}

using test::CaptureOutput;

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(render.InitRender(nullptr, test::Params(64, 64)), KV_OK); }
    render::RenderNull render;
};

TEST_F(TextureTest, HitMaskThresholdsPerReader)
{
    // PNG: solid from alpha 50; DDS: solid above alpha 10.
    auto png = Load(render, test::MakePng(3, 1, {0x31FFFFFF, 0x32FFFFFF, 0x00FFFFFF}), u".png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 3u);
    EXPECT_FALSE(png->HitTestPixel(0, 0));
    EXPECT_TRUE(png->HitTestPixel(1, 0));
    EXPECT_FALSE(png->HitTestPixel(2, 0));
    EXPECT_FALSE(png->HitTestPixel(3, 0));

    auto dds = Load(render, test::MakeDds(2, 1, nullptr, {0x0AFFFFFF, 0x0BFFFFFF}), u".dds");
    ASSERT_TRUE(dds);
    EXPECT_FALSE(dds->HitTestPixel(0, 0));
    EXPECT_TRUE(dds->HitTestPixel(1, 0));

    const render::Image image = render::Image::FromTexture(dds.get());
    EXPECT_FALSE(image.HitTestPixel(2, 0)); // x == width
}

TEST_F(TextureTest, DxtBlocksDecodeWithAlpha)
{
    // One DXT5 block: alpha endpoints 255/0 with every index 0 (opaque) except
    // pixel 0 (index 1 = alpha 0); colour endpoints pure red.
    std::vector<uint8_t> bytes = test::MakeDds(4, 4, "DXT5", {});
    const uint8_t block[16] = {255, 0, 1, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    bytes.insert(bytes.end(), block, block + 16);
    auto t = Load(render, bytes, u".dds");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->HitTestPixel(0, 0));
    EXPECT_TRUE(t->HitTestPixel(1, 0));
    EXPECT_TRUE(t->HitTestPixel(3, 3));

    std::vector<uint8_t> dxt2 = test::MakeDds(4, 4, "DXT2", {});
    dxt2.insert(dxt2.end(), block, block + 16);
    EXPECT_FALSE(Load(render, dxt2, u".dds"));
}

TEST_F(TextureTest, DdsWhoseHeaderDoesNotMatchItsDataIsRejectedWithALogEntry)
{
    std::u16string logged;
    base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&logged));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> huge = test::MakeDds(4, 4, nullptr, std::vector<uint32_t>(16, 0xFFFFFFFF));
    test::PutU32(huge, 12, 60000); // height far beyond the data
    std::vector<uint8_t> mips = test::MakeDds(4, 4, nullptr, std::vector<uint32_t>(16, 0xFFFFFFFF), 3);
    std::vector<uint8_t> truncated = test::MakeDds(8, 8, nullptr, std::vector<uint32_t>(63, 0xFFFFFFFF));
    std::vector<uint8_t> badSize = test::MakeDds(2, 2, nullptr, std::vector<uint32_t>(4, 0xFFFFFFFF));
    test::PutU32(badSize, 4, 100);
    std::vector<uint8_t> shortDxt = test::MakeDds(8, 8, "DXT1", {});
    shortDxt.resize(shortDxt.size() + 24); // four blocks needed, three present
    for (const Case& c : {Case{"oversized", huge}, Case{"missing mip levels", mips}, Case{"truncated", truncated},
                          Case{"header size", badSize}, Case{"short DXT1", shortDxt}}) {
        logged.clear();
        EXPECT_FALSE(Load(render, c.bytes, u".dds")) << c.what;
        EXPECT_NE(logged.find(u"DDS"), std::u16string::npos) << c.what;
    }
    delete &base::MainLog::Instance();
}

TEST_F(TextureTest, UnknownExtensionHasNoReader)
{
    test::BytesStream s({1, 2, 3});
    EXPECT_EQ(render::ImageLoader::Instance().Load(s, u".psd", nullptr), nullptr);
}

TEST(TextureLifetime, TexturesMayOutliveTheRenderer)
{
    auto r = std::make_unique<render::RenderNull>();
    ASSERT_EQ(r->InitRender(nullptr, test::Params(8, 8)), KV_OK);
    auto t = Load(*r, test::MakeDds(2, 2, nullptr, std::vector<uint32_t>(4, 0xFFFFFFFF)), u".dds");
    ASSERT_TRUE(t);
    r.reset(); // a resource still holding its texture at exit
    EXPECT_TRUE(t->HitTestPixel(1, 1));
    t.reset();
}

} // namespace
