// Shared field pictures. td/data/ui_parts holds one subfolder per sprite set the battlefield
// preloads ("ui", "shadows", "spots", "crystall", status effects, the lobbed shell, spell casts);
// td/ui and td/spots repeat the "ui" and "spots" pictures as layout folders of their own.
#include "Art.h"

#include <cstdio>
#include <functional>

namespace art {

namespace {

// Paints the battlefield's shared sprites and writes them through LayoutWriter into three layout
// folders. PaintUiParts opens td/data/ui_parts, td/ui and td/spots, and sends the "ui" pictures to
// the first two and the spot pictures to the first and third through Multi, which forwards each
// image to every writer it holds and folds any failure into one flag. The HUD layout goes only
// into td/ui, while shadows and animated effects go only into ui_parts. Each helper returns
// success as a bool combined with "&& ok", so a failure never stops the remaining pictures from
// being painted, and each writer's Finish is called last.
Color C(uint32_t rgb) { return Color::Hex(rgb); }

// Writes one picture into several layout folders at once.
struct Multi {
    // Writers that receive every image; the pointers are not owned, so the writers must outlive
    // the Multi, as the locals in PaintUiParts do.
    std::vector<LayoutWriter*> outs;
    // Starts true and turns false for good as soon as any writer reports a failed write.
    bool ok = true;
    void Image(const std::string& name, const Canvas& c, int x = 0, int y = 0)
    {
        // The call stands before "&& ok" so that every writer still gets the image after an
        // earlier failure.
        for (LayoutWriter* o : outs)
            ok = o->AddImage(name, c, x, y) && ok;
    }
};

// A five-pointed star drawn as ten vertices 36 degrees apart, starting straight up and alternating
// between the outer radius and 0.45 of it; for r = 7.5 the inner corners lie at 3.375.
void Star(Canvas& c, float cx, float cy, float r, Color col)
{
    std::vector<Vec> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float rr = i % 2 ? r * 0.45f : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.Fill(Polygon(pts), Paint(col, 1.5f));
}

void Coin(Canvas& c, float cx, float cy, float r)
{
    // The rim stroke grows with the radius but never drops below 1.2; for r = 10 it is 1.2, and
    // for r = 20 it is 2.4.
    c.Fill(Circle(cx, cy, r), Style{C(0xf2c53a), C(0x6a4a10), std::max(1.2f, r * 0.12f), 0.6f, 0.3f, r * 0.3f, 1});
    c.Fill(Circle(cx, cy, r * 0.62f), Style{C(0xe0a820), Color(0, 0, 0, 0), 0, -0.5f, 0, 1, 1});
    c.Flat(Ellipse(cx - r * 0.3f, cy - r * 0.35f, r * 0.25f, r * 0.15f, -30), Color(1, 1, 0.9f, 0.8f));
}

void Gem(Canvas& c, float cx, float cy, float r, Color col = C(0x4ae0c0))
{
    // A pentagon with a flat top, slanted shoulders and a point at the bottom, with a translucent
    // white facet laid over its upper middle.
    c.Fill(Polygon({{cx - r, cy - r * 0.3f}, {cx - r * 0.5f, cy - r * 0.9f}, {cx + r * 0.5f, cy - r * 0.9f},
                    {cx + r, cy - r * 0.3f}, {cx, cy + r}}),
           Style{col, col.Scaled(0.3f), std::max(1.2f, r * 0.1f), 0.6f, 0.2f, r * 0.3f, 1});
    c.Flat(Polygon({{cx - r * 0.5f, cy - r * 0.3f}, {cx, cy - r * 0.8f}, {cx + r * 0.5f, cy - r * 0.3f}, {cx, cy + r * 0.6f}}),
           Color(1, 1, 1, 0.35f));
}

// Round badge plate used behind icons.
void Plate(Canvas& c, float cx, float cy, float r, Color col)
{
    // The outer stroke is at least 1.5 wide, and a thinner light ring at 0.82 of the radius gives
    // the badge its inner border.
    c.Fill(Circle(cx, cy, r), Style{col, C(0x2a1c10), std::max(1.5f, r * 0.08f), 0.5f, 0.35f, r * 0.25f, 1});
    c.Fill(Circle(cx, cy, r * 0.82f), Style{Color(0, 0, 0, 0), C(0xe0b860), std::max(1.f, r * 0.05f), 0, 0, 1, 1});
}

void Arrow(Canvas& c, float cx, float cy, float s, bool up, Color col)
{
    // d flips the shape vertically: when up is true the tip is at cy - s and the shaft ends at cy
    // + s. The head is 2s wide and the shaft 0.8s wide.
    const float d = up ? -1.f : 1.f;
    c.Fill(Polygon({{cx, cy + d * s}, {cx + s, cy}, {cx + s * 0.4f, cy}, {cx + s * 0.4f, cy - d * s},
                    {cx - s * 0.4f, cy - d * s}, {cx - s * 0.4f, cy}, {cx - s, cy}}),
           Paint(col, 1.5f));
}

using Painter = std::function<void(Canvas&, float cx, float cy, float r)>;

void Badge(Multi& m, const std::string& name, int size, Color plate, const Painter& p)
{
    Canvas c(size, size);
    // The plate leaves a 2-pixel margin, so a 64-pixel badge has a plate radius of 30. The painter
    // gets 0.6 of that (18), which keeps the icon inside the inner ring at about 24.6.
    const float r = size * 0.5f - 2;
    Plate(c, size * 0.5f, size * 0.5f, r, plate);
    p(c, size * 0.5f, size * 0.5f, r * 0.6f);
    m.Image(name, c);
}

void Flame(Canvas& c, float cx, float cy, float r, float t)
{
    // w sways the upper points sideways by up to 0.15r over one cycle of t. At t = 0 w is zero, so
    // the still badge flame is symmetric.
    const float w = std::sin(t * 2 * kPi) * r * 0.15f;
    c.Fill(Polygon({{cx - r * 0.7f, cy + r * 0.4f}, {cx - r * 0.4f + w, cy - r * 0.4f}, {cx + w, cy - r * 1.2f},
                    {cx + r * 0.4f + w, cy - r * 0.4f}, {cx + r * 0.7f, cy + r * 0.4f}, {cx, cy + r * 0.8f}}),
           Style{C(0xff7a20), C(0x6a1a08), 1.5f, 0.5f, 0, 1, 1});
    c.Flat(Ellipse(cx + w * 0.5f, cy + r * 0.1f, r * 0.3f, r * 0.5f), C(0xffe070));
}

void UiPictures(Multi& m)
{
    {   // range circle: 336 units across at scale 1
        // The disc has radius 166 centred at 168 on a 336 canvas, which leaves about one pixel of
        // margin for the soft edge.
        Canvas c(336, 336);
        for (int y = 0; y < 336; ++y)
            for (int x = 0; x < 336; ++x) {
                const float d = std::hypot(x + 0.5f - 168, y + 0.5f - 168) / 166.f;
                // Pixels whose centres lie beyond 1.006 of the radius get no coverage at all.
                if (d > 1.006f)
                    continue;
                // Coverage ramps from 0 at d = 1.006 to full about one pixel further in, which
                // gives an anti-aliased rim.
                const float edge = std::clamp((1.006f - d) * 166, 0.f, 1.f);
                // The sixth power keeps the fill near 0.12 over most of the disc (about 0.125 at
                // half radius) and brightens it to 0.42 only close to the edge.
                const float a = 0.12f + 0.3f * std::pow(d, 6.f);
                c.Blend(x, y, Color(0.55f, 0.85f, 0.45f, a), edge);
            }
        m.Image("ui/radius", c);
    }
    {   // brush stamped along the paths: a soft round blot
        Canvas c(44, 44);
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x) {
                const float d = std::hypot(x + 0.5f - 22, y + 0.5f - 22) / 21.f;
                // Opacity falls from 1 at the centre to 0 at radius 21; the 0.7 exponent keeps the
                // blot full-bodied, so half radius still gives about 0.62.
                if (d < 1)
                    c.Blend(x, y, Color(1, 1, 1, 1), std::pow(1 - d, 0.7f));
            }
        m.Image("ui/brush", c);
    }
    {   // health bar: white, tinted red and green by the field
        Canvas c(44, 7);
        c.Flat(Box(22, 3.5f, 42, 5, 2.5f), Color(1, 1, 1, 1));
        m.Image("ui/bar", c);
    }
    // Writes ui/l1 to ui/l3, and only the third star gets the lighter gold.
    for (int i = 1; i <= 3; ++i) {
        Canvas c(18, 18);
        Star(c, 9, 9.5f, 7.5f, i == 3 ? C(0xffe07a) : C(0xf2c53a));
        m.Image("ui/l" + std::to_string(i), c);
    }
    {
        Canvas c(34, 34);
        c.Glow(17, 17, 16, Color(1, 0.6f, 0.2f, 0.6f));
        Arrow(c, 17, 15, 10, true, C(0xff9a3a));
        m.Image("ui/power_buff", c);
    }
    // Builds the four spot icons: radius picks a ring with a dot rather than a lightning bolt, and
    // boost picks a green plate with a green up arrow rather than a red plate with a red down
    // arrow.
    auto spotIcon = [&](const std::string& name, bool radius, bool boost) {
        Canvas c(30, 30);
        Plate(c, 15, 15, 13, boost ? C(0x3a7a3a) : C(0x8a2a2a));
        if (radius) {
            c.Fill(Circle(15, 15, 7), Style{Color(0, 0, 0, 0), C(0xf0f0e0), 1.6f, 0, 0, 1, 1});
            c.Flat(Circle(15, 15, 1.8f), C(0xf0f0e0));
        } else {
            c.Fill(Polygon({{15, 6}, {20, 14}, {16, 14}, {18, 23}, {10, 12}, {14, 12}}), Paint(C(0xffe070), 1.2f));
        }
        // The small arrow sits in the upper right corner; boosted icons place its centre at y 7
        // (tip at 3), the others at y 9 (tip at 13), so both stay clear of the canvas edge.
        Arrow(c, 24, boost ? 7 : 9, 4, boost, boost ? C(0x8aff6a) : C(0xff6a6a));
        m.Image(name, c);
    };
    spotIcon("ui/radius_boost", true, true);
    spotIcon("ui/radius_unboost", true, false);
    spotIcon("ui/power_boost", false, true);
    spotIcon("ui/power_unboost", false, false);
    {   // wave hint: a war horn on a round shield
        Canvas c(64, 64);
        Plate(c, 32, 32, 28, C(0x8a2a20));
        c.Fill(Polygon({{16, 36}, {40, 20}, {48, 16}, {50, 26}, {44, 30}, {20, 42}}), Paint(C(0xe8d8b0), 1.8f));
        c.Fill(Ellipse(48, 21, 4, 7, 20), Paint(C(0x5a3a20), 1.5f));
        // Three short bands are laid across the horn, each 7 to the right of and 4 above the last,
        // so they follow its slope.
        for (int i = 0; i < 3; ++i)
            c.Fill(Capsule({22 + i * 7.f, 37 - i * 4.f}, {24 + i * 7.f, 41 - i * 4.f}, 1.2f), Paint(C(0x8a6a40), 0));
        m.Image("ui/wave_hint", c);
    }
    {
        Canvas c(24, 24);
        Coin(c, 12, 12, 10);
        m.Image("ui/context_money", c);
        // The same coin canvas is written under two names.
        m.Image("ui/money", c);
    }
    {
        Canvas c(24, 24);
        Gem(c, 12, 12, 10);
        m.Image("ui/context_gem", c);
    }
    {
        Canvas c(26, 28);
        c.Fill(Polygon({{13, 2}, {24, 6}, {22, 17}, {13, 26}, {4, 17}, {2, 6}}), Paint(C(0x8ab0d8), 1.8f));
        c.Fill(Capsule({8, 9}, {18, 19}, 1.8f), Paint(C(0xc03030), 0));
        c.Fill(Capsule({18, 9}, {8, 19}, 1.8f), Paint(C(0xc03030), 0));
        m.Image("ui/immune", c);
    }
    Badge(m, "ui/sell", 64, C(0x6a4a2a), [](Canvas& c, float cx, float cy, float r) {
        Coin(c, cx - r * 0.2f, cy + r * 0.15f, r * 0.8f);
        Arrow(c, cx + r * 0.7f, cy - r * 0.5f, r * 0.45f, true, C(0x8aff6a));
    });
    Badge(m, "ui/buy", 64, C(0x4a5a3a), [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Ellipse(cx, cy + r * 0.3f, r, r * 0.5f), Paint(C(0xa09880), 1.5f));
        c.Fill(Box(cx, cy - r * 0.3f, r * 0.3f, r * 1.1f, 1), Paint(C(0x8aff6a), 1.5f));
        c.Fill(Box(cx, cy - r * 0.3f, r * 1.1f, r * 0.3f, 1), Paint(C(0x8aff6a), 1.5f));
    });
    for (int lvl : {2, 3})
        Badge(m, "ui/lvl" + std::to_string(lvl), 64, C(0x3a4a7a), [lvl](Canvas& c, float cx, float cy, float r) {
            for (int i = 0; i < lvl; ++i)
                Arrow(c, cx, cy + r * 0.6f - i * r * 0.6f, r * 0.55f, true, C(0xffd84a));
        });
    // tower pictures of the build and upgrade menus (by row id, see the context menu table)
    const std::pair<const char*, int> icons[] = {{"ui/tower_01", 10000}, {"ui/tower_03", 10100}, {"ui/tower_02", 10200},
                                                 {"ui/tower_05", 20000}, {"ui/tower_04", 20100}, {"ui/tower_06", 20200},
                                                 {"ui/tower_09", 30000}, {"ui/tower_11", 30100}, {"ui/tower_10", 30200},
                                                 {"ui/tower_08", 40000}, {"ui/tower_12", 40100}, {"ui/tower_07", 40200},
                                                 {"ui/tower_13", 50000}, {"ui/tower_14", 50100}, {"ui/tower_15", 50200}};
    for (const auto& [name, id] : icons) {
        Canvas tower(TowerCanvasWidth(), TowerCanvasHeight());
        PaintTowerIcon(tower, id);
        Canvas c(72, 72);
        Plate(c, 36, 36, 34, C(0x3a2c20));
        // k shrinks the full tower canvas until its height is 60 pixels, so the tower spans y 8 to
        // 68 on the 72-pixel plate.
        const float k = 60.f / TowerCanvasHeight();
        // The horizontal offset uses the scaled width, which centres the tower on x 36.
        c.Draw(tower, Xf::Translate(36 - TowerCanvasWidth() * k * 0.5f, 8) * Xf::Scale(k, k));
        m.Image(name, c);
    }
    // ability badges
    const Color plate = C(0x2a2a3a);
    // These 26-pixel badges have a plate radius of 11, and the painter draws with a radius of 6.6.
    Badge(m, "ui/acid_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Polygon({{cx, cy - r}, {cx + r * 0.7f, cy + r * 0.3f}, {cx, cy + r}, {cx - r * 0.7f, cy + r * 0.3f}}), Paint(C(0x7cd83a), 1));
    });
    Badge(m, "ui/beam_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Circle(cx, cy, r * 0.9f), Style{Color(0, 0, 0, 0), C(0xff5a4a), 1.5f, 0, 0, 1, 1});
        c.Fill(Circle(cx, cy, r * 0.3f), Paint(C(0xff5a4a), 0));
    });
    Badge(m, "ui/aoe_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4;
            c.Fill(Capsule({cx + std::cos(a) * r * 0.3f, cy + std::sin(a) * r * 0.3f}, {cx + std::cos(a) * r, cy + std::sin(a) * r}, 1.2f),
                   Paint(C(0xffb040), 0));
        }
    });
    Badge(m, "ui/burn_01", 26, plate, [](Canvas& c, float cx, float cy, float r) { Flame(c, cx, cy + r * 0.2f, r, 0); });
    Badge(m, "ui/dazed_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        // A tall diamond and a wide diamond cross each other to form a four-pointed sparkle.
        for (int i = 0; i < 3; ++i)
            c.Fill(Polygon({{cx, cy - r}, {cx + r * 0.25f, cy}, {cx, cy + r}, {cx - r * 0.25f, cy}}), Paint(C(0x9ae8ff), 0.8f)),
                c.Fill(Polygon({{cx - r, cy}, {cx, cy - r * 0.25f}, {cx + r, cy}, {cx, cy + r * 0.25f}}), Paint(C(0x9ae8ff), 0.8f));
    });
    Badge(m, "ui/hammer_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Capsule({cx - r * 0.5f, cy + r * 0.8f}, {cx + r * 0.3f, cy - r * 0.2f}, 1.5f), Paint(C(0x8a6a40), 0.8f));
        // The hammer head is a box rotated by -45 degrees and placed at the upper end of the
        // handle capsule.
        c.Fill(Box(cx + r * 0.35f, cy - r * 0.35f, r * 1.1f, r * 0.6f, 1, -45), Paint(C(0xb0b0b8), 1));
    });
    Badge(m, "ui/showInvisible_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Ellipse(cx, cy, r, r * 0.55f), Paint(C(0xf0f0e0), 1));
        c.Flat(Circle(cx, cy, r * 0.35f), C(0x3a7ad0));
    });
    Badge(m, "ui/money_01", 26, plate, [](Canvas& c, float cx, float cy, float r) { Coin(c, cx, cy, r); });
    Badge(m, "ui/portal_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Ellipse(cx, cy, r * 0.7f, r), Style{C(0x8a4ad8), C(0x2a0a4a), 1.2f, -0.5f, 0, 1, 1});
    });
    Badge(m, "ui/wing_01", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        c.Fill(Polygon({{cx - r, cy + r * 0.4f}, {cx - r * 0.2f, cy - r}, {cx + r, cy - r * 0.6f}, {cx + r * 0.2f, cy + r * 0.6f}}),
               Paint(C(0xf0f0f0), 1));
    });
    Badge(m, "ui/might_01", 26, plate, [](Canvas& c, float cx, float cy, float r) { Star(c, cx, cy, r, C(0xf2c53a)); });
    Badge(m, "ui/might_02", 26, plate, [](Canvas& c, float cx, float cy, float r) {
        Star(c, cx - r * 0.45f, cy, r * 0.7f, C(0xf2c53a));
        Star(c, cx + r * 0.45f, cy, r * 0.7f, C(0xf2c53a));
    });
}

