/*
 * Loads a bitmap font from an XML .fnt description and its page images, then lays out and draws
 * UTF-16 text with it. DoLoad reads the file and hands it to Parse, which fills the metrics, the
 * pages (through a loader callback), the glyph table and per-glyph kerning, multiplying the layout
 * values by the application's font scale. LayoutLines splits text into lines with word wrap, and
 * RenderText uses those lines to measure the text box and then emits one quad per visible glyph,
 * batched per page and placed through the draw param.
 */
#include "Core/Render/BMFont.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace render {
namespace {

using tinyxml2::XMLElement;

const char* SkipSpace(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

// Attribute readers: 1 when missing, 2 when the value does not convert.
KVResultEnum ReadFloat(const XMLElement* e, const char* name, float& out)
{
    const char* v = e->Attribute(name);
    if (!v) return KV_FAIL;
    v = SkipSpace(v);
    // std::from_chars rejects a leading '+', so one is stepped over; text after the number is
    // ignored, and infinities or NaN count as unconvertible.
    if (*v == '+') ++v;
    float value = 0;
    const auto r = std::from_chars(v, v + std::strlen(v), value);
    if (r.ec != std::errc() || !std::isfinite(value)) return static_cast<KVResultEnum>(2);
    out = value;
    return KV_OK;
}

KVResultEnum ReadUnsigned(const XMLElement* e, const char* name, uint32_t& out)
{
    const char* v = e->Attribute(name);
    if (!v) return KV_FAIL;
    v = SkipSpace(v);
    // For an unsigned type from_chars fails on a minus sign and reports a value beyond 32 bits as
    // out of range; both give 2.
    if (*v == '+') ++v;
    uint32_t value = 0;
    const auto r = std::from_chars(v, v + std::strlen(v), value);
    if (r.ec != std::errc()) return static_cast<KVResultEnum>(2);
    out = value;
    return KV_OK;
}

KVResultEnum ReadBool(const XMLElement* e, const char* name, uint8_t& out)
{
    const char* v = e->Attribute(name);
    if (!v) return KV_FAIL;
    v = SkipSpace(v);
    // Only the exact words match after leading whitespace; anything else must be an integer where
    // non-zero means true, so "2" reads as 1 and "true " fails.
    if (std::strcmp(v, "true") == 0) out = 1;
    else if (std::strcmp(v, "false") == 0) out = 0;
    else {
        int value = 0;
        const auto r = std::from_chars(v, v + std::strlen(v), value);
        if (r.ec != std::errc()) return static_cast<KVResultEnum>(2);
        out = value != 0;
    }
    return KV_OK;
}

KVResultEnum ReadString(const XMLElement* e, const char* name, std::string& out)
{
    const char* v = e->Attribute(name);
    if (!v) return KV_FAIL;
    out = v;
    return KV_OK;
}

// "a,b,c,d": as many numbers as there are slots; missing or malformed ones stay 0.
template <class T>
void ReadList(const std::string& text, T* out, int count)
{
    const char* p = text.c_str();
    const char* end = p + text.size();
    // Scanning goes from comma to comma, so "1,,3" fills slots 0 and 2 and leaves slot 1 as it
    // was; out[i] is written only when its number converts.
    for (int i = 0; i < count && p < end; ++i) {
        p = SkipSpace(p);
        T value{};
        const auto r = std::from_chars(p, end, value);
        if (r.ec == std::errc()) out[i] = value;
        const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
        if (!comma) break;
        p = comma + 1;
    }
}

// Leaves the enclosing function with whatever code the read produced, so a caller of Parse sees
// which kind of failure stopped it.
#define KV_READ(expr)                                  \
    do {                                               \
        const KVResultEnum kvRead_ = (expr);           \
        if (kvRead_ != KV_OK) return kvRead_;          \
    } while (0)

bool IsGap(char16_t c) { return c == 32 || c == 9; }

} // namespace

// The application's font scale, or 1 when no application instance exists.
float BMFont::FontScale() { return app::Application::HasInstance() ? app::Application::Instance().GetFontScale() : 1.0f; }

const BMFont::Glyph* BMFont::FindGlyph(char16_t c) const
{
    auto it = mGlyphs.find(c);
    return it == mGlyphs.end() ? nullptr : &it->second;
}

float BMFont::GetKerning(const Glyph& glyph, char16_t preceding) const
{
    auto it = glyph.kernings.find(preceding);
    return it == glyph.kernings.end() ? 0.0f : it->second;
}

KVResultEnum BMFont::DoLoad()
{
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(GetName() + u".fnt"));
    if (!info) return KV_FAIL;
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return KV_FAIL;
    const uint32_t size = stream->GetSize();
    // One byte larger and zero-filled, so the XML text is followed by a terminator.
    std::vector<char> data(static_cast<size_t>(size) + 1, 0);
    if (stream->Read(data.data(), size) != size) return KV_FAIL;
    stream.reset();
    Render* renderer = mRenderer;
    // The loader captures the renderer pointer by value; without a renderer every page load fails,
    // and so does the font.
    const KVResultEnum result = Parse(data.data(), size, [renderer](const std::u16string& path, Image& out) {
        return renderer ? renderer->LoadImage(path, nullptr, out) : KV_FAIL;
    });
    if (result != KV_OK) KV_LOG_BLOCK(u"Font '%s' failed to load (%d)\n") << GetName() << static_cast<int32_t>(result);
    return result;
}

