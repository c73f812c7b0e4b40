/*
 * Tests the bitmap-font reader and its text layout against a small XML font built from editable
 * parts. The fixture starts a null renderer and makes a 32×16 white page texture. Every parse gets
 * that texture back as its page image, whatever file the font names. One table-driven test edits
 * one XML part per case and checks the parse result and, for some cases, a logged message. The
 * others lay out lines, measure text, and draw a long string through a recording renderer while
 * counting its triangles.
 */
#include "Core/Base/Log.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using render::BMFont;

using test::CaptureOutput;

// Each member holds one element of the font so a case can find-and-replace inside it before Xml()
// joins them. The defaults give size 10, line height 12, one 32×16 page, glyphs A (advance 4), B
// (advance 5), space (advance 3) and ? (advance 6), and a kerning of -1 from A to B.
struct FontParts {
    std::string info = R"(<info face="Test" size="10" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="1" aa="1" padding="0,0,0,0" spacing="1,1" outline="0"/>)";
    std::string common = R"(<common lineHeight="12" base="8" scaleW="32" scaleH="16" pages="1" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>)";
    std::string pages = R"(<pages><page id="0" file="page.png"/></pages>)";
    std::string chars = R"(<chars count="4">
<char id="65" x="0" y="0" width="3" height="5" xoffset="0" yoffset="1" xadvance="4" page="0" chnl="15"/>
<char id="66" x="4" y="0" width="4" height="5" xoffset="0" yoffset="1" xadvance="5" page="0" chnl="15"/>
<char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="3" page="0" chnl="15"/>
<char id="63" x="8" y="0" width="2" height="5" xoffset="0" yoffset="1" xadvance="6" page="0" chnl="15"/>
</chars>)";
    std::string kernings = R"(<kernings><kerning first="65" second="66" amount="-1"/></kernings>)";

    std::string Xml() const { return "<font>" + info + common + pages + chars + kernings + "</font>"; }
};

class BMFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The renderer must be initialised before it can create the page texture.
        ASSERT_EQ(render.InitRender(nullptr, test::Params(64, 64)), KV_OK);
        render.CreateTexture(page);
        // The picture is 32×16 to match scaleW and scaleH of the default common element, so the
        // default glyphs lie inside the page.
        test::BytesStream s(test::MakeDds(32, 16, nullptr, std::vector<uint32_t>(32 * 16, 0xFFFFFFFF)));
        render::ImageDataDDS data;
        ASSERT_EQ(data.Load(s, u".dds"), KV_OK);
        ASSERT_EQ(page->CreateFromImage(data), KV_OK);
    }

    KVResultEnum Parse(BMFont& font, const std::string& xml)
    {
        // The page loader ignores the requested name and always hands back the fixture's texture,
        // so no file is ever read.
        return font.Parse(xml.data(), xml.size(), [this](const std::u16string&, render::Image& out) {
            out = render::Image::FromTexture(page.get());
            return KV_OK;
        });
    }

    struct Font : BMFont {
        Font() = default;
    };

    render::RenderNull render;
    std::unique_ptr<render::Texture> page;
};

TEST_F(BMFontTest, ReaderRulesAndRejections)
{
    // `edit` changes one part of the default font. When `logged` is not null, it is a piece of
    // text that must appear in the log during this case's parse.
    struct Case {
        const char* what;
        std::function<void(FontParts&)> edit;
        KVResultEnum expected;
        const char16_t* logged;
    };
    // Renaming charset still parses, but removing the whole charset="" attribute (10 characters)
    // fails. Four billion pages fits an unsigned number but is refused with a message. Moving B to
    // x=30 puts its right edge at 34, past the 32-wide page.
    const Case cases[] = {
        {"valid", [](FontParts&) {}, KV_OK, nullptr},
        {"misspelt charset accepted",
         [](FontParts& p) { p.info.replace(p.info.find("charset"), 7, "chasrset"); }, KV_OK, nullptr},
        {"no charset at all", [](FontParts& p) { p.info.replace(p.info.find("charset"), 10, ""); }, KV_FAIL, nullptr},
        {"not unicode", [](FontParts& p) { p.info.replace(p.info.find("unicode=\"1\""), 11, "unicode=\"0\""); },
         KV_FAIL, nullptr},
        {"colour channel", [](FontParts& p) { p.common.replace(p.common.find("redChnl=\"4\""), 11, "redChnl=\"0\""); },
         KV_FAIL, nullptr},
        {"bad number", [](FontParts& p) { p.common.replace(p.common.find("base=\"8\""), 8, "base=\"x\""); },
         static_cast<KVResultEnum>(2), nullptr},
        {"negative unsigned", [](FontParts& p) { p.common.replace(p.common.find("pages=\"1\""), 9, "pages=\"-1\""); },
         static_cast<KVResultEnum>(2), nullptr},
        {"negative size", [](FontParts& p) { p.info.replace(p.info.find("size=\"10\""), 9, "size=\"-10\""); },
         KV_FAIL, u"negative size"},
        {"kerning without glyph",
         [](FontParts& p) { p.kernings.replace(p.kernings.find("second=\"66\""), 11, "second=\"67\""); }, KV_FAIL,
         nullptr},
        {"page id out of range", [](FontParts& p) { p.pages.replace(p.pages.find("id=\"0\""), 6, "id=\"1\""); },
         KV_FAIL, u"page id 1"},
        {"huge page count",
         [](FontParts& p) { p.common.replace(p.common.find("pages=\"1\""), 9, "pages=\"4000000000\""); }, KV_FAIL,
         u"pages declared"},
        {"glyph on a missing page",
         [](FontParts& p) { p.chars.replace(p.chars.find("page=\"0\""), 8, "page=\"7\""); }, KV_FAIL, u"missing page"},
        {"glyph outside its page",
         [](FontParts& p) { p.chars.replace(p.chars.find("x=\"4\""), 5, "x=\"30\""); }, KV_FAIL, u"outside"},
    };
    std::u16string logged;
    // The capture output writes into `logged`, which is cleared before each case so a message can
    // only come from that case's parse.
    base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&logged));
    for (const Case& c : cases) {
        FontParts parts;
        c.edit(parts);
        Font font;
        logged.clear();
        EXPECT_EQ(Parse(font, parts.Xml()), c.expected) << c.what;
        if (c.logged) {
            EXPECT_NE(logged.find(c.logged), std::u16string::npos) << c.what;
        }
    }
    // The log is deleted before `logged` goes out of scope, because the capture output added above
    // points at it.
    delete &base::MainLog::Instance();
}

