// gen-fonts <ttf folder> <output folder>
// Writes main_32_1, main_32_2, main_42_1, main_42_2, main_42_3 and main_80 as XML bitmap-font
// descriptions with white RGBA pages whose alpha holds the glyph coverage. The character set is
// printable ASCII, Latin-1 punctuation the texts use and the whole basic Cyrillic block, so
// profile names typed in Russian or Ukrainian render.
#include "GenOutput.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Describes one generated font: the output base name (used for the ".fnt" file and the page PNG
// names), the TTF file looked up in the ttf folder, and the line height the font must end up with.
struct FontStyle {
    const char* name;
    const char* file;
    int nominal;   // line height in pixels
};

// The same TTF is rendered at several sizes, and each entry yields its own ".fnt" plus page
// images.
const FontStyle kFonts[] = {
    {"main_32_1", "DejaVuSans-Bold.ttf", 32},
    {"main_32_2", "DejaVuSerif-Bold.ttf", 32},
    {"main_42_1", "DejaVuSans-Bold.ttf", 42},
    {"main_42_2", "DejaVuSerif-Bold.ttf", 42},
    {"main_42_3", "DejaVuSansCondensed-Bold.ttf", 42},
    {"main_80", "DejaVuSerif-Bold.ttf", 80},
};

// Builds the candidate code points in a fixed order: 95 printable ASCII, ten extra code points and
// the 96-entry block from 0x400 to 0x45F, so 201 in all. The order is also the order of the `char`
// entries written.
std::vector<uint32_t> CharacterSet()
{
    std::vector<uint32_t> chars;
    for (uint32_t c = 32; c < 127; ++c)
        chars.push_back(c);
    for (uint32_t c : {0xA0u, 0xA9u, 0xABu, 0xB0u, 0xBBu, 0xD7u, 0x2013u, 0x2014u, 0x2026u, 0x2116u})
        chars.push_back(c);
    for (uint32_t c = 0x400; c < 0x460; ++c)
        chars.push_back(c);
    return chars;
}

// One packed glyph: its pixel rectangle on a page, the draw offsets relative to the pen and line
// top, the rounded advance and the page index.
struct Placed {
    uint32_t code;
    int x, y, w, h, xoff, yoff, adv, page;
};

// Gap in pixels kept between glyphs and from the page's left and top edges; it is also written as
// the font's spacing.
constexpr int kPad = 2;

// Page heights stay multiples of 4 rows.
int PageHeight(int usedRows) { return std::max(4, (usedRows + 3) / 4 * 4); }

