// Preview pictures for the documentation, composed from a generated data root: a level with
// build spots, towers, enemies, a range circle and health bars; the tower and enemy sets; and
// a sample of every bitmap font. They show what the generated art looks like in place.
#include "Art.h"

#include <tinyxml2.h>

#include <cstdio>
#include <map>

namespace art {
namespace {

namespace fs = std::filesystem;

// Decodes an image with SDL_image, converts it to ABGR8888 (bytes R, G, B, A in memory on
// little-endian hosts) and copies each pixel into a new Canvas as a colour with channels scaled to
// 0..1. On a load or conversion failure it returns false and leaves out untouched. The raw surface
// is freed right after conversion, and the converted one after the copy.
bool LoadCanvas(const fs::path& file, std::unique_ptr<Canvas>& out)
{
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw)
        return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return false;
    out = std::make_unique<Canvas>(s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // The row start uses pitch, not w * 4, because SDL rows may be padded.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            out->Blend(x, y, Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f), 1);
        }
    SDL_FreeSurface(s);
    return true;
}

// The rectangles of a layout folder by entry name.
std::map<std::string, std::array<int, 4>> Rects(const fs::path& folder)
{
    // Maps each Layer element's name to {x, y, width, height}.
    std::map<std::string, std::array<int, 4>> rects;
    tinyxml2::XMLDocument doc;
    // A missing or unreadable layers.xml gives an empty map.
    if (doc.LoadFile((folder / "layers.xml").string().c_str()) != tinyxml2::XML_SUCCESS)
        return rects;
    // A later Layer with the same name overwrites an earlier one.
    for (auto* l = doc.RootElement()->FirstChildElement("Layer"); l; l = l->NextSiblingElement("Layer"))
        rects[l->Attribute("name")] = {l->IntAttribute("x"), l->IntAttribute("y"), l->IntAttribute("width"), l->IntAttribute("height")};
    return rects;
}

// Draws a layout entry so that the layout point (ax, ay) lands on (x, y).
void Place(Canvas& dst, const fs::path& folder, const std::string& name, float x, float y, float ax, float ay, float alpha = 1)
{
    // Reads layers.xml again on every call. The image's top-left goes to its layout rectangle
    // corner shifted by (x - ax, y - ay). Example: rectangle at (10, 20), anchor (60, 132), target
    // (300, 400): the image starts at (250, 288), so layout point (60, 132), which is image pixel
    // (50, 112), lands on (300, 400).
    const auto rects = Rects(folder);
    const auto it = rects.find(name);
    std::unique_ptr<Canvas> img;
    // An unknown name or an unreadable PNG draws nothing.
    if (it == rects.end() || !LoadCanvas(folder / (name + ".png"), img))
        return;
    dst.Draw(*img, Xf::Translate(x - ax + it->second[0], y - ay + it->second[1]), alpha);
}

// Prints text with a BMFont XML description at fontBase + ".fnt", whose page PNGs sit beside it.
// Each glyph pixel is blended twice, both times weighted by the page pixel's alpha: first in 60%
// black shifted 2 px right and down as a shadow, then in col. The pen moves by each glyph's
// xadvance, with no kerning.
void Text(Canvas& dst, const fs::path& fontBase, const std::u32string& text, float x, float y, Color col)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((fontBase.string() + ".fnt").c_str()) != tinyxml2::XML_SUCCESS)
        return;
    const auto* font = doc.FirstChildElement("font");
    std::vector<std::unique_ptr<Canvas>> pages;
    for (auto* p = font->FirstChildElement("pages")->FirstChildElement("page"); p; p = p->NextSiblingElement("page")) {
        pages.emplace_back();
        // A page that fails to load stays a null pointer. Glyphs on it then draw nothing but still
        // advance the pen.
        LoadCanvas(fontBase.parent_path() / p->Attribute("file"), pages.back());
    }
    std::map<unsigned, const tinyxml2::XMLElement*> glyphs;
    for (auto* c = font->FirstChildElement("chars")->FirstChildElement("char"); c; c = c->NextSiblingElement("char"))
        glyphs[c->UnsignedAttribute("id")] = c;
    for (char32_t ch : text) {
        const auto g = glyphs.find(unsigned(ch));
        // Characters without a glyph entry are skipped and do not move the pen.
        if (g == glyphs.end())
            continue;
        const auto* e = g->second;
        const Canvas* page = pages[e->UnsignedAttribute("page")].get();
        const int gx = e->IntAttribute("x"), gy = e->IntAttribute("y"), w = e->IntAttribute("width"), h = e->IntAttribute("height");
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const float a = page ? page->Get(gx + i, gy + j).a : 0;
                if (a > 0) {
                    dst.Blend(int(x) + e->IntAttribute("xoffset") + i + 2, int(y) + e->IntAttribute("yoffset") + j + 2, Color(0, 0, 0, 0.6f), a);
                    dst.Blend(int(x) + e->IntAttribute("xoffset") + i, int(y) + e->IntAttribute("yoffset") + j, col, a);
                }
            }
        x += e->IntAttribute("xadvance");
    }
}