TEST_F(BMFontTest, LayoutLinesAndMeasures)
{
    Font font;
    ASSERT_EQ(Parse(font, FontParts().Xml()), KV_OK);
    render::TextOptions options;
    options.indent = 2;
    // The text splits at the newline, and each line starts at the indent of 2.
    auto lines = font.LayoutLines(u"A\nB", options, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // Lines ended by a newline or by the end of the text are not marked for justification.
    EXPECT_EQ(lines[0].justify, 0);
    EXPECT_EQ(lines[1].justify, 0);
    EXPECT_FLOAT_EQ(lines[0].offsetX, 2);
    EXPECT_FLOAT_EQ(lines[1].offsetX, 2);
    EXPECT_FLOAT_EQ(lines[0].width, 6);

    // Wrapping at 20: "AB AB  AB" -> "AB AB" (one gap, the break's spaces dropped), "AB".
    render::TextOptions wrap;
    wrap.wrapWidth = 20;
    // Here "AB" is 4 − 1 + 5 = 8 wide, so "AB AB" is 8 + 3 + 8 = 19 ≤ 20. Adding the next spaces
    // and "AB" would pass 20, so the line breaks there. The two spaces at the break belong to no
    // line, and the second line starts at index 7.
    lines = font.LayoutLines(u"AB AB  AB", wrap, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].count, 5u);
    EXPECT_EQ(lines[0].gaps, 1u);
    // A line ended by wrapping is marked for justification, and its one gap is where extra room
    // would go.
    EXPECT_EQ(lines[0].justify, 1);
    EXPECT_FLOAT_EQ(lines[0].width, 8 + 3 + 8); // kerning A->B is -1
    EXPECT_EQ(lines[1].first, 7u);

    // Empty text: no line, the font's size as height.
    float w = -1, h = -1;
    const std::u16string empty;
    {
        // The measurement is written out when `p` is destroyed at the closing brace, so the output
        // pointers set after construction are still filled in.
        auto p = font.MakeTextParam(empty);
        p->outWidth = &w;
        p->outHeight = &h;
    }
    EXPECT_FLOAT_EQ(w, 0);
    // Empty text reports the font size (10) as its height, not the line height (12).
    EXPECT_FLOAT_EQ(h, 10);

    // A missing character takes no room, unless a fallback stands in.
    const std::u16string missing = u"AxA";
    {
        auto p = font.MakeTextParam(missing);
        p->outWidth = &w;
    }
    // The character x has no glyph, so "AxA" measures 4 + 4 = 8, with no kerning between A and A.
    EXPECT_FLOAT_EQ(w, 8);
    {
        auto p = font.MakeTextParam(missing);
        // With '?' standing in for x, the width becomes 4 + 6 + 4 = 14.
        p.Payload().options.fallbackChar = u'?';
        p->outWidth = &w;
    }
    EXPECT_FLOAT_EQ(w, 14);
}

TEST_F(BMFontTest, LongTextDrawsEveryGlyph)
{
    Font font;
    ASSERT_EQ(Parse(font, FontParts().Xml()), KV_OK);
    std::u16string text(3000, u'A'); // far more than one batch or one main index buffer of glyphs
    // A second renderer records the device draws. It is created on the heap and deleted by hand at
    // the end of the test.
    test::RecordingRender& r = *new test::RecordingRender();
    ASSERT_EQ(r.InitRender(nullptr, test::Params(64, 64)), KV_OK);
    // Pages belong to the renderer that draws them: reuse this one's page texture.
    r.BeginFrame();
    {
        render::Graphics g(&r);
        g.SetFont(&font);
        EXPECT_EQ(g.DrawText(text).Finish(), KV_OK);
    }
    r.EndFrame();
    r.Execute();
    uint32_t triangles = 0;
    for (const auto& d : r.draws) triangles += d.primitives;
    // Each glyph is one quad of two triangles, so 3000 glyphs must give 6000 triangles in total,
    // however the work is split into batches.
    EXPECT_EQ(triangles, 2u * 3000);
    delete &r;
}

} // namespace
