/*
 * Checks AttributedText, which cuts a line into text runs and picture chunks at the characters
 * given pictures with SetImage, and draws the line centred on its origin. The fixture opens a 96 ×
 * 72 headless GL target, writes the small test font to a per-process temporary folder, loads it
 * through the resource manager and makes two solid images. TearDown releases the font and images
 * before closing GL, then deletes the manager and the folder. One test compares Rebuild's chunks
 * and widths, the other reads drawn pixels.
 */
#include "Core/Base/StringConvert.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "Core/Resource/ResourceManager.h"
#include "TD/Data/AttributedText.h"

#include "../../Core/Render/SmallFont.h"
#include "../../Support/HeadlessGL.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::Graphics;
using render::Image;

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// The small test font on a headless GL renderer, a 6 × 6 red coin and a
// 3 × 6 green gem.
class AttributedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.Open(kWidth, kHeight));
        // The process id keeps concurrent test runs from sharing a folder.
        dir = std::filesystem::temp_directory_path() / ("kv_attributed_" + std::to_string(getpid()));
        test::WriteSmallFont(dir);
        font = resource::ResourceManager::Instance().Get<render::BMFont>(base::ConvertToWide((dir / "small").string()));
        ASSERT_TRUE(font);
        font->SetRenderer(gl.Render());
        ASSERT_EQ(font->Load(), KV_OK);
        coin = gl.MakeImage(6, 6, 0xFFFF0000);
        gem = gl.MakeImage(3, 6, 0xFF00FF00);
    }
    void TearDown() override
    {
        // The handle and images are released while the renderer that made them is still open.
        font.Reset();
        coin = gem = Image();
        gl.Close();
        // Deletes the manager that cached the font, so no test finds another test's font.
        delete &resource::ResourceManager::Instance();
        std::filesystem::remove_all(dir);
    }

    void Frame(const std::function<void(Graphics&)>& draw) { gl.Frame(0xFF000000, draw); }
    // Rgb drops alpha, so drawn colours compare as 0xRRGGBB and the black background as 0.
    uint32_t Pixel(int x, int y) const { return gl.Rgb(x, y); }

    test::HeadlessGL gl;
    std::filesystem::path dir;
    resource::ResourceHandle<render::BMFont> font;
    Image coin, gem;
};

// A piece as expected: the picture it shows (none for text), its text, its width.
struct Piece {
    const Image* image;
    std::u16string text;
    float width;
};

TEST_F(AttributedTextTest, RebuildCutsTheLineAtThePictureCharacters)
{
    AttributedText line;
    line.font = font;
    line.SetImage(u'$', gem);
    line.SetImage(u'$', coin); // replaces the earlier picture
    line.SetImage(u'#', gem);
    // For text, A is 4 wide and B is 5, with one pixel of kerning from A to B: "AB" is 4 + 5 − 1 =
    // 8, "BA" is 9 and "BAB" is 5 + 4 + 5 − 1 = 13. A picture at the end leaves an empty text
    // piece after it.
    const struct {
        std::u16string text;
        std::vector<Piece> pieces;
    } cases[] = {
        {u"$5#", {{&coin, u"", 6}, {nullptr, u"5", 0}, {&gem, u"", 3}, {nullptr, u"", 0}}}, // no glyph for "5"
        {u"", {{nullptr, u"", 0}}},
        {u"AB$", {{nullptr, u"AB", 8}, {&coin, u"", 6}, {nullptr, u"", 0}}}, // A->B kerned
        {u"$BA", {{&coin, u"", 6}, {nullptr, u"BA", 9}}},
        {u"A$$B", {{nullptr, u"A", 4}, {&coin, u"", 6}, {&coin, u"", 6}, {nullptr, u"B", 5}}},
        {u"BAB", {{nullptr, u"BAB", 13}}},
    };
    // One object for every case: each Rebuild starts from nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(base::ConvertToNarrow(c.text));
        line.text = c.text;
        line.Rebuild();
        ASSERT_EQ(line.Chunks().size(), c.pieces.size());
        float total = 0;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const AttributedChunk* chunk = line.Chunks()[i].get();
            const Piece& expected = c.pieces[i];
            if (expected.image) {
                const auto* picture = dynamic_cast<const AttributedImageChunk*>(chunk);
                ASSERT_NE(picture, nullptr) << i;
                EXPECT_EQ(picture->image.GetTexture(), expected.image->GetTexture()) << i;
            } else {
                const auto* run = dynamic_cast<const AttributedStringChunk*>(chunk);
                ASSERT_NE(run, nullptr) << i;
                EXPECT_EQ(run->text, expected.text) << i;
            }
            EXPECT_FLOAT_EQ(chunk->width, expected.width) << i;
            total += expected.width;
        }
        EXPECT_FLOAT_EQ(line.Width(), total);
    }
}