KVResultEnum BMFont::DoUnload()
{
    // Only the page images are released; the glyph map and metrics are left as they are.
    mPages.clear();
    return KV_OK;
}

KVResultEnum BMFont::Parse(const char* data, size_t size, const PageLoader& loader)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) return KV_FAIL;
    // Texture scale is the file manager's secondary scale, or 1 without a file manager.
    mTextureScale = file::FileManager::HasInstance() ? file::FileManager::Instance().GetSecondaryScale() : 1.0f;
    const float fontScale = FontScale();

    const XMLElement* font = doc.FirstChildElement("font");
    if (!font) return KV_FAIL;
    const XMLElement* info = font->FirstChildElement("info");
    if (!info) return KV_FAIL;
    KV_READ(ReadString(info, "face", mFace));
    KV_READ(ReadFloat(info, "size", mSize));
    if (mSize < 0) {
        // The size is the line height of the layout: a negative one stacks lines upwards.
        KV_LOG_BLOCK(u"Font '%s': negative size %g\n") << GetName() << mSize;
        return KV_FAIL;
    }
    mSize *= fontScale;
    KV_READ(ReadBool(info, "bold", mBold));
    KV_READ(ReadBool(info, "italic", mItalic));
    // Either attribute name is accepted for the character set.
    KV_READ(ReadString(info, info->Attribute("charset") ? "charset" : "chasrset", mCharset));
    uint8_t unicode = 0;
    KV_READ(ReadBool(info, "unicode", unicode));
    if (!unicode) return KV_FAIL;
    KV_READ(ReadFloat(info, "stretchH", mStretchH));
    KV_READ(ReadBool(info, "smooth", mSmooth));
    KV_READ(ReadUnsigned(info, "aa", mAa));
    std::string list;
    KV_READ(ReadString(info, "padding", list));
    ReadList(list, mPadding, 4);
    KV_READ(ReadString(info, "spacing", list));
    ReadList(list, mSpacing, 2);
    KV_READ(ReadUnsigned(info, "outline", mOutline));

    const XMLElement* common = font->FirstChildElement("common");
    if (!common) return KV_FAIL;
    KV_READ(ReadFloat(common, "lineHeight", mLineHeight));
    mLineHeight *= fontScale;
    KV_READ(ReadFloat(common, "base", mBase));
    mBase *= fontScale;
    KV_READ(ReadFloat(common, "scaleW", mScaleW));
    KV_READ(ReadFloat(common, "scaleH", mScaleH));
    uint32_t pageCount = 0, packed = 0, alpha = 0, red = 0, green = 0, blue = 0;
    KV_READ(ReadUnsigned(common, "pages", pageCount));
    KV_READ(ReadUnsigned(common, "packed", packed));
    KV_READ(ReadUnsigned(common, "alphaChnl", alpha));
    KV_READ(ReadUnsigned(common, "redChnl", red));
    KV_READ(ReadUnsigned(common, "greenChnl", green));
    KV_READ(ReadUnsigned(common, "blueChnl", blue));
    // Only unpacked pages with exactly these channel values are accepted.
    if (packed != 0 || alpha != 0 || red != 4 || green != 4 || blue != 4) return KV_FAIL;
    if (pageCount > kMaxPages) {
        KV_LOG_BLOCK(u"Font '%s': %d pages declared, at most %d allowed\n") << GetName() << pageCount << kMaxPages;
        return KV_FAIL;
    }
    // Every declared slot starts as a default Image; a page entry fills the slot its id names, a
    // repeated id replaces the earlier image, and an unlisted slot stays default, so glyphs on it
    // fail the validity check below.
    mPages.assign(pageCount, Image());

    const XMLElement* pages = font->FirstChildElement("pages");
    if (!pages) return KV_FAIL;
    // Page file names are relative to the font's own directory.
    const std::u16string folder = file::GetDirectoryPart(GetName());
    for (const XMLElement* page = pages->FirstChildElement("page"); page; page = page->NextSiblingElement("page")) {
        uint32_t id = 0;
        std::string fileName;
        KV_READ(ReadUnsigned(page, "id", id));
        if (id >= pageCount) {
            KV_LOG_BLOCK(u"Font '%s': page id %d outside the %d declared pages\n") << GetName() << id << pageCount;
            return KV_FAIL;
        }
        KV_READ(ReadString(page, "file", fileName));
        KV_READ(loader(folder + base::ConvertToWide(fileName), mPages[id]));
    }

    const XMLElement* chars = font->FirstChildElement("chars");
    if (!chars) return KV_FAIL;
    const float pixelScale = mTextureScale * fontScale;
    for (const XMLElement* c = chars->FirstChildElement("char"); c; c = c->NextSiblingElement("char")) {
        uint32_t id = 0;
        KV_READ(ReadUnsigned(c, "id", id));
        Glyph read;
        // Ids are folded to 16 bits; a repeated id starts from the earlier glyph, and every listed
        // attribute is read again over it.
        const auto existing = mGlyphs.find(static_cast<char16_t>(id & 0xFFFF));
        if (existing != mGlyphs.end()) read = existing->second;
        KV_READ(ReadFloat(c, "x", read.x));
        KV_READ(ReadFloat(c, "y", read.y));
        KV_READ(ReadFloat(c, "width", read.width));
        KV_READ(ReadFloat(c, "height", read.height));
        KV_READ(ReadFloat(c, "xoffset", read.xoffset));
        KV_READ(ReadFloat(c, "yoffset", read.yoffset));
        KV_READ(ReadFloat(c, "xadvance", read.xadvance));
        KV_READ(ReadUnsigned(c, "page", read.page));
        KV_READ(ReadUnsigned(c, "chnl", read.chnl));
        // A glyph must lie on a page that exists, inside its picture.
        const Image* pageImage = read.page < mPages.size() ? &mPages[read.page] : nullptr;
        if (!pageImage || !pageImage->IsValid()) {
            KV_LOG_BLOCK(u"Font '%s': glyph %d on missing page %d\n") << GetName() << id << read.page;
            return KV_FAIL;
        }
        // The check is in the file's texel units, before any scaling: a glyph at x 250 with width
        // 10 on a 256-wide page is refused.
        if (read.x < 0 || read.y < 0 || read.width < 0 || read.height < 0 ||
            read.x + read.width > static_cast<float>(pageImage->Width()) ||
            read.y + read.height > static_cast<float>(pageImage->Height())) {
            KV_LOG_BLOCK(u"Font '%s': glyph %d lies outside its %d x %d page\n")
                << GetName() << id << pageImage->Width() << pageImage->Height();
            return KV_FAIL;
        }
        // Texel coordinates take both the texture scale and the font scale, offsets and advance
        // only the font scale; RenderText divides these factors back out for UVs and quad size.
        read.x *= pixelScale;
        read.y *= pixelScale;
        read.width *= pixelScale;
        read.height *= pixelScale;
        read.xoffset *= fontScale;
        read.yoffset *= fontScale;
        read.xadvance *= fontScale;
        mGlyphs[static_cast<char16_t>(id & 0xFFFF)] = read;
    }

    if (const XMLElement* kernings = font->FirstChildElement("kernings")) {
        for (const XMLElement* k = kernings->FirstChildElement("kerning"); k; k = k->NextSiblingElement("kerning")) {
            uint32_t first = 0, second = 0;
            float amount = 0;
            KV_READ(ReadUnsigned(k, "first", first));
            KV_READ(ReadUnsigned(k, "second", second));
            KV_READ(ReadFloat(k, "amount", amount));
            // A kerning is stored on its second glyph, keyed by the character before it; one
            // naming an unknown second glyph fails the whole font.
            auto glyph = mGlyphs.find(static_cast<char16_t>(second & 0xFFFF));
            if (glyph == mGlyphs.end()) return KV_FAIL;
            glyph->second.kernings[static_cast<char16_t>(first & 0xFFFF)] = amount * fontScale;
        }
    }
    return KV_OK;
}

