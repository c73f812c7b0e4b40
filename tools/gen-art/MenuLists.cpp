// The screens between the main menu and a battle, in the wood-and-gold style of the other
// menus: the episode row td/episode_select, the level grid td/level_select and the upgrades
// shop td/shop. Buttons of these screens are pictures (hot-spot buttons), so they carry
// symbols rather than lettering; the texts the screens write go into their text areas.
#include "Art.h"

#include <cmath>

namespace art {
namespace {

// Short local alias for Color::Hex so the many colour literals below stay compact.
Color C(uint32_t rgb) { return Color::Hex(rgb); }

// The shared palette of these screens: kWood for board and button faces, kDarkWood for outlines,
// sockets and keyholes, kGold for rims and coins.
const Color kGold = C(0xd9b44a), kDarkWood = C(0x2a1808), kWood = C(0x6e4020);

// A dusk-lit wooden wall behind a screen, darker at the edges.
Canvas WoodWall(int seed)
{
    // The wall has a fixed 1024x768 size and is painted one pixel at a time, so every screen that
    // uses it gets a full background.
    Canvas c(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // A plank seam every 96 rows: the fraction of y/96 is below 0.02 only for the first
            // two rows of each plank (y=96 gives 0, y=97 gives 0.0104, y=98 gives 0.0208), and
            // those rows are scaled to 0.6.
            const float plank = std::fmod(y / 96.f, 1.f) < 0.02f ? 0.6f : 1.f;
            // The noise is stretched along x (x/120 against y/9), so the grain runs along the
            // planks. The seed is offset by the caller's number, so each screen's wall differs.
            const float grain = Fbm(x / 120.f, y / 9.f, 101 + seed, 3);
            Color wood = C(0x4a2c16).Mix(C(0x7a4a26), grain).Scaled(plank);
            // dx and dy run from -1 at the edges to 1 at the far edges around the centre (512,
            // 384).
            const float dx = (x - 512) / 512.f, dy = (y - 384) / 384.f;
            // The squared distance is capped at 1, so darkening tops out at 45%: the centre keeps
            // scale 1, while the middle of the left edge (dx=-1, dy=0) and every corner (sum 2,
            // capped to 1) both end at 0.55.
            wood = wood.Scaled(1.f - 0.45f * std::min(1.f, dx * dx + dy * dy));
            c.Blend(x, y, wood, 1);
        }
    return c;
}

// A framed board: gold rim around a dark inset that white lettering reads on.
Canvas Board(int w, int h, uint32_t inset = 0x2e2018)
{
    Canvas c(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    // The shadow is offset by (3, 5) and painted first, so the frame covers all of it except a
    // sliver at the lower right.
    c.Fill(Box(cx + 3, cy + 5, w - 8.f, h - 8.f, 14), Paint(Color(0, 0, 0, 0.35f), 0));
    c.Fill(Box(cx, cy, w - 8.f, h - 8.f, 14), Style{kWood, kDarkWood, 3, 0.4f, 0.3f, 10, 1});
    // The inset is 14 pixels smaller than the frame in each dimension, leaving a 7-pixel wooden
    // rim on every side. Its colour defaults to the dark brown, while episode plates pass a dark
    // blue.
    c.Fill(Box(cx, cy, w - 22.f, h - 22.f, 10), Style{C(inset), kGold, 2.5f, 0.2f, 0.4f, 16, 1});
    return c;
}

// A round gold-framed button with a symbol painted by `symbol` around (cx, cy).
template <class F> Canvas RoundButton(int size, uint32_t face, F symbol)
{
    // The template lets each caller pass a lambda as the symbol painter without wrapping it.
    Canvas c(size, size);
    const float r = size * 0.5f;
    c.Fill(Circle(r + 2, r + 3, r - 4), Paint(Color(0, 0, 0, 0.35f), 0));
    // The face radius is r-4, which leaves room for the 3-pixel rim and for the shadow offset of
    // (2, 3) inside the canvas.
    c.Fill(Circle(r, r, r - 4), Style{C(face), kGold, 3, 0.55f, 0.3f, 8, 1});
    // The symbol is painted last so it lies on the face, and it is centred at (r, r).
    symbol(c, r, r);
    return c;
}

void Arrow(Canvas& c, float cx, float cy, float size, bool right)
{
    // s mirrors the triangle. For size 40 pointing right, the tip is at cx+22, the back edge at
    // cx-18, and the height runs from cy-22 to cy+22.
    const float s = right ? 1.f : -1.f;
    c.Fill(Polygon({{cx - s * size * 0.45f, cy - size * 0.55f}, {cx + s * size * 0.55f, cy},
                    {cx - s * size * 0.45f, cy + size * 0.55f}}),
           Style{C(0xfff0c0), kDarkWood, 2.5f, 0.4f, 0.2f, 4, 1});
}

void GemShape(Canvas& c, float cx, float cy, float r)
{
    // A five-sided gem: apex at the top, shoulders 0.3r above the centre, and a flat base at cy+r
    // that is r wide.
    c.Fill(Polygon({{cx, cy - r}, {cx + r * 0.8f, cy - r * 0.3f}, {cx + r * 0.5f, cy + r}, {cx - r * 0.5f, cy + r},
                    {cx - r * 0.8f, cy - r * 0.3f}}),
           Style{C(0x5ad0e0), C(0x103040), 2, 0.6f, 0.2f, 4, 1});
    c.Glow(cx, cy, r * 1.2f, Color(0.5f, 0.9f, 1, 0.25f));
}

void Star(Canvas& c, float cx, float cy, float r, Color fill)
{
    std::vector<Vec> points;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternate between radius r and 0.42r, 36 degrees apart, starting straight up
        // at -pi/2. With r=18, the inner points lie at about 7.6.
        const float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.42f : r;
        points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.Fill(Polygon(points), Style{fill, C(0x5a3a10), 1.5f, 0.5f, 0.2f, 3, 1});
}

// Back: a curved arrow pointing left.
void BackSymbol(Canvas& c, float cx, float cy)
{
    // The shaft runs left along cy+4, a riser goes up at cx+16, and the triangle's tip at cx-24
    // makes the head point left. Each capsule has thickness 6.
    c.Fill(Capsule({cx - 8, cy + 4}, {cx + 16, cy + 4}, 6), Paint(C(0xfff0c0), 2));
    c.Fill(Capsule({cx + 16, cy + 4}, {cx + 16, cy - 12}, 6), Paint(C(0xfff0c0), 2));
    c.Fill(Polygon({{cx - 24, cy + 4}, {cx - 6, cy - 12}, {cx - 6, cy + 20}}), Paint(C(0xfff0c0), 2));
}

// A banner-shaped "new" badge the screens write "New!" on.
Canvas NewBadge(int w, int h)
{
    Canvas c(w, h);
    // The corner radius is 0.45h, close to half of the box's height (h-4), so the ends read as
    // round. For h=34, the radius is 15.3 on a 30-pixel box.
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 4.f, h - 4.f, h * 0.45f), Style{C(0xc03020), C(0xffe08a), 2, 0.5f, 0.2f, 4, 1});
    return c;
}

// An episode plate: a framed landscape of the episode's land.
Canvas EpisodePlate(int episode, int w, int h)
{
    // Callers pass episode 0, 1 or 2, and every table below is indexed by episode % 3, in the
    // order meadow, fiery, snowy.
    Canvas c = Board(w, h, 0x1c2a3a);
    const Color skies[3][2] = {{C(0x5a8ac0), C(0xd0e0a0)}, {C(0x4a2a2a), C(0xd07040)}, {C(0x8ab0d0), C(0xe8f0f8)}};
    const Color lands[3] = {C(0x3a7a30), C(0x4a3a34), C(0xd8e4ec)};
    const int left = 20, top = 20, right = w - 20, bottom = h - 20;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // t runs from 0 at the inset's top to nearly 1 at its bottom, blending the sky from
            // its first colour to its second.
            const float t = float(y - top) / (bottom - top);
            Color col = skies[episode % 3][0].Mix(skies[episode % 3][1], t);
            // The skyline sits at mid-height and is moved by a sine and a noise row, both shifted
            // by the episode, so each plate gets its own hills. On a 360-high plate (320 inner
            // rows), the sine alone swings about ±26 rows.
            const float hill = top + (bottom - top) * (0.5f + 0.08f * std::sin(x / 37.f + episode) +
                                                       0.05f * Fbm(x / 50.f, episode * 5.f, 41, 3));
            // Below the skyline, the land colour is scaled between 0.8 and 0.8+0.35 by fine noise.
            if (y > hill) col = lands[episode % 3].Scaled(0.8f + 0.35f * Fbm(x / 20.f, y / 20.f, 13 + episode, 2));
            c.Blend(x, y, col, 1);
        }
    // The land's mark: a tree, a smoking peak, a snowy peak.
    const float mx = w * 0.5f, my = h * 0.45f;
    // Episode 0 gets a tree made of a trunk box and a round crown. The other two episodes get a
    // peak from my+60 up to my-70.
    if (episode % 3 == 0) {
        c.Fill(Box(mx, my + 30, 16, 60, 3), Paint(C(0x5a3a20), 2));
        c.Fill(Circle(mx, my - 10, 48), Style{C(0x2e6a2a), kDarkWood, 2.5f, 0.5f, 0.3f, 10, 1});
    } else {
        c.Fill(Polygon({{mx - 90, my + 60}, {mx + 90, my + 60}, {mx, my - 70}}),
               Style{episode % 3 == 1 ? C(0x3a2a2a) : C(0x9ab0c4), kDarkWood, 2.5f, 0.5f, 0.2f, 10, 1});
        // The snow cap shares the peak's apex. At my-23, which is 47 of the peak's 130 rows down,
        // the slopes are 90*47/130, about 32.5, wide on each side, so a cap of ±30 stays inside
        // them.
        if (episode % 3 == 1) c.Glow(mx, my - 70, 40, Color(1, 0.5f, 0.2f, 0.5f));
        else c.Fill(Polygon({{mx - 30, my - 23}, {mx + 30, my - 23}, {mx, my - 70}}), Paint(C(0xffffff), 1));
    }
    // The lower third is darkened for the plate's text.
    for (int y = int(h * 0.62f); y < bottom; ++y)
        for (int x = left; x < right; ++x) c.Blend(x, y, Color(0, 0, 0, 0.45f), 1);
    return c;
}