TEST_F(AttributedTextTest, LineWithAPictureIsCentredOnTheOrigin)
{
    AttributedText line;
    line.font = font;
    line.SetImage(u'$', coin);
    line.text = u"$AA"; // 6 + 4 + 4 wide: from 7 left of the origin to 7 right of it
    line.Rebuild();

    Frame([&](Graphics& g) {
        render::AffineTransform2D at;
        // Puts the origin at the centre of the 96 × 72 target.
        at.Translate(48, 36);
        line.Draw(g, at);
    });
    // Column 40 is just left of the line, which starts at 48 − 7 = 41, and the 6-pixel coin
    // centres on row 36 as rows 33..38.
    EXPECT_EQ(Pixel(40, 35), 0u);
    EXPECT_EQ(Pixel(41, 33), 0xFF0000u); // coin: 41..46, rows 33..38
    EXPECT_EQ(Pixel(46, 38), 0xFF0000u);
    EXPECT_EQ(Pixel(41, 32), 0u);
    EXPECT_EQ(Pixel(41, 39), 0u);
    EXPECT_EQ(Pixel(47, 33), 0xFFFFFFu); // "A" 47..49 and 51..53, rows 33..37
    EXPECT_EQ(Pixel(49, 37), 0xFFFFFFu);
    // Column 50 is the gap inside the first A's 4-pixel advance, since its glyph is only 3 pixels
    // wide.
    EXPECT_EQ(Pixel(50, 35), 0u);
    EXPECT_EQ(Pixel(51, 33), 0xFFFFFFu);
    EXPECT_EQ(Pixel(53, 37), 0xFFFFFFu);
    EXPECT_EQ(Pixel(47, 38), 0u);
    EXPECT_EQ(Pixel(54, 35), 0u);

    // Twice as large: the pieces stay edge to edge, the line centred.
    Frame([&](Graphics& g) {
        render::AffineTransform2D at;
        // The translation stays in screen pixels while the line is scaled, so the 28-pixel line
        // runs from 48 − 14 = 34 and the coin, now 12 tall, starts at row 30.
        at.Scale(2, 2);
        at.Translate(48, 36);
        line.Draw(g, at);
    });
    EXPECT_EQ(Pixel(33, 35), 0u);
    EXPECT_EQ(Pixel(35, 31), 0xFF0000u); // coin: 34..45, rows 30..41
    EXPECT_EQ(Pixel(44, 35), 0xFF0000u);
    EXPECT_EQ(Pixel(48, 34), 0xFFFFFFu); // "A" 46..51 and 54..59, rows 30..39
    EXPECT_EQ(Pixel(56, 34), 0xFFFFFFu);
    // Columns 52 and 53 are the doubled gap between the two A's.
    EXPECT_EQ(Pixel(52, 34), 0u);
    EXPECT_EQ(Pixel(53, 34), 0u);
    EXPECT_EQ(Pixel(61, 34), 0u);
}

} // namespace