// Kind 0 is a plain stone, kind 1 a darker stone with a coin, and kind 2 a bluish stone with a
// gem. Any other kind gets the kind-2 stone colour but no dark wash and no gem.
void SpotPicture(Multi& m, const std::string& name, int kind)
{
    Canvas c(96, 64);
    // The shadow ellipse sits 2 pixels right of and 4 pixels below the stone, so the slab seems to
    // rest on the ground.
    c.Flat(Ellipse(50, 36, 44, 22), Color(0, 0, 0, 0.28f), 5);
    const Color stone = kind == 0 ? C(0xb0a48c) : (kind == 1 ? C(0x9a8a6a) : C(0x8a8aa0));
    c.Fill(Ellipse(48, 32, 42, 20), Paint(stone.Scaled(0.8f)));
    c.Fill(Ellipse(48, 29, 39, 17), Paint(stone));
    // Ten radial lines from the inner ellipse (16 by 7) to the rim (37 by 16) split the top into
    // slabs around the central boss.
    for (int i = 0; i < 10; ++i) {
        const float a = i / 10.f * 2 * kPi;
        c.Flat(Capsule({48 + std::cos(a) * 16, 29 + std::sin(a) * 7}, {48 + std::cos(a) * 37, 29 + std::sin(a) * 16}, 0.6f),
               stone.Scaled(0.65f));
    }
    c.Fill(Ellipse(48, 29, 15, 7), Paint(stone.Scaled(1.08f), 1.2f));
    if (kind == 1) {
        c.Flat(Ellipse(48, 29, 39, 17), Color(0.1f, 0.08f, 0.05f, 0.25f));
        Coin(c, 48, 26, 11);
    } else if (kind == 2) {
        c.Flat(Ellipse(48, 29, 39, 17), Color(0.1f, 0.08f, 0.2f, 0.25f));
        Gem(c, 48, 25, 11);
    }
    m.Image(name, c);
}