Canvas Padlock(int w, int h)
{
    Canvas c(w, h);
    const float cx = w * 0.5f;
    // Three capsules make an upside-down U, with legs at cx±22 from 0.25h to 0.45h. The body,
    // painted afterwards, spans 0.43h to 0.93h and covers the legs' lower ends.
    c.Fill(Capsule({cx - 22, h * 0.45f}, {cx - 22, h * 0.25f}, 7), Paint(C(0x9a9aa0), 2));
    c.Fill(Capsule({cx + 22, h * 0.45f}, {cx + 22, h * 0.25f}, 7), Paint(C(0x9a9aa0), 2));
    c.Fill(Capsule({cx - 22, h * 0.25f}, {cx + 22, h * 0.25f}, 7), Paint(C(0x9a9aa0), 2));
    c.Fill(Box(cx, h * 0.68f, w - 12.f, h * 0.5f, 8), Style{kGold, kDarkWood, 3, 0.5f, 0.3f, 8, 1});
    c.Fill(Circle(cx, h * 0.64f, 7), Paint(kDarkWood, 0));
    c.Fill(Box(cx, h * 0.74f, 6, 16, 2), Paint(kDarkWood, 0));
    return c;
}

// A level plate: a round shield; `kind` 0 locked, 1 open, 2 with stars, 3 with three stars.
Canvas LevelPlate(int kind, int size)
{
    Canvas c(size, size);
    const float r = size * 0.5f;
    // kind indexes this four-entry table, so it must be 0 to 3. Kinds 1 and 2 differ only in face
    // colour.
    const uint32_t faces[4] = {0x4a4440, 0x6e4020, 0x3a6a8a, 0x8a6a1a};
    c.Fill(Circle(r + 2, r + 3, r - 4), Paint(Color(0, 0, 0, 0.35f), 0));
    c.Fill(Circle(r, r, r - 4), Style{C(faces[kind]), kind == 0 ? C(0x8a8580) : kGold, 3.5f, 0.55f, 0.35f, 10, 1});
    // A transparent fill leaves only a thin inner ring, 16 pixels inside the edge.
    c.Fill(Circle(r, r, r - 16), Style{Color(0, 0, 0, 0), kind == 0 ? C(0x6a6560) : C(0xffe08a), 1.5f, 0, 0, 1, 1});
    // The 44x52 padlock is moved by (r-22, r-28), which centres it horizontally and puts it 2
    // pixels above centre.
    if (kind == 0) c.Draw(Padlock(44, 52), Xf::Translate(r - 22, r - 28));
    if (kind == 3) c.Glow(r, r, r, Color(1, 0.9f, 0.4f, 0.3f));
    if (kind == 3) Star(c, r, r, r * 0.45f, C(0xffd860));
    return c;
}