bool Save(const Canvas& c, const fs::path& file)
{
    // Writes the whole canvas as one RGBA8 block.
    return WritePng(file, c.W(), c.H(), c.Rgba8(0, 0, c.W(), c.H()));
}

} // namespace

// Writes four preview PNGs into out. Only a missing level background aborts early. Every later
// save still runs after a failure, because Save is evaluated before && ok.
bool PaintPreviews(const fs::path& root, const fs::path& out)
{
    bool ok = true;
    {   // a level in play, 1024x768 design area
        const fs::path levelFolder = root / "td/data/levels/level_01_03";
        std::unique_ptr<Canvas> back;
        if (!LoadCanvas(levelFolder / "back.png", back))
            return false;
        Canvas field(1024, 768);
        // 171 is the width of each side picture in Screens.cpp, and 171 + 1024 + 171 = 1366, the
        // loading picture's width. This shift therefore keeps the central design area.
        field.Draw(*back, Xf::Translate(-171, 0));
        tinyxml2::XMLDocument doc;
        doc.LoadFile((root / "td/levels_normal/level_01_03.xml").string().c_str());
        std::vector<Vec> spots;
        for (auto* s = doc.RootElement()->FirstChildElement("spots")->FirstChildElement(); s; s = s->NextSiblingElement())
            spots.push_back({s->FloatAttribute("x"), s->FloatAttribute("y")});
        const fs::path spotsFolder = root / "td/spots";
        // Every spot, the last included, is anchored at the centre of the "spots/s" rectangle.
        const auto spotRect = Rects(spotsFolder)["spots/s"];
        // The last spot gets the "spots/g" picture; all others get "spots/s".
        for (size_t i = 0; i < spots.size(); ++i)
            Place(field, spotsFolder, i + 1 == spots.size() ? "spots/g" : "spots/s", spots[i].x, spots[i].y,
                  spotRect[0] + spotRect[2] / 2.f, spotRect[1] + spotRect[3] / 2.f);
        const fs::path ui = root / "td/ui";
        const auto radius = Rects(ui)["ui/radius"];
        Place(field, ui, "ui/radius", spots[2].x, spots[2].y, radius[2] / 2.f * 1.0f, radius[3] / 2.f);
        const char* towers[][2] = {{"dart", "dart_1/f090"}, {"artillery", "artillery_2/idle/i_00"}, {"cannon", "cannon_0/idle/i_02"},
                                   {"support", "support_0/idle/i_00"}, {"cannon", "cannon_1/blast/b_03"}, {"dart", "dart_0/f020"}};
        // Towers take the first six spots, or fewer if the level has fewer. (60, 132) is the base
        // point Towers.cpp writes for every set, so each tower's foot sits on its spot centre.
        for (size_t i = 0; i < 6 && i < spots.size(); ++i)
            Place(field, root / "td/towers" / towers[i][0], towers[i][1], spots[i].x, spots[i].y, 60, 132);
        // enemies along the road of the main path
        struct Foe {
            const char* folder;
            const char* frame;
            float t;
        };
        const Foe foes[] = {{"t1units", "imp/walk/w_02", 0.18f}, {"t1units", "imp/walk/w_05", 0.24f}, {"t1units", "brute/walk/w_01", 0.33f},
                            {"t2units", "shaman/walk/w_03", 0.42f}, {"t1units", "wyvern/walk/w_02", 0.55f}, {"t3units", "beetle/walk/w_04", 0.66f},
                            {"t2units", "golem/walk/w_00", 0.76f}};
        std::vector<Vec> path;
        for (auto* p = doc.RootElement()->FirstChildElement("points")->FirstChildElement(); p; p = p->NextSiblingElement())
            path.push_back({p->FloatAttribute("x"), p->FloatAttribute("y")});
        for (const Foe& f : foes) {
            // t is a fraction of the first five path points (four segments). Example: t = 0.33
            // gives pos 1.65, so the foe sits 65% of the way from point 1 to point 2.
            const float pos = f.t * 5;
            const int i = int(pos);
            const Vec a = path[i], b = path[i + 1];
            const float u = pos - i;
            const float x = a.x + (b.x - a.x) * u, y = a.y + (b.y - a.y) * u;
            const fs::path folder = root / "td/units" / f.folder;
            // The set is the frame path up to its first slash, e.g. "imp" from "imp/walk/w_02".
            // Its "anchor" entry is the point placed on the road.
            const std::string set = std::string(f.frame).substr(0, std::string(f.frame).find('/'));
            const auto anchor = Rects(folder)[set + "/anchor"];
            const bool air = set == "wyvern";
            // The air unit gets a larger shadow that sits further below it.
            Place(field, root / "td/data/ui_parts", air ? "shadows/wywern_shadow" : "shadows/dragon_shadow", x + 5, y + (air ? 15 : 5), air ? 30 : 28, air ? 11 : 10);
            Place(field, folder, f.frame, x, y, anchor[0], anchor[1]);
            // Box takes a centre. The red bar spans x - 20 to x + 20. The green one, 28 wide and
            // centred at x - 6, starts at the same x - 20, so it shows 70% health.
            field.Flat(Box(x, y - 62, 40, 5, 2.5f), Color(0.9f, 0.1f, 0.1f));
            field.Flat(Box(x - 6, y - 62, 28, 5, 2.5f), Color(0.2f, 0.9f, 0.2f));
        }
        Place(field, ui, "ui/wave_hint", 40, 420, 0, 0);
        ok = Save(field, out / "field.png") && ok;
    }
    {   // every enemy: walk, special and death frames
        // Thirteen columns 110 px wide. Each unit's anchor goes to its column centre, 55 + i *
        // 110, on the baselines 100, 220 and 340, one per row.
        Canvas sheet(13 * 110, 3 * 120);
        sheet.Clear(Color(0.45f, 0.55f, 0.35f));
        const char* units[][2] = {{"t1units", "imp"}, {"t1units", "runner"}, {"t1units", "brute"}, {"t1units", "bat"}, {"t1units", "wyvern"},
                                  {"t2units", "shaman"}, {"t2units", "mender"}, {"t2units", "ghost"}, {"t2units", "golem"}, {"t2units", "hexer"},
                                  {"t3units", "beetle"}, {"t3units", "grub"}, {"t3units", "wisp"}};
        for (int i = 0; i < 13; ++i) {
            const fs::path folder = root / "td/units" / units[i][0];
            const auto anchor = Rects(folder)[std::string(units[i][1]) + "/anchor"];
            const std::string n = units[i][1];
            Place(sheet, folder, n + "/walk/w_02", 55 + i * 110.f, 100, anchor[0], anchor[1]);
            Place(sheet, folder, n + "/special/s_03", 55 + i * 110.f, 220, anchor[0], anchor[1]);
            Place(sheet, folder, n + "/death/d_03", 55 + i * 110.f, 340, anchor[0], anchor[1]);
        }
        ok = Save(sheet, out / "enemies.png") && ok;
    }
    {   // every tower tier, idle and firing
        // Twelve columns, one per type and tier; col advances with tier in the inner loop.
        Canvas sheet(12 * 120, 2 * 150);
        sheet.Clear(Color(0.45f, 0.55f, 0.35f));
        int col = 0;
        for (const char* type : {"dart", "artillery", "cannon", "support"})
            for (int tier = 0; tier < 3; ++tier, ++col) {
                const std::string set = std::string(type) + "_" + std::to_string(tier);
                const fs::path folder = root / "td/towers" / type;
                const bool dart = std::string(type) == "dart";
                // Dart sets have no idle or blast folders. In WriteSet's numbering (direction * 4
                // + frame), f092 is direction 23 frame 0, and f029 is direction 7 frame 1, the
                // released shot.
                Place(sheet, folder, dart ? set + "/f092" : set + "/idle/i_00", 60 + col * 120.f, 140, 60, 132);
                Place(sheet, folder, dart ? set + "/f029" : set + "/blast/b_02", 60 + col * 120.f, 290, 60, 132);
            }
        ok = Save(sheet, out / "towers.png") && ok;
    }
    {   // fonts
        Canvas sheet(1100, 520);
        sheet.Clear(Color(0.16f, 0.12f, 0.1f));
        float y = 10;
        for (const char* f : {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_42_3", "main_80"}) {
            // main_80 gets a shorter line, and fonts whose name contains "_2" are drawn gold.
            Text(sheet, root / "td/data/fonts" / f, std::string(f) == "main_80" ? U"Victory! Перемога" : U"Wave 3 of 12 \u2014 Следующая волна: 15",
                 12, y, std::string(f).find("_2") != std::string::npos ? Color(1, 0.85f, 0.4f) : Color(1, 1, 1));
            // Rows step 60 for size 32, 76 for size 42 and 90 after main_80. In this order main_80
            // starts at y = 10 + 2 * 60 + 3 * 76 = 358.
            y += std::string(f) == "main_80" ? 90 : (std::string(f).find("32") != std::string::npos ? 60 : 76);
        }
        ok = Save(sheet, out / "fonts.png") && ok;
    }
    return ok;
}

} // namespace art
