// Tower sprite sets: one subfolder per tier row ("<type>_<tier>"). Non-rotating towers have
// "idle" and "blast" animations; the dart tower turns and has 4 frames for each of 32
// directions in its default animation plus one muzzle point per direction in "s_point".
// Every set has a "base_point": the foot of the tower, placed on the build spot's centre.
// The warp towers are not among the preloaded folders: each tier is a layout folder of its own
// (td/towers/warp_<tier>), which its row names.
#include "Art.h"

#include <cstdio>

namespace art {
namespace {

// Every tower picture is kW x kH. (kBaseX, kBaseY) is the foot point written as "base_point" and
// used as the anchor in Preview.cpp.
constexpr int kW = 120, kH = 150;
constexpr float kBaseX = 60, kBaseY = 132;

Color C(uint32_t rgb) { return Color::Hex(rgb); }

// Draws a shadow, a darker rim ellipse under a lighter top, and six cracks at 60-degree steps
// offset by 0.3 rad. Tier 2 adds a gold edge.
void Platform(Canvas& c, int tier, Color stone)
{
    c.Flat(Ellipse(kBaseX + 4, kBaseY + 2, 46, 15), Color(0, 0, 0, 0.3f), 4);
    c.Fill(Ellipse(kBaseX, kBaseY - 4, 42, 14), Paint(stone.Scaled(0.75f)));
    c.Fill(Ellipse(kBaseX, kBaseY - 9, 40, 12), Paint(stone));
    for (int i = 0; i < 6; ++i) {
        const float a = i / 6.f * 2 * kPi + 0.3f;
        c.Flat(Capsule({kBaseX + std::cos(a) * 18, kBaseY - 9 + std::sin(a) * 5},
                       {kBaseX + std::cos(a) * 36, kBaseY - 9 + std::sin(a) * 10}, 0.7f),
               stone.Scaled(0.6f));
    }
    if (tier == 2)
        c.Fill(Ellipse(kBaseX, kBaseY - 9, 40, 12), Style{Color(0, 0, 0, 0), C(0xe0b040), 2, 0, 0, 1, 1});
}

void Banner(Canvas& c, float x, float y, Color col, float wave)
{
    // A pole 34 px tall; the pennant tip moves 2 px per unit of wave.
    c.Fill(Capsule({x, y}, {x, y - 34}, 1.5f), Paint(C(0x5a3a20), 1.2f));
    c.Fill(Polygon({{x + 1, y - 33}, {x + 18, y - 29 + wave * 2}, {x + 1, y - 22}}), Paint(col, 1.4f));
}

// Stone tower body shared by several types: a cylinder with a crenellated top.
void Keep(Canvas& c, float top, float width, Color stone)
{
    // The body runs from top down to kBaseY - 10, so its centre is the midpoint of those two and
    // its height their difference.
    const float x0 = kBaseX - width / 2;
    c.Fill(Box(kBaseX, (top + kBaseY - 10) / 2, width, kBaseY - 10 - top, 6), Paint(stone));
    for (int row = 0; row < 4; ++row) {
        // Four mortar lines split the span between top + 12 and kBaseY - 10 evenly.
        const float y = top + 12 + row * ((kBaseY - 22 - top) / 4);
        c.Flat(Capsule({x0 + 4, y}, {x0 + width - 4, y}, 0.6f), stone.Scaled(0.7f));
    }
    c.Fill(Ellipse(kBaseX, top, width / 2 + 4, 8), Paint(stone.Scaled(1.1f)));
    for (int i = 0; i < 4; ++i)
        c.Fill(Box(x0 + 2 + i * (width - 4) / 3, top - 7, 8, 9, 2), Paint(stone.Scaled(1.05f), 1.5f));
}

void Artillery(Canvas& c, int tier, float recoil, float flash, float smoke)
{
    const Color stone = tier == 2 ? C(0x8a7d74) : C(0xa59a88);
    Platform(c, tier, stone);
    Keep(c, 84, 60 + tier * 4, stone);
    const Color metal = tier == 0 ? C(0xb0803a) : (tier == 1 ? C(0x6d7278) : C(0x4a3c3c));
    // Each unit of recoil moves the barrel 2 px left and 1 px down. The muzzle keeps a fixed
    // offset from the pivot, so the barrel always points up and to the right.
    const Vec pivot{kBaseX - recoil * 2, 74 + recoil};
    const Vec muzzle{pivot.x + 24, pivot.y - 26};
    c.Fill(Capsule(pivot, muzzle, 11.f + tier * 1.5f, 9.f + tier), Paint(metal));
    c.Fill(Ellipse(muzzle.x, muzzle.y, 9.f + tier, 5, -45), Paint(metal.Scaled(0.45f), 1.5f));
    c.Fill(Box(pivot.x, pivot.y + 6, 30, 10, 3), Paint(C(0x6b4a2a)));
    if (tier == 2)
        c.Glow(muzzle.x, muzzle.y, 10, Color(1, 0.4f, 0.1f, 0.5f));
    // flash scales the muzzle flare from nothing at 0 to a 26 px glow at 1.
    if (flash > 0) {
        c.Glow(muzzle.x + 4, muzzle.y - 4, 26 * flash, Color(1, 0.85f, 0.4f, 0.9f));
        c.Flat(Circle(muzzle.x + 5, muzzle.y - 5, 9 * flash), Color(1, 0.95f, 0.7f, 0.9f));
    }
    // As smoke goes from 0 to 1, the puffs rise 16 px and grow, while their alpha drops to 40% of
    // its start.
    if (smoke > 0)
        for (int i = 0; i < 3; ++i)
            c.Flat(Circle(muzzle.x + 4 + i * 5, muzzle.y - 8 - smoke * 16 - i * 6, 4 + smoke * 5 + i),
                   Color(0.8f, 0.8f, 0.78f, 0.45f * (1 - smoke * 0.6f)));
    if (tier >= 1)
        Banner(c, kBaseX + 28, 86, tier == 1 ? C(0x3a6ad0) : C(0xc03030), smoke);
}

// Used for the "cannon" type: a timber frame holding a glass flask. bubble is the animation phase
// and glow the firing strength.
void Alchemy(Canvas& c, int tier, float bubble, float glow)
{
    const Color wood = C(0x7a5a3a);
    Platform(c, tier, C(0x9a9a8e));
    // timber frame
    c.Fill(Polygon({{kBaseX - 26, kBaseY - 10}, {kBaseX - 16, 74}, {kBaseX + 16, 74}, {kBaseX + 26, kBaseY - 10}}), Paint(wood));
    c.Fill(Capsule({kBaseX - 22, kBaseY - 14}, {kBaseX + 14, 80}, 2), Paint(wood.Scaled(0.7f), 1));
    c.Fill(Capsule({kBaseX + 22, kBaseY - 14}, {kBaseX - 14, 80}, 2), Paint(wood.Scaled(0.7f), 1));
    c.Fill(Box(kBaseX, 74, 44, 8, 2), Paint(wood.Scaled(1.1f)));
    const Color liquid = tier == 0 ? C(0x7cd83a) : (tier == 1 ? C(0x5ad8f0) : C(0x8ab040));
    const float fy = 50;
    c.Fill(Capsule({kBaseX, fy - 14}, {kBaseX, fy - 32}, 6), Style{Color(0.85f, 0.95f, 1, 0.5f), C(0x2a3a40), 2, 0.2f, 0, 1, 1});
    c.Fill(Circle(kBaseX, fy, 22 + tier * 2), Style{Color(0.85f, 0.95f, 1, 0.35f), C(0x2a3a40), 2.2f, 0.2f, 0, 1, 1});
    c.Fill(Ellipse(kBaseX, fy + 6, 19 + tier * 2, 14), Paint(liquid.Scaled(1 + glow * 0.4f), 0));
    c.Flat(Ellipse(kBaseX - 8, fy - 9, 5, 8, 30), Color(1, 1, 1, 0.6f));
    for (int i = 0; i < 4; ++i) {
        // fmod wraps each bubble's phase into 0..1. Offsets of 0.25 spread the four bubbles
        // evenly, each rising 26 px per cycle; e.g. bubble 0.9 with i = 1 gives t = 0.15.
        const float t = std::fmod(bubble + i * 0.25f, 1.f);
        c.Fill(Circle(kBaseX - 8 + i * 5, fy + 14 - t * 26, 2 + i % 2), Paint(liquid.Scaled(1.3f), 0.8f));
    }
    if (tier == 2)   // binding vines around the frame
        for (int i = 0; i < 4; ++i)
            c.Fill(Capsule({kBaseX - 24 + i * 4, kBaseY - 12 - i * 14}, {kBaseX + 20 - i * 4, kBaseY - 20 - i * 14}, 2.2f),
                   Paint(C(0x3f7a2a), 1.2f));
    c.Fill(Box(kBaseX, fy - 35, 14, 5, 2), Paint(C(0x8a6a40), 1.2f));
    // On a shot the flask lights up and a drop rises from the neck, 14 px further at full glow.
    if (glow > 0) {
        c.Glow(kBaseX, fy, 40 * glow, liquid.WithAlpha(0.7f));
        c.Fill(Circle(kBaseX + 4, fy - 42 - glow * 14, 5 * glow + 1), Paint(liquid, 1.2f));
    }
}

void Support(Canvas& c, int tier, float t, float action)
{
    // Tier 0 is a gold mine drawn on its own and returns early; tiers 1 and 2 share the totem
    // below.
    if (tier == 0) {   // gold mine
        Platform(c, tier, C(0x9a8a70));
        c.Fill(Box(kBaseX - 6, 104, 64, 40, 3), Paint(C(0x8a6238)));
        c.Fill(Polygon({{kBaseX - 44, 88}, {kBaseX - 6, 60}, {kBaseX + 32, 88}}), Paint(C(0xa8442e)));
        c.Flat(Box(kBaseX - 6, 110, 22, 28, 8), Color(0.1f, 0.07f, 0.05f));
        // cart of gold
        c.Fill(Box(kBaseX + 30, 118, 28, 16, 3), Paint(C(0x5a5a60)));
        for (int i = 0; i < 5; ++i)
            c.Fill(Circle(kBaseX + 20 + i * 5, 109 - (i % 2) * 3 - action * 6 * (i % 3), 4), Paint(C(0xf2c53a), 1.2f));
        c.Fill(Circle(kBaseX + 22, 127, 4), Paint(C(0x333333), 1.2f));
        c.Fill(Circle(kBaseX + 38, 127, 4), Paint(C(0x333333), 1.2f));
        // t from 0 to 1 is one full sine period, so an 8-frame loop sparkles once.
        const float sparkle = 0.5f + 0.5f * std::sin(t * 2 * kPi);
        c.Glow(kBaseX + 30, 106, 10 + 6 * sparkle, Color(1, 0.9f, 0.4f, 0.5f));
        if (action > 0)
            for (int i = 0; i < 3; ++i)
                c.Fill(Circle(kBaseX + 22 + i * 8, 98 - action * (20 + i * 8), 4.5f), Paint(C(0xffd84a), 1.2f));
        return;
    }
    // boost totem (tier 1) and beacon (tier 2)
    const Color stone = tier == 1 ? C(0x8f8a9a) : C(0x7a86a0);
    Platform(c, tier, stone);
    // The beacon (tier 2) is taller, with its top at 38 instead of 56.
    const float top = tier == 1 ? 56 : 38;
    c.Fill(Polygon({{kBaseX - 20, kBaseY - 12}, {kBaseX - 12, top}, {kBaseX + 12, top}, {kBaseX + 20, kBaseY - 12}}), Paint(stone));
    const float pulse = 0.5f + 0.5f * std::sin(t * 2 * kPi);
    const Color rune = tier == 1 ? C(0xff9a3a) : C(0x7ad8ff);
    // hammer emblem
    c.Fill(Capsule({kBaseX, 96}, {kBaseX, 76}, 2.5f), Paint(rune.Scaled(0.8f), 1.2f));
    c.Fill(Box(kBaseX, 74, 18, 9, 2), Paint(rune, 1.2f));
    c.Glow(kBaseX, 84, 14 + 8 * pulse + 16 * action, rune.WithAlpha(0.6f));
    if (tier == 2) {
        c.Fill(Polygon({{kBaseX, top - 30}, {kBaseX + 11, top - 8}, {kBaseX, top + 4}, {kBaseX - 11, top - 8}}),
               Style{C(0xbfeeff), C(0x1c3a5a), 2, 0.5f, 0.1f, 4, 1});
        c.Glow(kBaseX, top - 10, 24 + 10 * pulse + 20 * action, Color(0.6f, 0.9f, 1, 0.55f));
    } else {
        c.Fill(Box(kBaseX, top - 4, 30, 8, 2), Paint(stone.Scaled(1.1f)));
        c.Glow(kBaseX, top - 10, 10 + 18 * action, rune.WithAlpha(0.6f));
    }
}

// The warp tower: a moon-gate of standing stones whose portal swirls; a shot flares the portal
// and pulls the target back through it. Tier 1 adds runes, tier 2 a seeing crystal on top.
void Warp(Canvas& c, int tier, float t, float flare)
{
    const Color stone = tier == 2 ? C(0x6f7890) : C(0x8d8a98);
    Platform(c, tier, stone);
    // Ring radii grow 2 px per tier. The ring is painted on its own canvas and then composited
    // onto c.
    const float cy = 84, rx = 30 + tier * 2, ry = 38 + tier * 2;
    // the stone ring
    Canvas ring(kW, kH);
    ring.Fill(Ellipse(kBaseX, cy, rx + 10, ry + 10), Paint(stone));
    ring.Fill(Ellipse(kBaseX, cy, rx, ry), Style{Color(0, 0, 0, 1), C(0x1c1a24), 2, 0, 0, 1, 1});
    c.Draw(ring, Xf());
    // the portal: a spiral of violet light turning with the frame
    const Color core = tier == 0 ? C(0x9a5ae8) : (tier == 1 ? C(0x5a8af0) : C(0x4ae0d8));
    c.Fill(Ellipse(kBaseX, cy, rx - 1, ry - 1), Paint(core.Scaled(0.35f), 0));
    for (int arm = 0; arm < 3; ++arm)
        for (int i = 0; i < 14; ++i) {
            const float u = i / 14.f;
            // Three arms 2.094 rad (120 degrees) apart. t from 0 to 1 turns them one full circle,
            // and each arm curls 5.5 rad from rim to centre.
            const float a = t * 2 * kPi + arm * 2.094f + u * 5.5f;
            // u = 0 sits at 95% of the rim radius with the largest, faintest dot; later dots move
            // inward, smaller and brighter.
            const float r = (1 - u) * 0.95f;
            c.Flat(Circle(kBaseX + std::cos(a) * rx * r, cy + std::sin(a) * ry * r, 2.5f + 3.5f * (1 - u)),
                   core.Scaled(1.2f + 0.6f * u).WithAlpha(0.35f + 0.4f * u));
        }
    c.Glow(kBaseX, cy, 26 + 30 * flare, core.Scaled(1.4f).WithAlpha(0.45f + 0.4f * flare));
    // flare fills the portal with a pale oval that grows to 4 px inside the rim at flare = 1.
    if (flare > 0)
        c.Fill(Ellipse(kBaseX, cy, (rx - 4) * flare, (ry - 4) * flare), Paint(Color(0.95f, 0.9f, 1, 0.8f * flare), 0));
    // keystones and feet of the arch
    c.Fill(Box(kBaseX, cy - ry - 8, 16, 14, 3), Paint(stone.Scaled(1.1f)));
    c.Fill(Box(kBaseX - rx - 4, kBaseY - 18, 18, 16, 3), Paint(stone.Scaled(0.9f)));
    c.Fill(Box(kBaseX + rx + 4, kBaseY - 18, 18, 16, 3), Paint(stone.Scaled(0.9f)));
    if (tier >= 1)   // glowing runes on the ring
        for (int i = 0; i < 6; ++i) {
            // Six runes start at -0.9 pi and step 0.36 pi, ending at 0.9 pi, so the gap lies
            // around angle pi, on the left of the ring.
            const float a = -kPi * 0.9f + i * kPi * 0.36f;
            const float x = kBaseX + std::cos(a) * (rx + 5), y = cy + std::sin(a) * (ry + 5);
            c.Glow(x, y, 6 + 3 * flare, core.Scaled(1.5f).WithAlpha(0.7f));
            // The bar is rotated by the angle converted to degrees (57.3 per radian).
            c.Flat(Box(x, y, 3, 6, 1, a * 57.3f), Color(0.9f, 0.95f, 1, 0.9f));
        }
    if (tier == 2) {   // the seeing crystal
        const float top = cy - ry - 12;
        c.Fill(Polygon({{kBaseX, top - 20}, {kBaseX + 9, top - 6}, {kBaseX, top + 2}, {kBaseX - 9, top - 6}}),
               Style{C(0xbff8f0), C(0x1c4a4a), 2, 0.5f, 0.1f, 4, 1});
        c.Glow(kBaseX, top - 10, 16 + 10 * std::sin(t * 2 * kPi) + 20 * flare, Color(0.6f, 1, 0.95f, 0.5f));
    }
}

// The dart tower's turret: a crossbow on a wooden ring; angle in degrees (0 = right, y down).
void DartTower(Canvas& c, int tier, float angle, int frame, Vec* muzzle)
{
    const Color stone = C(0xb0a690);
    Platform(c, tier, stone);
    Keep(c, 76, 50, stone);
    // The crossbow is drawn pointing right around (60, 60) of its own 120x120 canvas, then placed
    // on the turret.
    const Vec centre{kBaseX, 66};
    c.Fill(Ellipse(centre.x, centre.y + 4, 28, 11), Paint(C(0x6b4a2a)));
    Canvas bow(120, 120);
    // pull is how far the string is drawn. Frame 0 is full (10). Frame 1 is released (0), with a
    // glow and no bolt. Frames 2 and 3 re-cock (3, then 7).
    const float pull = frame == 1 ? 0 : (frame == 0 ? 10 : frame == 2 ? 3 : 7);
    const Color wood = tier == 2 ? C(0x4a3040) : C(0x8a5a30);
    const Color trim = tier == 0 ? C(0x9a9a9a) : C(0xe0b040);
    bow.Fill(Box(60 + 4, 60, 40, 10, 3), Paint(wood));
    bow.Fill(Polygon({{58, 60}, {72, 38 + pull * 0.3f}, {76, 40 + pull * 0.3f}, {64, 60}, {76, 80 - pull * 0.3f},
                      {72, 82 - pull * 0.3f}}),
             Paint(trim));
    bow.Flat(Capsule({73, 40}, {62 - pull, 60}, 0.9f), Color(0.95f, 0.92f, 0.8f));
    bow.Flat(Capsule({73, 80}, {62 - pull, 60}, 0.9f), Color(0.95f, 0.92f, 0.8f));
    if (frame != 1)
        bow.Fill(Capsule({62 - pull, 60}, {88, 60}, 1.5f), Paint(C(0xd0c0a0), 1));
    if (tier >= 1)
        bow.Fill(Box(52, 60, 10, 16, 2), Paint(trim.Scaled(0.8f), 1.5f));
    if (frame == 1)
        bow.Glow(90, 60, 12, Color(1, 1, 0.8f, 0.7f));
    // Maps the bow canvas centre (60, 60) onto the turret centre, with rotation by angle and a
    // 1.35 by 1.1 stretch.
    const Xf xf = Xf::Translate(centre.x, centre.y) * Xf::Scale(1.35f, 1.1f) * Xf::Rotate(angle) * Xf::Translate(-60, -60);
    c.Draw(bow, xf);
    if (muzzle)
        *muzzle = xf.Apply({90, 60});
    if (tier >= 1)
        Banner(c, kBaseX - 26, 84, tier == 1 ? C(0x3a8a4a) : C(0x8a2ac0), std::sin(angle));
}

// Picture names of a set: inside a shared folder they start with the set's name, in a folder
// of their own they do not.
std::string Entry(const std::string& set, const char* rest) { return set.empty() ? rest : set + "/" + rest; }

bool WriteSet(LayoutWriter& out, const std::string& set, bool rotating, int tier, const char* type)
{
    // Every set starts with its base point, rotating or not.
    bool ok = out.AddPoint(Entry(set, "base_point/b"), int(kBaseX), int(kBaseY));
    if (rotating) {
        Vec muzzles[32];
        // The + 5.625 picks the middle of each sector: d = 0 gives 354.375 degrees, d = 8 gives
        // 264.375 and d = 31 gives 5.625.
        for (int d = 0; d < 32; ++d) {
            // Direction d covers the angles (31 - d) * 11.25 up to the next 11.25 degrees.
            const float angle = (31 - d) * 11.25f + 5.625f;
            for (int f = 0; f < 4; ++f) {
                Canvas c(kW, kH);
                // Only frame 0 records the muzzle; all four frames of a direction share one turret
                // angle.
                DartTower(c, tier, angle, f, f == 0 ? &muzzles[d] : nullptr);
                char name[64];
                // Frames are numbered direction * 4 + frame, so direction 2 frame 3 is "f011".
                std::snprintf(name, sizeof name, "%s/f%03d", set.c_str(), d * 4 + f);
                ok = out.AddImage(name, c) && ok;
            }
        }
        // The muzzle of direction d is stored at index (32 - d) mod 32. Projectiles start at
        // pos + (width - base.x - s.x, s.y - base.y), so the stored x is mirrored.
        for (int i = 0; i < 32; ++i) {
            // p00 holds direction 0, p01 direction 31 and p31 direction 1. A muzzle at x = 90 is
            // stored as 120 - 90 = 30.
            const Vec m = muzzles[(32 - i) % 32];
            char name[64];
            std::snprintf(name, sizeof name, "%s/s_point/p%02d", set.c_str(), i);
            ok = out.AddPoint(name, int(std::lround(kW - m.x)), int(std::lround(m.y))) && ok;
        }
        return ok;
    }
    // Eight frames per animation. p = f / 8 runs from 0 to 0.875, so a loop never repeats its
    // first frame.
    const std::string t = type;
    for (int f = 0; f < 8; ++f) {
        const float p = f / 8.f;
        Canvas idle(kW, kH), blast(kW, kH);
        if (t == "artillery") {
            Artillery(idle, tier, 0, 0, f < 4 ? 0 : 0);
            // Recoil ramps 0, 1.5, 3, 4.5 over frames 0 to 3, then eases 4.8, 3.6, 2.4, 1.2. The
            // flash lasts frames 1 to 3 at 1, 0.7 and 0.4, and smoke grows from frame 2 as (f - 2)
            // / 6.
            const float recoil = f < 4 ? f * 1.5f : (8 - f) * 1.2f;
            Artillery(blast, tier, recoil, f >= 1 && f <= 3 ? 1.f - (f - 1) * 0.3f : 0, f >= 2 ? (f - 2) / 6.f : 0);
        } else if (t == "cannon") {
            Alchemy(idle, tier, p, 0);
            // sin(p * pi) is 0 on frame 0, peaks at 1 on frame 4 and is down to about 0.38 by
            // frame 7.
            Alchemy(blast, tier, p, std::sin(p * kPi));
        } else if (t == "warp") {
            Warp(idle, tier, p, 0);
            Warp(blast, tier, p, std::sin(p * kPi));
        } else {
            Support(idle, tier, p, 0);
            Support(blast, tier, p, std::sin(p * kPi));
        }
        char name[64];
        std::snprintf(name, sizeof name, "idle/i_%02d", f);
        // Both animations use the same frame index in their names, i_00 to i_07 and b_00 to b_07.
        ok = out.AddImage(Entry(set, name), idle) && ok;
        std::snprintf(name, sizeof name, "blast/b_%02d", f);
        ok = out.AddImage(Entry(set, name), blast) && ok;
    }
    return ok;
}

} // namespace

void PaintTowerIcon(Canvas& c, int rowId)
{
    // rowId packs the type in the ten-thousands and the tier in the hundreds: 20105 gives type 2
    // (artillery) and tier 1.
    const int type = rowId / 10000, tier = (rowId % 10000) / 100;
    // Type 1 draws the dart turret at 20 degrees; type 4 and any unlisted type fall to Support.
    switch (type) {
    case 1: DartTower(c, tier, 20, 0, nullptr); break;
    case 2: Artillery(c, tier, 0, 0, 0); break;
    case 3: Alchemy(c, tier, 0.3f, 0); break;
    case 5: Warp(c, tier, 0.2f, 0); break;
    default: Support(c, tier, 0.25f, 0); break;
    }
}

// Exposes the fixed tower canvas size to other files.
int TowerCanvasWidth() { return kW; }
int TowerCanvasHeight() { return kH; }

bool PaintTowers(const std::filesystem::path& root)
{
    bool ok = true;
    // Each of the four types shares one layout folder holding its three tier sets, and only dart
    // is rotating.
    for (const char* type : {"artillery", "dart", "cannon", "support"}) {
        LayoutWriter out(root / "td/towers" / type);
        for (int tier = 0; tier < 3; ++tier)
            ok = WriteSet(out, std::string(type) + "_" + std::to_string(tier), std::string(type) == "dart", tier, type) && ok;
        // Finish runs once, after all three sets of the folder are added.
        ok = out.Finish() && ok;
    }
    // Each warp tier gets a folder of its own, so its set name is empty and its entries carry no
    // prefix.
    for (int tier = 0; tier < 3; ++tier) {
        LayoutWriter out(root / "td/towers" / ("warp_" + std::to_string(tier)));
        ok = WriteSet(out, "", false, tier, "warp") && ok;
        ok = out.Finish() && ok;
    }
    return ok;
}

} // namespace art