Canvas Tab(int w, int h, bool lit)
{
    Canvas c(w, h);
    // The box is 4 pixels taller than the canvas and centred 6 pixels lower, so it spans 4 to h+8.
    // Its bottom edge and lower corners are cut off, leaving a tab that is open at the bottom.
    c.Fill(Box(w * 0.5f, h * 0.5f + 6, w - 6.f, h + 4.f, 14),
           Style{lit ? C(0x9a5a24) : C(0x4a2c16), lit ? C(0xffe08a) : C(0x8a6a34), 2.5f, 0.5f, 0.3f, 8, 1});
    return c;
}

// A skull of height h centred on (cx, cy).
void Skull(Canvas& c, float cx, float cy, float h)
{
    // Every measure is a fraction of h. In Skulls(300, 60), each cranium has radius 19.2 with its
    // top near row 8, and the jaw spans rows 39 to 51, so all five fit in 60 rows.
    const float top = cy - h * 0.05f;
    c.Fill(Circle(cx, top, h * 0.32f), Style{C(0xe8e0d0), kDarkWood, 2, 0.5f, 0.3f, 4, 1});
    c.Fill(Box(cx, top + h * 0.3f, h * 0.36f, h * 0.2f, 3), Style{C(0xe8e0d0), kDarkWood, 2, 0.5f, 0.3f, 3, 1});
    c.Fill(Circle(cx - h * 0.12f, top, h * 0.08f), Paint(kDarkWood, 0));
    c.Fill(Circle(cx + h * 0.12f, top, h * 0.08f), Paint(kDarkWood, 0));
}