std::vector<TextLine> BMFont::LayoutLines(const std::u16string& text, const TextOptions& options,
                                          const Glyph* fallback) const
{
    std::vector<TextLine> lines;
    // lineStart is the line's first index, wordEnd where the last finished word ended, wordStart
    // where the current word began; lineWidth holds the finished words and the gaps between them,
    // gapWidth the current run of gaps, wordWidth the current word.
    uint32_t lineStart = 0, wordEnd = 0, wordStart = 0, gaps = 0;
    float lineWidth = options.indent, gapWidth = 0, wordWidth = 0;
    bool inSpaces = false, paragraphStart = true;
    const uint32_t length = static_cast<uint32_t>(text.size());

    // Closes the line at index i; when it ends in gaps, they are dropped from both count and
    // width. It sets neither gaps nor justify, which keep TextLine's defaults.
    auto endParagraph = [&](uint32_t i) {
        TextLine line;
        line.first = lineStart;
        if (inSpaces) {
            line.count = wordEnd - lineStart;
            line.width = wordWidth + lineWidth;
        } else {
            line.count = i - lineStart;
            line.width = gapWidth + lineWidth + wordWidth;
        }
        line.offsetX = paragraphStart ? options.indent : 0;
        lines.push_back(line);
    };

    for (uint32_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : 0;
        if (c == options.lineBreakChar) {
            endParagraph(i);
            lineStart = wordStart = wordEnd = i + 1;
            // The next paragraph's indent is carried in wordWidth, where the first paragraph began
            // with it in lineWidth.
            wordWidth = options.indent;
            lineWidth = gapWidth = 0;
            gaps = 0;
            inSpaces = false;
            paragraphStart = true;
            continue;
        }
        const Glyph* glyph = FindGlyph(c);
        if (!glyph) glyph = fallback;
        // A character with neither a glyph nor a fallback takes no width.
        if (!glyph) continue;
        if (IsGap(c)) {
            // The first gap after a word commits the word and the gaps before it to lineWidth and
            // records where the word ended.
            if (!inSpaces) {
                lineWidth += wordWidth + gapWidth;
                wordWidth = gapWidth = 0;
                wordEnd = i;
            }
            gapWidth += glyph->xadvance + options.letterSpacing;
            ++gaps;
            inSpaces = true;
            continue;
        }
        if (inSpaces) {
            inSpaces = false;
            wordStart = i;
        }
        // Kerning pairs with the character just before, a gap included.
        const float advance = glyph->xadvance + options.letterSpacing + (prev ? GetKerning(*glyph, prev) : 0.0f);
        wordWidth += advance;
        // Example with wrapWidth 100: lineWidth 80, gapWidth 5 and a word grown to 20 make 105, so
        // the line closes before that word.
        if (options.wrapWidth > 0 && gapWidth + lineWidth + wordWidth > options.wrapWidth) {
            const float offset = paragraphStart ? options.indent : 0;
            TextLine line;
            line.first = lineStart;
            if (wordEnd != lineStart) {
                line.width = lineWidth;
                line.count = wordEnd - lineStart;
                // wordStart - wordEnd is the length of the gap run before the carried word; those
                // gaps belong to neither line.
                const uint32_t trailing = wordStart - wordEnd;
                line.gaps = gaps > trailing ? gaps - trailing : 0;
                line.offsetX = offset;
                line.justify = 1;
                lines.push_back(line);
                // The current word moves whole to the new line, its width kept in wordWidth.
                lineStart = wordEnd = wordStart;
                gapWidth = 0;
            } else {
                // A single word wider than the wrap width is cut before character i, whose advance
                // is taken off; a line of one character gets no indent and no justification.
                line.width = lineWidth + wordWidth - advance;
                line.count = i == lineStart + 1 ? 1 : i - lineStart;
                line.offsetX = i == lineStart + 1 ? 0 : offset;
                line.justify = i == lineStart + 1 ? 0 : 1;
                lines.push_back(line);
                lineStart = wordStart = wordEnd = i;
                // The new line starts with this character, its advance counted again without
                // kerning.
                wordWidth = glyph->xadvance + options.letterSpacing;
                gapWidth = 0;
            }
            lineWidth = 0;
            gaps = 0;
            paragraphStart = false;
        }
    }
    // Empty text adds no line; with zero indent, text made only of gaps adds none either.
    if (wordWidth + lineWidth > 0) endParagraph(length);
    return lines;
}

