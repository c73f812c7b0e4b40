// `fennimar-tool view` mode for bitmap fonts:
//   view <data root> td/data/fonts/main_42_1      (or main_42_1.fnt)
// The page images (glyph sheets) fill the upper part of the design area, sample
// text set with the font the lower part.
#include "ViewMode.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The design area in logical units: 1366 wide, centred on the 1024 wide core.
constexpr float kLeft = 512 - 683, kWidth = 1366, kHeight = 768;
constexpr float kMargin = 12;
// The lower part holds the sample lines and the paragraph: about nine lines in all.
constexpr float kTextLines = 9;
constexpr float kTextArea = 420;

const std::u16string kSamples[] = {
    u"The quick brown fox jumps over the lazy dog",
    u"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
    u"0123456789  +-×=%  1 024 768  №42",
    u".,:;!?'\"()[]{}<>/\\|@#$&*_~^`  «—–…»  ©°",
    u"Съешь же ещё этих мягких французских булок, да выпей чаю",
};
const std::u16string kParagraph =
    u"Justified paragraph: every line but the last is stretched to the same width, so the gaps "
    u"between words show how the font's spacing holds up. A long word such as "
    u"Fortification-Engineering must wrap cleanly onto the next line.";

bool EndsWithFnt(const std::u16string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, u".fnt") == 0;
}

// The game names a font by its description file without ".fnt".
std::u16string FontName(const std::u16string& path)
{
    return EndsWithFnt(path) ? path.substr(0, path.size() - 4) : path;
}

class FontScene : public ViewScene {
public:
    explicit FontScene(const std::u16string& path) : mName(FontName(path)) {}

    KVResultEnum Load(render::Render& render) override
    {
        mFont = resource::ResourceManager::Instance().Get<render::BMFont>(mName);
        if (!mFont) return KV_FAIL;
        mFont->SetRenderer(&render);
        if (mFont->Load() != KV_OK || mFont->Pages().empty()) {
            std::fprintf(stderr, "view: cannot load the font %s\n", base::ConvertToNarrow(mName).c_str());
            return KV_FAIL;
        }
        std::printf("%s, line height %g, %zu page(s)\n", mFont->Face().c_str(), mFont->LineHeight(),
                    mFont->Pages().size());
        // Large fonts shrink so that every sample line fits the lower part.
        mTextScale = std::min(1.0f, kTextArea / (kTextLines * mFont->GetLineAdvance()));
        for (const std::u16string& sample : kSamples)
            mTextScale = std::min(mTextScale, (kWidth - 2 * kMargin) / MeasureWidth(sample));
        return KV_OK;
    }

    KVResultEnum Draw(render::Graphics& graphics) override
    {
        // Pages side by side above the text, each on a darker backing so that its extent shows.
        const float pageArea = kHeight - kTextArea - 2 * kMargin;
        const auto& pages = mFont->Pages();
        float sheetWidth = 0;
        for (const render::Image& page : pages) sheetWidth += float(page.Width()) + kMargin;
        const float pageScale = std::min({1.0f, (kWidth - kMargin) / sheetWidth,
                                          pageArea / float(pages.front().Height())});
        float x = 512 - (sheetWidth - kMargin) * pageScale / 2;
        for (const render::Image& page : pages) {
            const float w = float(page.Width()) * pageScale, h = float(page.Height()) * pageScale;
            graphics.SetColour(0.08f, 0.08f, 0.1f, 1);
            KV_RETURN_IF_FAILED(graphics.FillRect(x, kMargin, w, h).Finish());
            graphics.SetColour(1, 1, 1, 1);
            KV_RETURN_IF_FAILED(graphics.DrawImageInRect(page, x, kMargin, w, h).Finish());
            x += w + kMargin * pageScale;
        }

        graphics.SetFont(mFont.Get());
        float y = kHeight - kTextArea;
        const float advance = mFont->GetLineAdvance() * mTextScale;
        for (const std::u16string& sample : kSamples) {
            KV_RETURN_IF_FAILED(DrawLine(graphics, sample, 0, y));
            y += advance;
        }
        const float wrap = (kWidth - 2 * kMargin) / mTextScale;
        KV_RETURN_IF_FAILED(DrawLine(graphics, kParagraph, wrap, y + advance / 2));
        graphics.SetFont(nullptr);
        return KV_OK;
    }

private:
    KVResultEnum DrawLine(render::Graphics& graphics, const std::u16string& text, float wrap, float y)
    {
        return graphics.DrawText(text, wrap, 0, wrap > 0 ? render::AlignJustify : render::AlignLeft, false)
            .Scale(mTextScale, mTextScale)
            .Translate(kLeft + kMargin, y)
            .Finish();
    }

    float MeasureWidth(const std::u16string& text)
    {
        float size[2] = {1, 1};
        mFont->RenderText(nullptr, render::DrawTextParam(), text, render::TextOptions(), size);
        return std::max(size[0], 1.0f);
    }

    std::u16string mName;
    resource::ResourceHandle<render::BMFont> mFont;
    float mTextScale = 1;
};

const ViewMode kFontMode(
    "font", "a bitmap font: its description file (.fnt) or its name without the extension",
    [](const std::u16string& path) {
        return AssetExists(EndsWithFnt(path) ? path : path + u".fnt");
    },
    [](const std::u16string& path) -> std::unique_ptr<ViewScene> { return std::make_unique<FontScene>(path); });

} // namespace