Canvas Skulls(int w, int h)
{
    Canvas c(w, h);
    // The centres sit at w*(i+0.5)/5, which is 30, 90, ..., 270 for w=300. That leaves 60 pixels
    // between skulls 38.4 wide.
    for (int i = 0; i < 5; ++i) Skull(c, w * (i + 0.5f) / 5, h * 0.5f, h);
    return c;
}

// A shop icon: a round medallion with a symbol for the upgrade's kind.
Canvas ShopIcon(const std::string& name)
{
    const int s = 60;
    Canvas c(s, s);
    const float r = s * 0.5f;
    c.Fill(Circle(r, r, r - 3), Style{C(0x3a2a20), kGold, 2.5f, 0.4f, 0.3f, 6, 1});
    const Color ink = C(0xfff0c0);
    // Substrings are tested in this order and the first match wins. "up_dart_speed" and
    // "up_warp_speed" get the double arrow because "speed" is tested before "warp",
    // "up_cannon_power" gets the orange star, and "up_dart", "up_artillery" and "up_cannon" fall
    // through to the tower.
    if (name.find("health") != std::string::npos) {
        c.Fill(Box(r, r, 30, 10, 2), Paint(C(0xd04040), 1.5f));
        c.Fill(Box(r, r, 10, 30, 2), Paint(C(0xd04040), 1.5f));
    } else if (name.find("budget") != std::string::npos || name.find("bounty") != std::string::npos) {
        // Three coins are stacked at r+10, r+2 and r-6. Each later, higher coin overlaps the one
        // below.
        for (int i = 0; i < 3; ++i) c.Fill(Ellipse(r, r + 10 - i * 8, 14, 6), Style{kGold, kDarkWood, 1.5f, 0.5f, 0.2f, 3, 1});
    } else if (name.find("cheap") != std::string::npos) {
        c.Fill(Box(r, r + 4, 30, 20, 2), Style{C(0x9a8a7a), kDarkWood, 1.5f, 0.5f, 0.2f, 3, 1});
        c.Fill(Box(r, r - 10, 20, 8, 1), Style{C(0x9a8a7a), kDarkWood, 1.5f, 0.5f, 0.2f, 3, 1});
    } else if (name.find("spells") != std::string::npos) {
        Star(c, r, r, 18, C(0xb080ff));
    } else if (name.find("speed") != std::string::npos) {
        Arrow(c, r - 6, r, 20, true);
        Arrow(c, r + 8, r, 20, true);
    } else if (name.find("power") != std::string::npos) {
        Star(c, r, r, 18, C(0xff8040));
    } else if (name.find("support") != std::string::npos) {
        c.Fill(Circle(r, r, 12), Style{kGold, kDarkWood, 1.5f, 0.5f, 0.2f, 3, 1});
    } else if (name.find("warp") != std::string::npos) {
        // A transparent fill with a 4-wide line gives a ring, and a solid disc is placed inside
        // it.
        c.Fill(Circle(r, r, 15), Style{Color(0, 0, 0, 0), C(0x80c0ff), 4, 0, 0, 1, 1});
        c.Fill(Circle(r, r, 6), Paint(C(0x80c0ff), 1));
    } else {   // a tower kind: a small tower
        c.Fill(Box(r, r + 4, 16, 28, 2), Style{C(0xb0a898), kDarkWood, 1.5f, 0.5f, 0.2f, 3, 1});
        c.Fill(Polygon({{r - 13, r - 8}, {r + 13, r - 8}, {r, r - 22}}), Paint(ink, 1.5f));
    }
    return c;
}