KVResultEnum BMFont::RenderText(Graphics* context, const DrawTextParam& param, const std::u16string& text,
                                const TextOptions& options, float* outSize)
{
    if (!context && !outSize) return KV_OK;
    const Glyph* fallback = options.fallbackChar ? FindGlyph(options.fallbackChar) : nullptr;
    auto glyphOf = [&](char16_t c) -> const Glyph* {
        const Glyph* g = FindGlyph(c);
        return g ? g : fallback;
    };

    const std::vector<TextLine> lines = LayoutLines(text, options, fallback);
    float maxWidth = 0;
    for (const TextLine& line : lines) maxWidth = std::max(maxWidth, line.width);
    // The box is the wrap width unless alignment to the widest line is asked for or there is no
    // wrap.
    const float boxWidth = (!options.alignToWidest && options.wrapWidth > 0) ? options.wrapWidth : maxWidth;
    const float lineAdvance = GetLineAdvance() + options.lineSpacing;
    // Height is one font size plus one line advance per further line: three lines of size 20 with
    // GetLineAdvance() 24 and lineSpacing 2 give 2 × 26 + 20 = 72.
    const float height = lines.size() <= 1 ? GetSize() : lineAdvance * static_cast<float>(lines.size() - 1) + GetSize();
    float size[2] = {boxWidth, height};
    if (outSize) {
        outSize[0] = size[0];
        outSize[1] = size[1];
    }
    if (!context || lines.empty()) return KV_OK;

    // The param's anchor uses the size just measured.
    DrawTextParam placed = param;
    placed.size[0] = size[0];
    placed.size[1] = size[1];

    const float fontScale = FontScale();
    const uint32_t diffuse = context->PackedColour();
    const uint32_t specular = context->PackedTint();
    const VertexFormatRecord& format = SVertex2D::Format();
    QuadBatch batch;
    uint32_t used = 0;
    uint32_t batchPage = 0;

    // Sends the quads filled so far: the batch count is cut to those used, texture coordinates are
    // remapped into the page's region, the param's anchor and transform are applied, and the batch
    // goes to the context with the page's texture.
    auto finish = [&]() -> KVResultEnum {
        if (used == 0) return KV_OK;
        batch.count = used;
        used = 0;
        // A small page may sit on a shared texture: glyph coordinates go into its region.
        KV_RETURN_IF_FAILED(mPages[batchPage].AdjustTexCoords(batch.vertices, batch.count * 4, format));
        KV_RETURN_IF_FAILED(placed.TransformVertices(batch.vertices, format, batch.count * 4));
        return context->SubmitQuads(batch, mPages[batchPage].GetTexture());
    };

    float penY = 0;
    for (const TextLine& line : lines) {
        float penX = line.offsetX;
        // Right alignment ignores the paragraph indent; centring rounds half the free space up,
        // then adds the indent.
        if (options.align == AlignRight) penX = boxWidth - line.width;
        else if (options.align == AlignCentre) penX = std::ceil((boxWidth - line.width) * 0.5f) + line.offsetX;
        float extraSpace = 0, extraLetter = 0;
        // Free space goes to the gaps, and to letter spacing only when a justified line has none:
        // 30 spare units over 3 gaps add 10 to each.
        if (options.align == AlignJustify && line.justify) {
            if (line.gaps > 0) extraSpace = (boxWidth - line.width) / static_cast<float>(line.gaps);
            else if (options.justifyLetters && line.count >= 2)
                extraLetter = (boxWidth - line.width) / static_cast<float>(line.count - 1);
        }
        const uint32_t end = std::min<uint32_t>(line.first + line.count, static_cast<uint32_t>(text.size()));
        for (uint32_t i = line.first; i < end; ++i) {
            const char16_t c = text[i];
            const Glyph* g = glyphOf(c);
            if (!g) continue;
            if (IsGap(c)) {
                penX += g->xadvance + options.letterSpacing + extraSpace;
                continue;
            }
            // Glyphs on a missing or invalid page are skipped without moving the pen.
            if (g->page >= mPages.size() || !mPages[g->page].IsValid()) continue;
            // A new batch when the page changes or the batch is full.
            if (used == batch.count || g->page != batchPage) {
                KV_RETURN_IF_FAILED(finish());
                // The rest of this page run, up to what one batch holds.
                uint32_t remaining = 0;
                // The look-ahead counts the quads still to come on this page, skipping gaps and
                // line breaks and running across lines, capped at one batch, so the allocation
                // fits the run.
                for (uint32_t j = i; j < text.size() && remaining < Graphics::kMaxQuadsPerBatch; ++j) {
                    const Glyph* n = glyphOf(text[j]);
                    if (!n || IsGap(text[j]) || text[j] == options.lineBreakChar) continue;
                    if (n->page != g->page) break;
                    ++remaining;
                }
                KV_RETURN_IF_FAILED(context->AllocateQuads(std::max(remaining, 1u), batch));
                batchPage = g->page;
            }
            const Image& page = mPages[g->page];
            // These cancel the scales baked into the glyph: x 64 and width 32 on a 256-wide page,
            // at font scale 1.5 and texture scale 1, give u0 = 96 / 384 = 0.25 and a quad 48 units
            // wide.
            const float divW = static_cast<float>(page.Width()) * fontScale;
            const float divH = static_cast<float>(page.Height()) * fontScale;
            const float left = g->xoffset + penX, top = g->yoffset + penY;
            const float right = left + g->width / mTextureScale, bottom = top + g->height / mTextureScale;
            const float u0 = g->x / divW, v0 = g->y / divH;
            const float u1 = (g->x + g->width) / divW, v1 = (g->y + g->height) / divH;
            SVertex2D* v = batch.vertices + used * 4;
            // Corners go top-left, top-right, bottom-right, bottom-left, in text space with (0, 0)
            // where the first line's pen starts.
            v[0] = {left, top, 0, 1, diffuse, specular, u0, v0};
            v[1] = {right, top, 0, 1, diffuse, specular, u1, v0};
            v[2] = {right, bottom, 0, 1, diffuse, specular, u1, v1};
            v[3] = {left, bottom, 0, 1, diffuse, specular, u0, v1};
            ++used;
            penX += g->xadvance + options.letterSpacing + extraLetter;
        }
        penY += lineAdvance;
    }
    return finish();
}

} // namespace render