bool RenderFont(FT_Library lib, const std::filesystem::path& ttfDir, const FontStyle& style,
                const std::filesystem::path& outDir)
{
    FT_Face face;
    if (FT_New_Face(lib, (ttfDir / style.file).string().c_str(), 0, &face)) {
        std::fprintf(stderr, "gen-fonts: cannot open %s\n", style.file);
        return false;
    }
    // Choose the pixel size whose line height matches the nominal size.
    int pixel = style.nominal;
    FT_Set_Pixel_Sizes(face, 0, pixel);
    // FreeType metrics are 26.6 fixed point, hence the division by 64. If a nominal 32 requested
    // as 32 px gave a 37.25 px line, the rescale becomes lround(32 * 32 / 37.25) = 27 px, with 8
    // px as the floor.
    const double lineAtSize = double(face->size->metrics.height) / 64.0;
    pixel = std::max(8, int(std::lround(pixel * style.nominal / lineAtSize)));
    FT_Set_Pixel_Sizes(face, 0, pixel);
    const int ascender = int(std::lround(face->size->metrics.ascender / 64.0));
    const int lineHeight = style.nominal;

    // Large fonts get a larger page so that one page holds the whole set.
    const int kPageSize = style.nominal > 48 ? 1024 : 512;
    // Pages start white with zero alpha, so the glyph loop only has to write the alpha byte.
    std::vector<std::vector<uint8_t>> pages(1, std::vector<uint8_t>(kPageSize * kPageSize * 4, 0));
    for (size_t i = 0; i < pages[0].size(); i += 4)
        pages[0][i] = pages[0][i + 1] = pages[0][i + 2] = 255;
    std::vector<Placed> placed;
    // Rows of each page down to its lowest glyph: a page is written no taller
    // than that, so the game decodes and uploads no empty rows.
    std::vector<int> usedRows(1, 0);
    // Shelf packing: penX/penY is the next free corner, and shelf is the tallest glyph on the
    // current row, which decides how far the next row moves down.
    int penX = kPad, penY = kPad, shelf = 0, page = 0;

    for (uint32_t code : CharacterSet()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // A code the face does not map (index 0) is dropped. The space is not dropped here, so it
        // can be listed even if it maps to index 0.
        if (index == 0 && code != 32)
            continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int w = int(bm.width), h = int(bm.rows);
        // If the glyph does not fit in the rest of the row, a new shelf starts below the tallest
        // glyph so far plus the padding.
        if (penX + w + kPad > kPageSize) {
            penX = kPad;
            penY += shelf + kPad;
            shelf = 0;
        }
        // If the glyph does not fit below, a fresh white page is started and the pen returns to
        // the top-left.
        if (penY + h + kPad > kPageSize) {
            pages.emplace_back(kPageSize * kPageSize * 4, 0);
            for (size_t i = 0; i < pages.back().size(); i += 4)
                pages.back()[i] = pages.back()[i + 1] = pages.back()[i + 2] = 255;
            usedRows.push_back(0);
            ++page;
            penX = penY = kPad;
            shelf = 0;
        }
        std::vector<uint8_t>& px = pages[page];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[((penY + y) * kPageSize + penX + x) * 4 + 3] = bm.buffer[y * bm.pitch + x];
        // yoffset is the gap from the line top to the bitmap top. For example, an ascender of 30
        // and a bitmap_top of 22 give 8.
        placed.push_back({code, penX, penY, w, h, face->glyph->bitmap_left, ascender - face->glyph->bitmap_top,
                          int(std::lround(face->glyph->advance.x / 64.0)), page});
        penX += w + kPad;
        shelf = std::max(shelf, h);
        // Records the lowest used row including the padding, which later decides how tall this
        // page's PNG is written.
        usedRows[page] = std::max(usedRows[page], penY + h + kPad);
    }

    std::string xml = "<?xml version=\"1.0\"?>\n<font>\n";
    char line[512];
    std::snprintf(line, sizeof line,
                  "  <info face=\"%s\" size=\"%d\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" "
                  "smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"%d,%d\" outline=\"0\"/>\n",
                  face->family_name ? face->family_name : "DejaVu", lineHeight, kPad, kPad);
    xml += line;
    std::snprintf(line, sizeof line,
                  "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"%zu\" packed=\"0\" "
                  "alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/>\n",
                  lineHeight, ascender, kPageSize, PageHeight(*std::max_element(usedRows.begin(), usedRows.end())),
                  pages.size());
    xml += line;
    xml += "  <pages>\n";
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string file = std::string(style.name) + "_" + std::to_string(p) + ".png";
        std::snprintf(line, sizeof line, "    <page id=\"%zu\" file=\"%s\"/>\n", p, file.c_str());
        xml += line;
        const int height = PageHeight(usedRows[p]);
        // Pages are stored row-major, so shrinking the vector keeps exactly the top `height` rows.
        pages[p].resize(size_t(kPageSize) * height * 4);
        if (!gen::WritePng(outDir / file, kPageSize, height, pages[p]))
            return false;
    }
    xml += "  </pages>\n";
    std::snprintf(line, sizeof line, "  <chars count=\"%zu\">\n", placed.size());
    xml += line;
    for (const Placed& g : placed) {
        std::snprintf(line, sizeof line,
                      "    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
                      "xadvance=\"%d\" page=\"%d\" chnl=\"15\"/>\n",
                      g.code, g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.adv, g.page);
        xml += line;
    }
    xml += "  </chars>\n</font>\n";
    FT_Done_Face(face);
    return gen::WriteText(outDir / (std::string(style.name) + ".fnt"), xml);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-fonts <ttf folder> <output folder>\n");
        return 2;
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return 1;
    bool ok = true;
    for (const FontStyle& style : kFonts)
        ok = RenderFont(lib, argv[1], style, argv[2]) && ok;
    FT_Done_FreeType(lib);
    return ok ? 0 : 1;
}