bool PaintEpisodeSelect(const std::filesystem::path& root)
{
    LayoutWriter l(root / "td/episode_select");
    // Each Add result is put first in `X && ok`, so the call still runs after an earlier failure,
    // and one failure only makes the final result false.
    bool ok = l.AddImage("back", WoodWall(3), 0, 0, false);
    ok = l.AddImage("title_board", Board(720, 96), 152, 28, false) && ok;
    // The plate is centred on the 1024-wide screen (512-170 = 342). All three episode plates and
    // the lock share this position.
    const int pw = 340, ph = 360, px = 512 - pw / 2, py = 206;
    for (int e = 0; e < 3; ++e)
        ok = l.AddImage("plates/chapter_0" + std::to_string(e + 1), EpisodePlate(e, pw, ph), px, py, false) && ok;
    ok = l.AddImage("plates/lock", Padlock(90, 104), 512 - 45, py + 110, false) && ok;
    Canvas badge(74, 74);
    Star(badge, 37, 37, 34, C(0xffd860));
    // The badge overlaps the plate's top right corner and sticks out 10 pixels above it.
    ok = l.AddImage("plates/new", badge, px + pw - 64, py - 10, false) && ok;
    // The text area starts at py+ph-130 = 436. This is inside the plate's darkened band, which
    // begins at 0.62*360 = 223 rows down (y 429).
    ok = l.AddArea("plates/text", px + 24, py + ph - 130, pw - 48, 100) && ok;
    ok = l.AddArea("text/caption", 182, 38, 660, 76) && ok;
    ok = l.AddArea("text/levelName", 212, 130, 600, 60) && ok;
    ok = l.AddImage("stars_board", Board(220, 64), 402, 678, false) && ok;
    Canvas star(40, 40);
    Star(star, 20, 20, 18, C(0xffd860));
    ok = l.AddImage("stars_icon", star, 418, 690, false) && ok;
    ok = l.AddArea("text/stars", 460, 688, 150, 44) && ok;
    // The size is fixed at 96. The generic lambda passes each symbol's own lambda type on to
    // RoundButton.
    auto round = [](uint32_t face, auto symbol) { return RoundButton(96, face, symbol); };
    // The arrows at 352 and 576 and the play button at 464 are 96 wide with 16-pixel gaps. The row
    // spans 352 to 672, which is symmetric about 512.
    ok = l.AddImage("button/arrow_left", round(0x6e4020, [](Canvas& c, float x, float y) { Arrow(c, x, y, 40, false); }),
                    352, 578, false) && ok;
    ok = l.AddImage("button/arrow_right", round(0x6e4020, [](Canvas& c, float x, float y) { Arrow(c, x, y, 40, true); }),
                    576, 578, false) && ok;
    ok = l.AddImage("button/play", round(0x2e7a2a, [](Canvas& c, float x, float y) { Arrow(c, x + 4, y, 44, true); }),
                    512 - 48, 578, false) && ok;
    ok = l.AddImage("button/back", round(0x6e4020, [](Canvas& c, float x, float y) { BackSymbol(c, x, y); }), 30, 652,
                    false) && ok;
    // The shop button ends at 994, 30 pixels from the right edge, matching the back button's 30
    // pixels from the left.
    ok = l.AddImage("button/shop", round(0x3a4a7a, [](Canvas& c, float x, float y) { GemShape(c, x, y, 26); }), 898,
                    652, false) && ok;
    return l.Finish() && ok;
}

