/*
 * Checks how encoded pictures become textures on the null renderer: the alpha threshold each
 * reader uses for hit bits, the copying and in-place paths of SDL-decoded data, DXT5 decoding, DDS
 * files whose header disagrees with their data, pictures whose headers declare sizes past the
 * texture limit, unknown extensions, and textures that outlive their renderer. Each test builds
 * file bytes in memory with the TestSupport builders and reads them through Load. It then checks
 * the texture, its hit bits or the captured log text. Tests that capture the log delete the log
 * instance before their local string goes out of scope.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImageLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Returns null both when no reader decodes the bytes and when the texture refuses the image. The
// texture is created before that check and discarded on failure.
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
    // The null renderer needs no window; 64 × 64 is only the declared size.
    void SetUp() override { ASSERT_EQ(render.InitRender(nullptr, test::Params(64, 64)), KV_OK); }
    render::RenderNull render;
};

// PNG alpha 0x31 (49) is clear and 0x32 (50) solid; DDS alpha 0x0A (10) is clear and 0x0B (11)
// solid. A test one column past the width reports no hit.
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

// Whatever layout the decoder hands back (four bytes with alpha, three
// without, a palette), the texture gets the same
// ARGB words and hit bits, copied or converted where the pixels lie.
TEST(ImageDataSDL, EveryDecodedLayoutBecomesTheSameArgbWords)
{
    // The translucent alphas sit around the threshold checked below (49, 50, 0, 255); the opaque
    // set has no alpha channel to lose.
    const std::vector<uint32_t> opaque = {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF7F8081};
    const std::vector<uint32_t> translucent = {0x31FFFFFF, 0x32102030, 0x00000000, 0xFF7F8081};
    // Frees the surface it is given, so callers hand over ownership; 64 KiB is ample for a 2 × 2
    // PNG.
    auto save = [](SDL_Surface* surface) {
        std::vector<uint8_t> bytes(64 * 1024);
        SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        IMG_SavePNG_RW(surface, rw, 0);
        bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        SDL_FreeSurface(surface);
        return bytes;
    };
    auto encode = [&save](Uint32 format, const std::vector<uint32_t>& argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, argb.data() + y * 2, 8);
        // Converting first makes the PNG writer store the chosen layout (RGBA or RGB).
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
        SDL_FreeSurface(s);
        return save(converted);
    };
    // Indexes 0..3 of a four-colour palette.
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8);
    const SDL_Color colours[4] = {{0, 0, 0, 255}, {0x10, 0x20, 0x30, 255}, {255, 255, 255, 255}, {0x7F, 0x80, 0x81, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
    // Index i goes to (i % 2, i / 2) through the pitch, so the pixels read 0, 1 in the top row and
    // 2, 3 in the bottom one, which matches the expected palette words.
    for (int i = 0; i < 4; ++i) static_cast<uint8_t*>(indexed->pixels)[(i / 2) * indexed->pitch + i % 2] = uint8_t(i);
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"rgba", encode(SDL_PIXELFORMAT_ARGB8888, translucent), translucent},
        {"rgb", encode(SDL_PIXELFORMAT_RGB24, opaque), opaque},
        {"palette", save(indexed), {0xFF000000, 0xFF102030, 0xFFFFFFFF, 0xFF7F8081}},
    };
    for (const Case& c : cases) {
        // Each case is decoded twice from a fresh stream, once copied into the caller's buffer and
        // once converted where the decoder left the pixels.
        for (const bool inPlace : {false, true}) {
            test::BytesStream stream(c.png);
            auto data = render::ImageLoader::Instance().Load(stream, u".png", nullptr);
            ASSERT_TRUE(data && data->IsValid()) << c.what;
            render::HitMask mask;
            mask.Resize(2, 2);
            // Prefilled with a marker so any word CopyTo leaves unwritten shows up as a mismatch.
            std::vector<uint32_t> words(4, 0xDEADBEEF);
            const uint32_t* got = words.data();
            if (inPlace) {
                // Null means this layout cannot be converted in place; that pass is then skipped
                // rather than failed.
                got = data->ConvertInPlace(mask);
                if (!got) continue; // this layout is always copied
            } else {
                // Pitch 8 is two pixels of four bytes.
                ASSERT_EQ(data->CopyTo(words.data(), 8, mask), KV_OK) << c.what;
            }
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(got[i], c.expected[i]) << c.what << (inPlace ? " in place " : " copied ") << i;
                // The expected hit bit is alpha ≥ 50, so 0x31 is clear and 0x32 set.
                EXPECT_EQ(mask.Test(i % 2, i / 2), (c.expected[i] >> 24) >= 50) << c.what << " " << i;
            }
        }
    }
}

TEST_F(TextureTest, DxtBlocksDecodeWithAlpha)
{
    // One DXT5 block: alpha endpoints 255/0 with every index 0 (opaque) except
    // pixel 0 (index 1 = alpha 0); colour endpoints pure red.
    std::vector<uint8_t> bytes = test::MakeDds(4, 4, "DXT5", {});
    // The colour endpoints are stored little-endian, so 0x00, 0xF8 reads as RGB565 0xF800.
    const uint8_t block[16] = {255, 0, 1, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    bytes.insert(bytes.end(), block, block + 16);
    auto t = Load(render, bytes, u".dds");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->HitTestPixel(0, 0));
    EXPECT_TRUE(t->HitTestPixel(1, 0));
    EXPECT_TRUE(t->HitTestPixel(3, 3));

    std::vector<uint8_t> dxt2 = test::MakeDds(4, 4, "DXT2", {});
    dxt2.insert(dxt2.end(), block, block + 16);
    // The same block under the DXT2 code is not accepted, so Load returns null.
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
    // Each case corrupts one thing: a height of 60000 over 16 words, three declared mip levels
    // with only one present, 63 of 64 words, a header size of 100 instead of 124, and missing DXT1
    // blocks.
    std::vector<uint8_t> huge = test::MakeDds(4, 4, nullptr, std::vector<uint32_t>(16, 0xFFFFFFFF));
    test::PutU32(huge, 12, 60000); // height far beyond the data
    std::vector<uint8_t> mips = test::MakeDds(4, 4, nullptr, std::vector<uint32_t>(16, 0xFFFFFFFF), 3);
    std::vector<uint8_t> truncated = test::MakeDds(8, 8, nullptr, std::vector<uint32_t>(63, 0xFFFFFFFF));
    std::vector<uint8_t> badSize = test::MakeDds(2, 2, nullptr, std::vector<uint32_t>(4, 0xFFFFFFFF));
    test::PutU32(badSize, 4, 100);
    // An 8 × 8 DXT1 picture is four 8-byte blocks, 32 bytes; only 24 follow the header.
    std::vector<uint8_t> shortDxt = test::MakeDds(8, 8, "DXT1", {});
    shortDxt.resize(shortDxt.size() + 24); // four blocks needed, three present
    for (const Case& c : {Case{"oversized", huge}, Case{"missing mip levels", mips}, Case{"truncated", truncated},
                          Case{"header size", badSize}, Case{"short DXT1", shortDxt}}) {
        logged.clear();
        EXPECT_FALSE(Load(render, c.bytes, u".dds")) << c.what;
        // Every rejection must leave a log line naming DDS.
        EXPECT_NE(logged.find(u"DDS"), std::u16string::npos) << c.what;
    }
    delete &base::MainLog::Instance();
}

// Encoded pictures are sized from their headers: a small file that declares
// more than the texture limit is refused before the decoder allocates it.
TEST_F(TextureTest, OversizedPicturesAreRefusedFromTheirHeaders)
{
    std::u16string logged;
    base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&logged));
    const std::vector<uint32_t> pixels(4, 0xFF336699);
    // be16 writes big-endian for PNG and JPEG; le16 writes little-endian for BMP, TGA and GIF.
    // Where the field is wider, only its low two bytes are rewritten, which is enough for the
    // sizes declared below.
    auto be16 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        b[at] = static_cast<uint8_t>(v >> 8);
        b[at + 1] = static_cast<uint8_t>(v);
    };
    auto le16 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    // A small picture in a format, its side, and how to make it declare width x height.
    struct Case {
        const char16_t* extension;
        uint32_t side;
        std::vector<uint8_t> bytes;
        std::function<void(std::vector<uint8_t>&, uint32_t, uint32_t)> declare;
    };
    // Padded with 12 pixel bytes, three for each pixel of the 2 × 2 picture the case expects.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20};
    tga.resize(tga.size() + 12, 0x80);
    // Screen 1 x 1, a two-colour table, one 1 x 1 frame.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                                      0x21, 0xF9, 4, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1,
                                      0, ';'};
    const Case cases[] = {
        {u".png", 2, test::MakePng(2, 2, pixels),
         [&](std::vector<uint8_t>& b, uint32_t w, uint32_t h) { be16(b, 18, w); be16(b, 22, h); }},
        {u".jpg", 2, test::EncodeImage(2, 2, pixels, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 90); }),
         [&](std::vector<uint8_t>& b, uint32_t w, uint32_t h) {
             // Finds the first baseline frame marker FF C0; its height and width follow at +5 and
             // +7, big-endian. The bound keeps both writes inside the file, and if no marker is
             // found nothing changes.
             for (size_t i = 2; i + 9 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                     be16(b, i + 5, h);
                     be16(b, i + 7, w);
                     return;
                 }
         }},
        {u".bmp", 2, test::EncodeImage(2, 2, pixels, [](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); }),
         [&](std::vector<uint8_t>& b, uint32_t w, uint32_t h) { le16(b, 18, w); le16(b, 22, h); }},
        {u".tga", 2, tga, [&](std::vector<uint8_t>& b, uint32_t w, uint32_t h) { le16(b, 12, w); le16(b, 14, h); }},
        // The frame, not the screen, decides the size a frame is decoded at.
        {u".gif", 1, gif, [&](std::vector<uint8_t>& b, uint32_t w, uint32_t h) { le16(b, 32, w); le16(b, 34, h); }},
    };
    for (const Case& c : cases) {
        const std::string what = base::ConvertToNarrow(c.extension);
        auto small = Load(render, c.bytes, c.extension);
        ASSERT_TRUE(small) << what;
        EXPECT_EQ(small->Width(), c.side) << what;
        EXPECT_EQ(small->Height(), c.side) << what;
        // One pair is large in both sides; the other two keep one side at 2 and push the other to
        // 8193, so a single long side is enough to be refused.
        for (const auto& [w, h] : {std::pair{12000u, 12000u}, std::pair{2u, 8193u}, std::pair{8193u, 2u}}) {
            std::vector<uint8_t> huge = c.bytes;
            c.declare(huge, w, h);
            logged.clear();
            EXPECT_FALSE(Load(render, huge, c.extension)) << what;
            const std::u16string size = base::ConvertToWide(std::to_string(w) + " x " + std::to_string(h));
            // The log names the declared size, for example "2 x 8193, beyond the texture limit".
            EXPECT_NE(logged.find(size + u", beyond the texture limit"), std::u16string::npos) << what << " " << w;
        }
    }
    // A file whose header cannot be read is not handed to the decoder.
    logged.clear();
    // Only the start of a PNG signature, too short to hold a header.
    EXPECT_FALSE(Load(render, {0x89, 'P', 'N', 'G'}, u".png"));
    EXPECT_NE(logged.find(u"no readable PNG header"), std::u16string::npos);
    delete &base::MainLog::Instance();
}

TEST_F(TextureTest, UnknownExtensionHasNoReader)
{
    test::BytesStream s({1, 2, 3});
    // No reader is registered for .psd, so the loader returns null before reading.
    EXPECT_EQ(render::ImageLoader::Instance().Load(s, u".psd", nullptr), nullptr);
}

TEST(TextureLifetime, TexturesMayOutliveTheRenderer)
{
    auto r = std::make_unique<render::RenderNull>();
    ASSERT_EQ(r->InitRender(nullptr, test::Params(8, 8)), KV_OK);
    auto t = Load(*r, test::MakeDds(2, 2, nullptr, std::vector<uint32_t>(4, 0xFFFFFFFF)), u".dds");
    ASSERT_TRUE(t);
    // The renderer goes first; the texture must still answer hit tests and be destroyed
    // afterwards.
    r.reset(); // a resource still holding its texture at exit
    EXPECT_TRUE(t->HitTestPixel(1, 1));
    t.reset();
}

} // namespace
