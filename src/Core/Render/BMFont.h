#pragma once
#include "Core/Render/Font.h"
#include "Core/Render/Image.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace render {

class Render;

// One laid-out line of text.
struct TextLine {
    float width = 0;    // includes the paragraph indent
    uint32_t first = 0; // index of the first character
    uint32_t count = 0;
    uint32_t gaps = 0;  // spaces and tabs inside the line
    float offsetX = 0;  // the indent on a paragraph's first line
    uint8_t justify = 0; // ended by wrapping
};

// A bitmap font in the XML variant of the BMFont format: a description file
// (name + ".fnt") and page images with the glyphs.
class BMFont : public Font {
public:
    struct Glyph {
        float x = 0, y = 0, width = 0, height = 0;
        float xoffset = 0, yoffset = 0, xadvance = 0;
        uint32_t page = 0;
        uint32_t chnl = 0;
        std::map<char16_t, float> kernings; // by the preceding character
    };
    // Loads page `file` (a path next to the font) into `out`.
    using PageLoader = std::function<KVResultEnum(const std::u16string& path, Image& out)>;

    // Most pages a font may declare; more is treated as a broken file.
    static constexpr uint32_t kMaxPages = 64;

    void SetRenderer(Render* render) { mRenderer = render; }
    Render* GetRenderer() const { return mRenderer; }

    KVResultEnum RenderText(Graphics* context, const DrawTextParam& param, const std::u16string& text,
                            const TextOptions& options, float* outSize) override;
    bool HasGlyph(char16_t c) const override { return mGlyphs.count(c) != 0; }

    const Glyph* FindGlyph(char16_t c) const;
    float GetKerning(const Glyph& glyph, char16_t preceding) const;
    std::vector<TextLine> LayoutLines(const std::u16string& text, const TextOptions& options,
                                      const Glyph* fallback) const;

    // Parses a description; pages come through `loader`. Codes: 1 structure
    // or range error, 2 a value that does not convert.
    KVResultEnum Parse(const char* data, size_t size, const PageLoader& loader);

    const std::vector<Image>& Pages() const { return mPages; }
    const std::string& Face() const { return mFace; }
    float LineHeight() const { return mLineHeight; }

protected:
    KVResultEnum DoLoad() override;
    KVResultEnum DoUnload() override;

private:
    static float FontScale();

    Render* mRenderer = nullptr;
    std::string mFace;
    uint8_t mBold = 0, mItalic = 0;
    std::string mCharset;
    float mStretchH = 0;
    uint8_t mSmooth = 0;
    uint32_t mAa = 0;
    int32_t mPadding[4] = {0, 0, 0, 0};
    float mSpacing[2] = {0, 0};
    uint32_t mOutline = 0;
    float mLineHeight = 0;
    float mScaleW = 0, mScaleH = 0;
    std::map<char16_t, Glyph> mGlyphs;
    std::vector<Image> mPages;
    float mTextureScale = 1.0f;
};

} // namespace render
