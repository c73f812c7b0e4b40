// Pictures outside the field proper: the side images shown beside the design area on wide
// screens, the loading picture, the spell buttons and their cooldown overlay, projectile
// images and the spot income icon.
#include "Art.h"

#include <functional>

namespace art {
namespace {

Color C(uint32_t rgb) { return Color::Hex(rgb); }

// A carved wooden pillar with climbing ivy; mirrored for the right side.
Canvas SidePicture(bool right)
{
    // 171 wide fills one side of a 1366 screen around the 1024 design area: (1366 - 1024) / 2 =
    // 171.
    Canvas c(171, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 171; ++x) {
            const float grain = Fbm(x / 9.f, y / 90.f, 41, 3);
            Color wood = C(0x5a3a22).Mix(C(0x8a5a34), grain);
            const int ex = right ? x : 170 - x;   // distance from the outer edge
            // Brightness rises with ex: 0.75 at ex = 0 and 1.1 from ex = 120 on; ex = 60 gives
            // 0.925.
            wood = wood.Scaled(0.75f + 0.35f * std::min(1.f, ex / 120.f));
            c.Blend(x, y, wood, 1);
        }
    // A gold trim strip runs at x = 6 for the right picture and x = 165 for the left. Its 780
    // height overruns the 768 canvas, so its rounded ends fall outside.
    const float inner = right ? 6.f : 165.f;
    c.Fill(Box(inner, 384, 14, 780, 3), Paint(C(0xb08a4a), 2));
    for (int i = 0; i < 6; ++i) {
        // Six medallions 128 px apart, centred at y = 64 through 704.
        const float y = 64 + i * 128.f;
        c.Fill(Circle(85, y, 26), Style{C(0x7a5030), C(0x2a1808), 2.5f, -0.5f, 0.3f, 8, 1});
        c.Fill(Polygon({{85, y - 18}, {97, y}, {85, y + 18}, {73, y}}), Paint(C(0xd9b44a), 2));
    }
    for (int i = 0; i < 40; ++i) {
        // Forty leaves 20 px apart cover the full height while x swings up to 40 px either side of
        // the centre line.
        const float y = i * 20.f + 4, x = 85 + std::sin(i * 0.7f) * 40;
        c.Fill(Ellipse(x, y, 9, 5, i * 37.f), Style{C(0x4f8f3a), C(0x1f3a18), 1.5f, 0.6f, 0.2f, 3, 1});
    }
    return c;
}

Canvas Loading()
{
    Canvas c(1366, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1366; ++x) {
            const float t = y / 768.f;
            // pow(t, 1.6) keeps the upper sky dark longer before it warms toward the horizon
            // colour.
            Color sky = C(0x2a2450).Mix(C(0xe07a4a), std::pow(t, 1.6f));
            const float cloud = Fbm(x / 160.f, y / 50.f, 77, 4);
            // Clouds show only where the noise exceeds 0.55, and the (1 - t) factor fades them
            // toward the bottom.
            sky = sky.Mix(C(0xf0a070), std::max(0.f, cloud - 0.55f) * 1.2f * (1 - t));
            c.Blend(x, y, sky, 1);
        }
    c.Glow(683, 560, 300, Color(1, 0.8f, 0.5f, 0.45f));
    // hills
    for (int layer = 0; layer < 3; ++layer) {
        // Each hill is closed through the two bottom corners. Later layers sit 70 px lower, are
        // darker and cover the earlier ones.
        std::vector<Vec> pts{{0, 768}};
        for (int x = 0; x <= 1366; x += 20)
            pts.push_back({float(x), 480 + layer * 70 - 60 * Fbm(x / 300.f, layer * 3.f, 90 + layer) - 30 * std::sin(x / 200.f + layer)});
        pts.push_back({1366, 768});
        c.Flat(Polygon(pts), C(0x2a2a3a).Mix(C(0x141420), layer / 2.f));
    }
    // castle silhouette on the middle hill
    const Color dark = C(0x101018);
    // The castle is centred on x = 683, half of 1366.
    c.Flat(Box(683, 470, 220, 120), dark);
    for (int i = 0; i < 9; ++i)
        c.Flat(Box(583 + i * 25.f, 405, 14, 16), dark);
    for (float tx : {560.f, 806.f}) {
        c.Flat(Box(tx, 430, 50, 200), dark);
        c.Flat(Polygon({{tx - 32, 332}, {tx, 270}, {tx + 32, 332}}), dark);
    }
    c.Flat(Box(683, 380, 56, 160), dark);
    c.Flat(Polygon({{645, 302}, {683, 220}, {721, 302}}), dark);
    for (float wx : {560.f, 683.f, 806.f})
        c.Glow(wx, 360, 10, Color(1, 0.8f, 0.3f, 0.9f));
    // loading bar frame
    c.Fill(Box(683, 690, 420, 26, 13), Style{C(0x2a1c10), C(0xd9b44a), 2.5f, 0.3f, 0, 1, 1});
    return c;
}

void SpellIcon(Canvas& c, int kind)
{
    const float cx = 36, cy = 36;
    // kind picks both the plate colour and the emblem. PaintScreens passes 0 to 4, and 4 reaches
    // the default case.
    const Color plates[] = {C(0x8a2a10), C(0x1a4a7a), C(0x2a5a1a), C(0x3a5a2a), C(0x6a4a2a)};
    c.Fill(Circle(cx, cy, 33), Style{plates[kind], C(0x1a1008), 2.5f, 0.6f, 0.4f, 10, 1});
    // The transparent fill leaves only the gold ring line.
    c.Fill(Circle(cx, cy, 28), Style{Color(0, 0, 0, 0), C(0xd9b44a), 2, 0, 0, 1, 1});
    switch (kind) {
    case 0:   // meteor
        c.Fill(Capsule({20, 20}, {40, 40}, 4, 11), Paint(C(0xff9a3a).WithAlpha(0.8f), 0));
        c.Fill(Circle(42, 42, 11), Style{C(0x6a4a3a), C(0x200a04), 2, 0.6f, 0.3f, 4, 1});
        c.Glow(42, 42, 20, Color(1, 0.5f, 0.1f, 0.5f));
        break;
    case 1:   // blizzard: snowflake
        for (int i = 0; i < 3; ++i) {
            // Three bars through the centre at 0, 60 and 120 degrees make six arms.
            const float a = i * kPi / 3;
            c.Fill(Capsule({cx - std::cos(a) * 20, cy - std::sin(a) * 20}, {cx + std::cos(a) * 20, cy + std::sin(a) * 20}, 3),
                   Paint(C(0xdff6ff), 1.5f));
        }
        break;
    case 2:   // acid rain: cloud and drops
        c.Fill(Ellipse(cx, 28, 20, 10), Paint(C(0x9aa090), 1.5f));
        for (int i = 0; i < 3; ++i)
            c.Fill(Ellipse(24 + i * 12.f, 48, 3.5f, 6), Paint(C(0x8ae040), 1.2f));
        break;
    case 3:   // roots
        for (int i = 0; i < 4; ++i)
            c.Fill(Capsule({22 + i * 9.f, 56}, {18 + i * 11.f, 20 + (i % 2) * 6.f}, 3, 1.5f), Paint(C(0x7a9a3a), 1.5f));
        break;
    default:   // war hammer
        c.Fill(Capsule({24, 52}, {44, 26}, 3), Paint(C(0x8a6a40), 1.5f));
        c.Fill(Box(46, 24, 26, 14, 2, -52), Paint(C(0xc0c0c8), 2));
        c.Glow(46, 24, 16, Color(1, 0.8f, 0.3f, 0.5f));
        break;
    }
}

} // namespace

// Public entry to the file's private icon painter.
void PaintSpellIcon(Canvas& c, int kind)
{
    SpellIcon(c, kind);
}

bool PaintScreens(const std::filesystem::path& root)
{
    // Each write is evaluated before && ok, so one failure does not stop the later pictures.
    bool ok = true;
    {
        LayoutWriter sides(root / "td/data/sides");
        ok = sides.AddImage("l", SidePicture(false), 0, 0, false) && ok;
        ok = sides.AddImage("r", SidePicture(true), 0, 0, false) && ok;
        ok = sides.Finish() && ok;
    }
    {
        const Canvas c = Loading();
        ok = WritePng(root / "td/data/loading.png", c.W(), c.H(), c.Rgba8(0, 0, c.W(), c.H())) && ok;
    }
    const char* spells[] = {"meteor", "blizzard", "acid_rain", "roots", "hammer"};
    for (int i = 0; i < 5; ++i) {
        Canvas c(72, 72);
        SpellIcon(c, i);
        ok = WritePng(root / "td/data/spells" / (std::string(spells[i]) + ".png"), 72, 72, c.Rgba8(0, 0, 72, 72)) && ok;
    }
    {
        Canvas c(72, 72);
        // Cooldown overlay: a translucent dark disc with the same radius, 33, as the icon plate.
        c.Flat(Circle(36, 36, 33), Color(0.05f, 0.05f, 0.1f, 0.7f));
        ok = WritePng(root / "td/data/spells/fill.png", 72, 72, c.Rgba8(0, 0, 72, 72)) && ok;
    }
    struct Ammo {
        const char* name;
        int size;
        std::function<void(Canvas&)> paint;
    };
    // Each projectile is painted on its own square canvas of the listed size.
    const Ammo ammo[] = {
        {"arrow", 18, [](Canvas& c) { c.Fill(Capsule({3, 9}, {15, 9}, 1.6f), Paint(C(0xd8c8a0), 1)); c.Fill(Polygon({{15, 6}, {18, 9}, {15, 12}}), Paint(C(0xb0b0b8), 0.8f)); }},
        {"fire_bolt", 16, [](Canvas& c) { c.Glow(8, 8, 8, Color(1, 0.6f, 0.1f, 0.8f)); c.Fill(Circle(8, 8, 4), Paint(C(0xffd070), 1)); }},
        {"fire_orb", 20, [](Canvas& c) { c.Glow(10, 10, 10, Color(1, 0.4f, 0.1f, 0.8f)); c.Fill(Circle(10, 10, 5.5f), Paint(C(0xffa040), 1)); }},
        {"frost_shard", 16, [](Canvas& c) { c.Fill(Polygon({{8, 1}, {12, 8}, {8, 15}, {4, 8}}), Paint(C(0xbff0ff), 1.2f)); }},
        {"acid_glob", 16, [](Canvas& c) { c.Fill(Circle(8, 9, 5), Paint(C(0x8ae040), 1.2f)); c.Flat(Circle(6.5f, 7, 1.5f), Color(1, 1, 1, 0.6f)); }},
        {"root_seed", 16, [](Canvas& c) { c.Fill(Ellipse(8, 8, 5, 4, 30), Paint(C(0x8a6a3a), 1.2f)); c.Fill(Capsule({8, 5}, {11, 1}, 1), Paint(C(0x6aa03a), 0.6f)); }},
    };
    for (const Ammo& a : ammo) {
        Canvas c(a.size, a.size);
        a.paint(c);
        ok = WritePng(root / "td/data/ammo" / (std::string(a.name) + ".png"), a.size, a.size, c.Rgba8(0, 0, a.size, a.size)) && ok;
    }
    {
        Canvas c(30, 30);
        for (int i = 0; i < 3; ++i) {
            // Coins stack upward from y = 23 in steps of 5, each later one drawn over the one
            // below.
            c.Fill(Ellipse(15, 23 - i * 5.f, 10, 4), Style{C(0xf2c53a), C(0x6a4a10), 1.4f, 0.5f, 0.2f, 2, 1});
        }
        c.Fill(Capsule({24, 9}, {24, 2}, 1.6f), Paint(C(0x8aff6a), 0.8f));
        ok = WritePng(root / "td/data/context/small_icons/income.png", 30, 30, c.Rgba8(0, 0, 30, 30)) && ok;
    }
    return ok;
}

} // namespace art