// An animated set in ui_parts: frames in the default animation plus a pivot in "s_point".
bool Animated(LayoutWriter& out, const std::string& set, int size, int frames,
              const std::function<void(Canvas&, float cx, float cy, float t)>& paint, const std::string& anim = "",
              bool pivot = true)
{
    // When pivot is false, ok starts true and no s_point entry is written.
    bool ok = !pivot || out.AddPoint(set + "/s_point/p", size / 2, size / 2);
    for (int f = 0; f < frames; ++f) {
        Canvas c(size, size);
        // t runs from 0 up to just under 1 (0 to 0.875 for 8 frames), so the last frame never
        // repeats the first and the loop plays without a stall.
        paint(c, size * 0.5f, size * 0.5f, f / float(frames));
        char name[96];
        // Frame names take the form set/NN, or set/anim/NN when anim is given, for example
        // "tower3_1b/fire/03". snprintf truncates any name longer than 95 characters.
        std::snprintf(name, sizeof name, "%s/%s%s%02d", set.c_str(), anim.c_str(), anim.empty() ? "" : "/", f);
        ok = out.AddImage(name, c) && ok;
    }
    return ok;
}

bool Effects(LayoutWriter& out)
{
    bool ok = true;
    ok = Animated(out, "crystall", 48, 8, [](Canvas& c, float cx, float cy, float t) {
        // |cos(tπ)| falls from 1 to 0 and back over the cycle, so the crystal's width goes from
        // full down to 0.3 and back, as if it were turning.
        const float w = std::fabs(std::cos(t * kPi)) * 0.7f + 0.3f;
        c.Glow(cx, cy, 20, Color(0.4f, 1, 0.9f, 0.35f));
        c.Fill(Polygon({{cx, cy - 16}, {cx + 10 * w, cy - 3}, {cx, cy + 14}, {cx - 10 * w, cy - 3}}),
               Style{C(0x4ae0c0), C(0x0a4a40), 1.8f, 0.6f, 0.2f, 4, 1});
        c.Flat(Polygon({{cx, cy - 16}, {cx + 4 * w, cy - 3}, {cx, cy + 4}}), Color(1, 1, 1, 0.5f));
    }) && ok;
    ok = Animated(out, "mob_dot", 48, 8, [](Canvas& c, float cx, float cy, float t) {
        for (int i = 0; i < 5; ++i) {
            // Each of the five bubbles is a fifth of a cycle out of phase with the next; it rises
            // 24 pixels and fades to 0.3 alpha before wrapping back down.
            const float p = std::fmod(t + i * 0.2f, 1.f);
            c.Fill(Circle(cx - 12 + i * 6, cy + 10 - p * 24, 3 + (i % 2) * 1.5f * (1 - p)), Paint(C(0x8ae040).WithAlpha(1 - p * 0.7f), 1));
        }
    }) && ok;
    ok = Animated(out, "mob_heal", 48, 8, [](Canvas& c, float cx, float cy, float t) {
        c.Glow(cx, cy, 20 * (1 - t) + 4, Color(0.5f, 1, 0.5f, 0.4f));
        for (int i = 0; i < 3; ++i) {
            const float y = cy + 8 - t * 22 - i * 6, x = cx - 10 + i * 10;
            c.Fill(Box(x, y, 3, 9, 1), Paint(C(0x7aff7a), 0.8f));
            c.Fill(Box(x, y, 9, 3, 1), Paint(C(0x7aff7a), 0.8f));
        }
    }) && ok;
    ok = Animated(out, "disabletower", 64, 8, [](Canvas& c, float cx, float cy, float t) {
        const float pulse = 0.6f + 0.4f * std::sin(t * 2 * kPi);
        c.Glow(cx, cy - 20, 24 * pulse, Color(1, 0.2f, 0.2f, 0.45f));
        for (int i = 0; i < 4; ++i)
            c.Fill(Ellipse(cx - 12 + i * 8, cy - 20 + (i % 2) * 3, 5, 3.5f, 30), Style{Color(0, 0, 0, 0), C(0x9a9aa0), 2, 0, 0, 1, 1});
        c.Fill(Capsule({cx - 8, cy - 30}, {cx + 8, cy - 14}, 2.5f), Paint(C(0xe03030), 1.2f));
        c.Fill(Capsule({cx + 8, cy - 30}, {cx - 8, cy - 14}, 2.5f), Paint(C(0xe03030), 1.2f));
    }) && ok;
    ok = Animated(out, "tower_debuff", 64, 8, [](Canvas& c, float cx, float cy, float t) {
        for (int i = 0; i < 14; ++i) {
            const float a = t * 2 * kPi + i * 0.45f;
            const float r = 4 + i * 1.5f;
            c.Flat(Circle(cx + std::cos(a) * r, cy - 24 + std::sin(a) * r * 0.5f, 2.2f), Color(0.7f, 0.3f, 1, 0.8f - i * 0.04f));
        }
    }) && ok;
    ok = Animated(out, "enemy_spot", 80, 8, [](Canvas& c, float cx, float cy, float t) {
        c.Flat(Ellipse(cx, cy, 30, 13), Color(0.1f, 0.02f, 0.12f, 0.55f), 3);
        for (int i = 0; i < 3; ++i) {
            // Three rings spaced a third of a cycle apart grow from 8 by 3 to 34 by 14 while they
            // fade, so a ring is always on its way outward.
            const float r = std::fmod(t + i / 3.f, 1.f);
            c.Fill(Ellipse(cx, cy, 8 + r * 26, 3 + r * 11), Style{Color(0, 0, 0, 0), Color(0.8f, 0.3f, 1, 1 - r), 1.6f, 0, 0, 1, 1});
        }
    }) && ok;
    ok = Animated(out, "spell_cast", 80, 8, [](Canvas& c, float cx, float cy, float t) {
        c.Fill(Circle(cx, cy, 30), Style{Color(0, 0, 0, 0), Color(1, 0.85f, 0.4f, 0.9f), 2, 0, 0, 1, 1});
        for (int i = 0; i < 4; ++i) {
            // The four rays turn a quarter circle over one cycle, and since they are 90 degrees
            // apart the last frame leads straight back into the first.
            const float a = t * kPi / 2 + i * kPi / 2;
            c.Fill(Capsule({cx + std::cos(a) * 22, cy + std::sin(a) * 22}, {cx + std::cos(a) * 36, cy + std::sin(a) * 36}, 2),
                   Paint(C(0xffd870), 1));
        }
        c.Flat(Circle(cx, cy, 3), Color(1, 0.9f, 0.5f));
    }) && ok;
    // The lobbed shell plays "fire"; the default animation holds the same frames because a
    // player's period is taken from the default animation.
    const auto shell = [](Canvas& c, float cx, float cy, float t) {
        Flame(c, cx - 6, cy + 2, 9, t);
        c.Fill(Circle(cx + 2, cy, 7), Paint(C(0x3a3a40), 1.5f));
        c.Flat(Circle(cx + 0, cy - 2, 2.5f), Color(1, 1, 1, 0.4f));
    };
    ok = Animated(out, "tower3_1b", 48, 6, shell, "fire") && ok;
    // The second call writes the same frames into the default animation with pivot false, so
    // s_point is added only once for the set.
    ok = Animated(out, "tower3_1b", 48, 6, shell, "", false) && ok;
    struct SpellAnim {
        const char* name;
        Color col;
    };
    for (const SpellAnim& s : {SpellAnim{"spell_meteor", C(0xff7a20)}, SpellAnim{"spell_frost", C(0x9ae8ff)},
                               SpellAnim{"spell_acid", C(0x8ae040)}, SpellAnim{"spell_roots", C(0x6a9a3a)}}) {
        const std::string n = s.name;
        const Color col = s.col;
        // The name and colour are captured by value so the painter can tell roots from the other
        // spells and tint every frame.
        ok = Animated(out, s.name, 128, 10, [n, col](Canvas& c, float cx, float cy, float t) {
            // The ring grows from 12 to just under 62 while its alpha falls toward 0.
            const float r = 12 + t * 50;
            c.Glow(cx, cy, r * 1.2f, col.WithAlpha(0.6f * (1 - t)));
            c.Fill(Ellipse(cx, cy, r, r * 0.45f), Style{Color(0, 0, 0, 0), col.WithAlpha(1 - t), 3, 0, 0, 1, 1});
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4 + t;
                const float d = r * 0.8f;
                // Roots draws eight tendrils that rise as they fade, while the other spells
                // scatter eight dots that drift upward and shrink from 5 to 1.
                if (n == "spell_roots")
                    c.Fill(Capsule({cx + std::cos(a) * d * 0.4f, cy + std::sin(a) * d * 0.2f},
                                   {cx + std::cos(a) * d, cy + std::sin(a) * d * 0.45f - 12 * (1 - t)}, 2.5f),
                           Paint(col.WithAlpha(1 - t * 0.8f), 1.2f));
                else
                    c.Fill(Circle(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.45f - t * 10, 4 * (1 - t) + 1),
                           Paint(col.WithAlpha(1 - t), 1));
            }
        }) && ok;
    }
    return ok;
}