bool PaintLevelSelect(const std::filesystem::path& root)
{
    LayoutWriter l(root / "td/level_select");
    bool ok = l.AddImage("back", WoodWall(7), 0, 0, false);
    ok = l.AddImage("board", Board(920, 420), 52, 196, false) && ok;
    ok = l.AddImage("skulls", Skulls(300, 60), 362, 118, false) && ok;
    ok = l.AddArea("text/episode", 112, 34, 800, 76) && ok;
    const int size = 110;
    const char* kinds[4] = {"plate/locked", "plate/incomplete", "plate/complete", "plate/super"};
    // All four plate kinds are written at the same place, (80, 220).
    for (int k = 0; k < 4; ++k) ok = l.AddImage(kinds[k], LevelPlate(k, size), 80, 220, false) && ok;
    Canvas strip(104, 34);
    strip.Fill(Box(52, 17, 100, 30, 12), Style{C(0x1c120a), kGold, 2, 0.2f, 0.2f, 4, 1});
    // The 104-wide strip at 83 shares the plate's centre line at x 135, and it overlaps the
    // plate's bottom (the plate spans y 220 to 330).
    ok = l.AddImage("stars_plate/plate", strip, 83, 308, false) && ok;
    Canvas star(30, 28);
    Star(star, 15, 14, 13, C(0xffd860));
    // The star is 28 tall at y 311, which centres it at 325 like the strip.
    ok = l.AddImage("stars_plate/star", star, 90, 311, false) && ok;
    ok = l.AddImage("plate/new", NewBadge(84, 34), 0, 0, false) && ok;
    ok = l.AddImage("tabs/up_button_ac", Tab(220, 56, true), 216, 80, false) && ok;
    ok = l.AddImage("tabs/up_button_in", Tab(220, 56, false), 216, 80, false) && ok;
    ok = l.AddImage("gems_board", Board(220, 64), 402, 678, false) && ok;
    Canvas gem(44, 44);
    GemShape(gem, 22, 22, 18);
    ok = l.AddImage("gems_icon", gem, 416, 688, false) && ok;
    ok = l.AddArea("text/gems", 462, 688, 140, 44) && ok;
    // The parameter is named size_ so it does not shadow the local size.
    auto round = [](int size_, uint32_t face, auto symbol) { return RoundButton(size_, face, symbol); };
    ok = l.AddImage("button/back", round(96, 0x6e4020, [](Canvas& c, float x, float y) { BackSymbol(c, x, y); }), 30,
                    652, false) && ok;
    ok = l.AddImage("button/upgrade", round(96, 0x3a4a7a, [](Canvas& c, float x, float y) { GemShape(c, x, y, 26); }),
                    898, 652, false) && ok;
    // The hardcore button, closed and open: a skull medallion (the screen places it).
    auto skull = [](Canvas& c, float x, float y) { Skull(c, x, y - 4, 72); };
    // The skull is 72 high, drawn 4 pixels above the centre of the 120 button.
    ok = l.AddImage("button/unlocked_d", round(120, 0x7a1a1a, skull), 857, 448, false) && ok;
    // The locked button reuses the same skull lambda by reference and adds a 40x46 padlock whose
    // corner is at the centre plus (10, 8). Its right edge, at x+50, stays inside the face radius
    // of 56.
    ok = l.AddImage("button/locked_d",
                    round(120, 0x3a3434, [&](Canvas& c, float x, float y) {
                        skull(c, x, y);
                        c.Draw(Padlock(40, 46), Xf::Translate(x + 10, y + 8));
                    }),
                    857, 448, false) && ok;
    return l.Finish() && ok;
}