bool Shadows(LayoutWriter& out)
{
    bool ok = true;
    auto shadow = [&](const std::string& name, int w, int h, float alpha) {
        Canvas c(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // dx and dy are normalised to the half-width and half-height, so d < 1 fills
                // exactly the ellipse inscribed in the canvas.
                const float dx = (x + 0.5f - w * 0.5f) / (w * 0.5f), dy = (y + 0.5f - h * 0.5f) / (h * 0.5f);
                const float d = std::hypot(dx, dy);
                // The 1 - d² falloff gives full alpha at the centre and zero at the rim, scaled by
                // the per-shadow alpha.
                if (d < 1)
                    c.Blend(x, y, Color(0.05f, 0.04f, 0.03f, alpha), 1 - d * d);
            }
        ok = out.AddImage(name, c, 0, 0, false) && ok;
    };
    shadow("shadows/dragon_shadow", 56, 20, 0.55f);
    shadow("shadows/wywern_shadow", 60, 22, 0.35f);
    shadow("shadows/money_shadow", 22, 9, 0.5f);
    return ok;
}

} // namespace

bool PaintUiParts(const std::filesystem::path& root)
{
    LayoutWriter parts(root / "td/data/ui_parts"), ui(root / "td/ui"), spots(root / "td/spots");
    Multi uiOut{{&parts, &ui}};
    UiPictures(uiOut);
    Multi spotOut{{&parts, &spots}};
    SpotPicture(spotOut, "spots/s", 0);
    SpotPicture(spotOut, "spots/g", 1);
    SpotPicture(spotOut, "spots/p", 2);
    // Failures from the two Multi fans are collected before the parts that write to single
    // folders.
    bool ok = uiOut.ok && spotOut.ok;
    ok = PaintHudLayout(ui) && ok;
    ok = Shadows(parts) && ok;
    ok = Effects(parts) && ok;
    // The writers are finished in order, and the "&&" chain stops at the first Finish that fails,
    // so the later writers are not finished in that case.
    return parts.Finish() && ui.Finish() && spots.Finish() && ok;
}

} // namespace art