bool PaintShop(const std::filesystem::path& root)
{
    LayoutWriter l(root / "td/shop");
    // The wall is kept because the header and the footer are cut from it.
    Canvas wall = WoodWall(11);
    bool ok = l.AddImage("back", wall, 0, 0, false);
    ok = l.AddImage("list_board", Board(800, 470), 82, 154, false) && ok;
    // Header and footer are the wall above and below the list, so the list disappears under them.
    Canvas header(1024, 170), footer(1024, 158);
    header.Draw(wall, Xf::Translate(0, 0));
    // The footer is drawn with the wall shifted up by 610, so its row 0 shows wall row 610, where
    // the footer is placed. Header (0 to 170) and footer (610 to 768) then match the back picture.
    footer.Draw(wall, Xf::Translate(0, -610));
    header.Draw(Board(800, 470), Xf::Translate(82, 154));
    // The list board spans y 154 to 624. The same board is painted into the header (rows 154 to
    // 170) and the footer (rows 610 to 624), so the frame stays whole over items that scroll under
    // them.
    footer.Draw(Board(800, 470), Xf::Translate(82, 154 - 610));
    // The title and the gem balance are written on boards of the header.
    header.Draw(Board(470, 88), Xf::Translate(60, 4));
    header.Draw(Board(290, 88), Xf::Translate(660, 4));
    // The gem is placed on the left part of the balance board, at its vertical centre (board rows
    // 4 to 92).
    GemShape(header, 708, 48, 24);
    ok = l.AddImage("back_header", header, 0, 0, false) && ok;
    ok = l.AddImage("back_footer", footer, 0, 610, false) && ok;
    ok = l.AddArea("text/caption", 86, 16, 429, 64) && ok;
    ok = l.AddArea("text/gems", 740, 16, 190, 64) && ok;
    ok = l.AddImage("tabs/up_button_ac", Tab(220, 50, true), 216, 52, false) && ok;
    ok = l.AddImage("tabs/up_button_in", Tab(220, 50, false), 216, 52, false) && ok;

    // One item plate, the first of the list; the others repeat it 99 pixels apart.
    const int ix = 112, iy = 172, iw = 740, ih = 94;
    Canvas plate(iw, ih);
    plate.Fill(Box(iw * 0.5f, ih * 0.5f, iw - 4.f, ih - 4.f, 12), Style{C(0x3a2618), C(0x8a6a34), 2, 0.3f, 0.3f, 8, 1});
    ok = l.AddImage("item_plate/layer_1", plate, ix, iy, false) && ok;
    // Three empty places: upgrades have three steps (one of a single step fills all six markers).
    Canvas clear(120, 22);
    // Centres at 10, 29.5 and 49 in the strip, that is at ix+462, 481.5 and 501.
    for (int i = 0; i < 3; ++i) clear.Fill(Circle(10 + i * 19.5f, 11, 8), Style{C(0x1c120a), C(0x8a6a34), 1.5f, 0, 0, 1, 1});
    ok = l.AddImage("item_plate/stars/clear_star", clear, ix + 452, iy + 52, false) && ok;
    for (int i = 0; i < 6; ++i) {
        Canvas mark(22, 22);
        Star(mark, 11, 11, 10, C(0xffd860));
        // The offsets are 451 + int(i*19.5), giving 451, 470, 490, 509, 529 and 548. Adding the
        // mark's half-width of 11, the first three centres (462, 481, 501) fall on the three empty
        // places within a pixel.
        ok = l.AddImage("item_plate/stars/star_0" + std::to_string(i + 1), mark, ix + 451 + int(i * 19.5f), iy + 52,
                        false) && ok;
    }
    auto buy = [](bool lit) {
        Canvas c(150, 60);
        c.Fill(Box(75, 30, 144, 54, 22), Style{lit ? C(0x3a9a3a) : C(0x2a6a2a), lit ? C(0xffe08a) : kGold, 2.5f, 0.55f,
                                              0.3f, 8, 1});
        if (lit) c.Glow(75, 30, 70, Color(1, 0.9f, 0.5f, 0.25f));
        return c;
    };
    ok = l.AddImage("item_plate/buy_in", buy(false), ix + 575, iy + 18, false) && ok;
    ok = l.AddImage("item_plate/buy_ac", buy(true), ix + 575, iy + 18, false) && ok;
    Canvas grem(30, 30);
    GemShape(grem, 15, 15, 12);
    // The 30-high gem at iy+33 is centred on the buy button's middle row, iy+48, near the button's
    // left end.
    ok = l.AddImage("item_plate/grem", grem, ix + 588, iy + 33, false) && ok;
    for (const char* icon : {"up_dart", "up_dart_speed", "up_artillery", "up_artillery_power", "up_cannon",
                             "up_cannon_power", "up_support", "up_warp", "up_warp_speed", "up_health", "up_budget",
                             "up_bounty", "up_cheap", "up_spells"})
        ok = l.AddImage(std::string("icons/") + icon, ShopIcon(icon), 0, 0, false) && ok;

    // The scroll bar with its arrows, right of the list.
    Canvas bar(30, 330);
    bar.Fill(Box(15, 165, 22, 324, 10), Style{C(0x1c120a), C(0x8a6a34), 2, 0.2f, 0.3f, 6, 1});
    // The bar spans y 240 to 570. The up button (188 to 236) sits just above it and the down
    // button (574 to 622) just below.
    ok = l.AddImage("scroll/bar", bar, 872, 240, false) && ok;
    Canvas slider(40, 60);
    slider.Fill(Box(20, 30, 34, 56, 10), Style{kWood, kGold, 2.5f, 0.55f, 0.3f, 6, 1});
    ok = l.AddImage("scroll/slider_in", slider, 867, 262, false) && ok;
    auto arrow = [](bool down) {
        return RoundButton(48, 0x6e4020, [down](Canvas& c, float x, float y) {
            // With down set, s=1 puts the apex at y+10, below the base at y-7, so the triangle
            // points down.
            const float s = down ? 1.f : -1.f;
            c.Fill(Polygon({{x - 12, y - s * 7}, {x + 12, y - s * 7}, {x, y + s * 10}}), Paint(C(0xfff0c0), 2));
        });
    };
    ok = l.AddImage("button/up_in", arrow(false), 863, 188, false) && ok;
    ok = l.AddImage("button/down_in", arrow(true), 863, 574, false) && ok;

    auto round = [](uint32_t face, auto symbol) { return RoundButton(96, face, symbol); };
    ok = l.AddImage("button/back_ac", round(0x6e4020, [](Canvas& c, float x, float y) { BackSymbol(c, x, y); }), 30, 652,
                    false) && ok;
    ok = l.AddImage("button/return_ac", round(0x2e7a2a, [](Canvas& c, float x, float y) { Arrow(c, x + 4, y, 44, true); }),
                    898, 652, false) && ok;
    // Reset: a circular arrow.
    ok = l.AddImage("button/reset_premium_points",
                    round(0x7a3a1a,
                          [](Canvas& c, float x, float y) {
                              // A transparent fill with a 6-wide line makes a ring of radius 22.
                              c.Fill(Circle(x, y, 22), Style{Color(0, 0, 0, 0), C(0xfff0c0), 6, 0, 0, 1, 1});
                              // This paints the face colour over the ring's upper right, opening a
                              // gap for the arrowhead.
                              c.Fill(Box(x + 14, y - 16, 16, 16, 0, 45), Paint(C(0x7a3a1a), 0));
                              c.Fill(Polygon({{x + 8, y - 30}, {x + 28, y - 22}, {x + 10, y - 8}}), Paint(C(0xfff0c0), 1));
                          }),
                    464, 652, false) && ok;
    return l.Finish() && ok;
}

} // namespace

bool PaintMenuLists(const std::filesystem::path& root)
{
    // The three screens write to separate folders, and the `X && ok` order runs all three even if
    // one fails.
    bool ok = PaintEpisodeSelect(root);
    ok = PaintLevelSelect(root) && ok;
    return PaintShop(root) && ok;
}

} // namespace art
