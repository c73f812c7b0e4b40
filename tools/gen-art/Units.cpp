// Enemy sprite sets. Every unit type gets a walk cycle, a death, an ability ("special")
// animation and an anchor point (its default animation) where its feet touch the ground.
// Sprites face right; the battlefield mirrors them for units walking left.
#include "Art.h"

#include <functional>
#include <vector>

namespace art {
namespace {

// Selects which painter DrawUnit calls for a unit; the death animation in PaintUnit also treats
// Flyer and Spirit differently from every other kind.
enum class Kind { Biped, Flyer, Robed, Spirit, Crawler, Golem, Veiler, Brood };

// One row of the unit table. PaintUnit uses size for every frame canvas and to place the anchor;
// the painter chosen by kind reads body, accent, scale and variant.
struct UnitSpec {
    const char* name;
    // PaintUnits compares this by string contents against its own three folder names, so a unit
    // whose folder is not in that list is never painted.
    const char* folder;
    Kind kind;
    int size;            // frame canvas is size x size
    // Packed 0xRRGGBB values, turned into opaque colours through C.
    uint32_t body, accent;
    // Multiplies nearly every offset and radius in the painters, all measured from the anchor, so
    // 1.35 draws the same figure 35% larger while the feet stay on the anchor.
    float scale;         // body proportions
    // Read differently per kind: Biped branches on 0, 1 and 2, Robed on 1 and 2, Flyer on 1,
    // Crawler treats 0 as the beetle and anything else as the grub, and Spirit treats 0 as the
    // sheet and anything else as the crystal.
    int variant;         // small differences inside a kind
};

// Within each folder, units are written to that folder's layout in the order they appear here.
const UnitSpec kUnits[] = {
    {"imp", "t1units", Kind::Biped, 80, 0xb4553a, 0xf2c14e, 0.85f, 0},
    {"runner", "t1units", Kind::Biped, 80, 0xc9a13b, 0x6b3d1f, 0.8f, 1},
    {"brute", "t1units", Kind::Biped, 112, 0x7d6b58, 0xb03a2e, 1.35f, 2},
    {"bat", "t1units", Kind::Flyer, 80, 0x5b3f74, 0xd9c2f0, 0.8f, 0},
    {"wyvern", "t1units", Kind::Flyer, 128, 0x2f7a52, 0xe0b050, 1.35f, 1},
    {"shaman", "t2units", Kind::Robed, 96, 0x7a3fa6, 0x59e0ff, 1.0f, 0},
    {"mender", "t2units", Kind::Robed, 96, 0xe8e0c8, 0x5fd35f, 1.0f, 1},
    {"ghost", "t2units", Kind::Spirit, 96, 0xcfe3ff, 0x4a6fa0, 1.0f, 0},
    {"golem", "t2units", Kind::Golem, 128, 0x8b8478, 0xff9a2e, 1.3f, 0},
    {"hexer", "t2units", Kind::Robed, 96, 0x3a2a4a, 0xc040ff, 1.0f, 2},
    {"beetle", "t3units", Kind::Crawler, 112, 0x3f6b2a, 0xa8d040, 1.3f, 0},
    {"grub", "t3units", Kind::Crawler, 64, 0xd8c070, 0x8a6a30, 0.7f, 1},
    {"wisp", "t3units", Kind::Spirit, 96, 0x8fe8ff, 0xffffff, 0.9f, 1},
    {"veiler", "t3units", Kind::Veiler, 112, 0x2c3e56, 0x8af5d2, 1.0f, 0},
    {"broodmother", "t3units", Kind::Brood, 128, 0x6e3552, 0xf2d27a, 1.2f, 0},
};

struct Pose {
    float phase = 0;     // walk cycle 0..1
    float special = 0;   // ability strength 0..1
};

Color C(uint32_t rgb) { return Color::Hex(rgb); }

// Pale eyeball with a pupil of half its radius shifted 0.35 of the radius to the right, toward the
// facing side; Flat gives the pupil no outline or shading.
void Eye(Canvas& c, float x, float y, float r, Color iris = Color(0.1f, 0.08f, 0.06f))
{
    c.Fill(Circle(x, y, r), Paint(Color(1, 1, 0.95f), 1.f));
    c.Flat(Circle(x + r * 0.35f, y, r * 0.5f), iris);
}

// Paints back to front: back leg and arm, body, optional belt, front leg and foot, head, then the
// weapon and front arm so they overlap the body. sw swings the legs and arms with the walk phase,
// and bob lifts the whole upper body.
void Biped(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    // bob uses |cos|, so the body rises twice per cycle. At phase 0 sw is 0 and bob is 2.5k (2.125
    // px at scale 0.85); at phase 0.25 sw is 1 and bob is 0.
    const float sw = std::sin(p.phase * 2 * kPi), bob = std::fabs(std::cos(p.phase * 2 * kPi)) * 2.5f * k;
    const float legLen = (u.variant == 1 ? 22 : 16) * k, bodyW = (u.variant == 2 ? 40 : 26) * k,
                bodyH = (u.variant == 2 ? 34 : 24) * k;
    const float lean = u.variant == 1 ? 14.f : 4.f;
    const Color body = C(u.body), dark = body.Scaled(0.7f), acc = C(u.accent);
    // Legs run from hipY down to ay - 3, so the feet stay near the anchor at any scale: variant 0
    // at scale 0.85 has legLen 13.6, so the hip sits 13.6 to 15.7 px above ay.
    const float hipY = ay - legLen - bob;
    // At full ability strength the back hand rises by bodyH and the front hand by 1.1 bodyH; on
    // walk frames special is 0, so both stay down.
    const float raise = p.special;
    // back leg and arm
    c.Fill(Capsule({ax - 3 * k, hipY}, {ax - 3 * k - sw * legLen * 0.55f, ay - 3}, 4.5f * k, 4 * k), Paint(dark));
    // The body centre sits just under half the body height above the hip, and both the head and
    // the arms are placed from it.
    const float bodyCy = hipY - bodyH * 0.45f;
    c.Fill(Capsule({ax - bodyW * 0.3f, bodyCy - bodyH * 0.2f},
                   {ax - bodyW * 0.45f + sw * 6 * k, bodyCy + bodyH * 0.35f - raise * bodyH}, 4 * k, 3.5f * k),
           Paint(dark));
    // body
    c.Fill(Ellipse(ax, bodyCy, bodyW * 0.5f, bodyH * 0.55f, lean), Paint(body));
    // Belt only for variant 2, rotated by the same lean as the body ellipse.
    if (u.variant == 2)
        c.Fill(Box(ax + 2, bodyCy + bodyH * 0.2f, bodyW * 0.8f, 6 * k, 2, lean), Paint(acc.Scaled(0.8f), 1.5f));
    // front leg
    c.Fill(Capsule({ax + 3 * k, hipY}, {ax + 3 * k + sw * legLen * 0.55f, ay - 3}, 5 * k, 4.5f * k), Paint(body.Scaled(0.9f)));
    // The foot ellipse follows the lower end of the front leg, x = ax + 3k + sw * legLen * 0.55,
    // plus 2k so it points forward.
    c.Fill(Ellipse(ax + 5 * k + sw * legLen * 0.55f, ay - 2, 5.5f * k, 3 * k), Paint(dark.Scaled(0.8f), 1.5f));
    // head
    const float headR = (u.variant == 2 ? 11 : 10) * k;
    // The head sits forward of the body centre, toward the facing side, and moves further forward
    // with the lean, so variant 1 (lean 14) leans its head more.
    const float hx = ax + bodyW * 0.25f + lean * 0.3f, hy = bodyCy - bodyH * 0.55f - headR * 0.55f;
    if (u.variant == 0) {   // horns
        c.Fill(Polygon({{hx - 6 * k, hy - 6 * k}, {hx - 12 * k, hy - 18 * k}, {hx - 1 * k, hy - 9 * k}}), Paint(acc));
        c.Fill(Polygon({{hx + 3 * k, hy - 8 * k}, {hx + 6 * k, hy - 20 * k}, {hx + 9 * k, hy - 6 * k}}), Paint(acc));
    }
    if (u.variant == 1)   // long ears
        c.Fill(Ellipse(hx - 8 * k, hy - 6 * k, 9 * k, 3.5f * k, -30), Paint(body.Scaled(1.1f)));
    c.Fill(Circle(hx, hy, headR), Paint(body.Scaled(1.05f)));
    Eye(c, hx + headR * 0.45f, hy - headR * 0.15f, headR * 0.3f);
    c.Fill(Capsule({hx + headR * 0.2f, hy + headR * 0.45f}, {hx + headR * 0.75f, hy + headR * 0.35f}, 1.2f * k),
           Paint(Color(0.25f, 0.08f, 0.06f), 0));
    // front arm with weapon
    const Vec shoulder{ax + bodyW * 0.2f, bodyCy - bodyH * 0.2f};
    // The hand swings against the legs (minus sw) and rises with raise.
    const Vec hand{shoulder.x + 8 * k - sw * 6 * k, shoulder.y + bodyH * 0.45f - raise * bodyH * 1.1f};
    if (u.variant == 2)   // club
        c.Fill(Capsule(hand, {hand.x + 16 * k, hand.y - 22 * k + raise * 8}, 3 * k, 6 * k), Paint(Color::Hex(0x6b4a2a)));
    else if (u.variant == 0)   // small spear
        c.Fill(Capsule({hand.x - 6 * k, hand.y + 10 * k}, {hand.x + 10 * k, hand.y - 18 * k}, 1.6f * k),
               Paint(Color::Hex(0x8a6a40), 1.2f));
    c.Fill(Capsule(shoulder, hand, 4.5f * k, 4 * k), Paint(body.Scaled(0.95f)));
    // Walk frames have raise 0, so the head glow appears only in ability frames.
    if (raise > 0)
        c.Glow(hx, hy - headR, 26 * k * raise, acc.WithAlpha(0.6f));
}

// Paints the far wing, an optional tail, the body, the head, then the near wing, so the body sits
// between the two wings. flap drives both the wing-tip height and a 3k bob of the body centre.
void Flyer(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    const float flap = std::sin(p.phase * 2 * kPi);
    const Color body = C(u.body), dark = body.Scaled(0.65f), acc = C(u.accent);
    const float cx = ax, cy = ay - 34 * k + flap * 3 * k;
    // side changes only the second outline point, so the two wings differ slightly in shape. shade
    // darkens the far wing to 0.8 of the near one, and a thin capsule along the leading edge draws
    // the wing bone.
    auto wing = [&](float side, float shade) {
        // With flap at 1 the tip is 26k higher than at flap 0; with negative flap the wing sweeps
        // down.
        const float tipY = cy - 26 * k * flap - 6 * k;
        std::vector<Vec> w = {{cx - 4 * k, cy - 4 * k},
                              {cx - 14 * k * side - 4 * k, tipY - 6 * k},
                              {cx - 34 * k, tipY + 2 * k},
                              {cx - 24 * k, cy + 2 * k - flap * 6 * k},
                              {cx - 14 * k, cy + 6 * k},
                              {cx + 2 * k, cy + 4 * k}};
        c.Fill(Polygon(w), Paint(dark.Scaled(shade), 1.8f));
        c.Fill(Capsule({cx - 4 * k, cy - 4 * k}, {cx - 34 * k, tipY + 2 * k}, 1.5f * k), Paint(dark.Scaled(0.6f), 0));
    };
    wing(1, 0.8f);
    // Variant 1 gets a tail, a long neck and a larger body (20k by 11k instead of 12k by 10k);
    // other variants get a small round head with an ear.
    if (u.variant == 1) {   // tail
        // The tail tip moves with flap by 4 unscaled pixels.
        c.Fill(Capsule({cx - 10 * k, cy + 4 * k}, {cx - 36 * k, cy + 12 * k + flap * 4}, 6 * k, 2 * k), Paint(body));
        c.Fill(Polygon({{cx - 36 * k, cy + 6 * k + flap * 4}, {cx - 46 * k, cy + 12 * k + flap * 4},
                        {cx - 36 * k, cy + 18 * k + flap * 4}}),
               Paint(acc));
    }
    c.Fill(Ellipse(cx, cy, (u.variant == 1 ? 20 : 12) * k, (u.variant == 1 ? 11 : 10) * k, -10), Paint(body));
    if (u.variant == 1) {   // neck and head
        c.Fill(Capsule({cx + 12 * k, cy - 4 * k}, {cx + 24 * k, cy - 16 * k}, 6 * k, 5 * k), Paint(body));
        c.Fill(Ellipse(cx + 30 * k, cy - 18 * k, 10 * k, 6.5f * k, 15), Paint(body.Scaled(1.05f)));
        c.Fill(Polygon({{cx + 24 * k, cy - 23 * k}, {cx + 18 * k, cy - 32 * k}, {cx + 28 * k, cy - 24 * k}}), Paint(acc));
        Eye(c, cx + 32 * k, cy - 20 * k, 2.6f * k, Color(0.6f, 0.1f, 0.05f));
        c.Fill(Ellipse(cx + 2 * k, cy + 3 * k, 12 * k, 5 * k, -10), Paint(acc.Scaled(0.9f), 0));
    } else {
        c.Fill(Polygon({{cx + 2 * k, cy - 8 * k}, {cx + 4 * k, cy - 20 * k}, {cx + 9 * k, cy - 8 * k}}), Paint(body));
        c.Fill(Circle(cx + 6 * k, cy - 3 * k, 8 * k), Paint(body.Scaled(1.08f)));
        Eye(c, cx + 10 * k, cy - 5 * k, 2.5f * k, Color(0.8f, 0.1f, 0.1f));
        c.Fill(Polygon({{cx + 9 * k, cy + 2 * k}, {cx + 10 * k, cy + 6 * k}, {cx + 12 * k, cy + 2 * k}}),
               Paint(Color(1, 1, 1), 0.8f));
    }
    wing(-1, 1.0f);
    // The glow radius scales with ability strength, up to 30k at full strength.
    if (p.special > 0)
        c.Glow(cx, cy, 30 * k * p.special, acc.WithAlpha(0.55f));
}

// The staff and orb are drawn first so the robe and hood cover the lower staff; the arm is drawn
// last so it grips the staff in front of the robe.
void Robed(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    const float sw = std::sin(p.phase * 2 * kPi), bob = std::fabs(std::cos(p.phase * 2 * kPi)) * 2 * k;
    const Color body = C(u.body), acc = C(u.accent);
    // The trim colour is fixed per variant instead of taken from the spec: variants 1 and 2 have
    // their own, and every other value shares the third.
    const Color trim = u.variant == 1 ? Color::Hex(0x3f8f3f) : (u.variant == 2 ? Color::Hex(0x1a101e) : Color::Hex(0xd9b44a));
    // staff behind
    const Vec hand{ax + 14 * k, ay - 32 * k - bob - p.special * 10 * k};
    c.Fill(Capsule({hand.x - 2 * k + sw, ay - 2}, {hand.x + 2 * k, hand.y - 24 * k}, 2 * k), Paint(Color::Hex(0x6b4a2a), 1.5f));
    // The orb radius runs from 5k to 8k and the glow from 14k to 30k as special goes from 0 to 1.
    c.Fill(Circle(hand.x + 2 * k, hand.y - 28 * k, (5 + 3 * p.special) * k), Paint(acc, 1.5f));
    c.Glow(hand.x + 2 * k, hand.y - 28 * k, (14 + 16 * p.special) * k, acc.WithAlpha(0.5f));
    // robe
    const float top = ay - 46 * k - bob;
    // The robe is a trapezoid, narrow at the shoulders and wide at the hem; sw * 2k sways the hem
    // sideways with the walk.
    c.Fill(Polygon({{ax - 4 * k, top}, {ax + 8 * k, top}, {ax + 18 * k + sw * 2 * k, ay - 2}, {ax - 20 * k + sw * 2 * k, ay - 2}}),
           Paint(body));
    c.Fill(Box(ax - 1 * k + sw * 2 * k, ay - 5, 36 * k, 5 * k, 2, 0), Paint(trim, 1.2f));
    c.Fill(Capsule({ax + 2 * k, top + 6 * k}, {ax + 2 * k, ay - 8}, 2 * k), Paint(trim, 0));
    // hood and face
    const float hx = ax + 3 * k, hy = top - 4 * k;
    c.Fill(Circle(hx, hy, 11 * k), Paint(body.Scaled(0.9f)));
    if (u.variant == 2) {   // hexer: pointed hood, glowing eye in the dark
        c.Fill(Polygon({{hx - 10 * k, hy - 4 * k}, {hx - 4 * k, hy - 24 * k}, {hx + 8 * k, hy - 6 * k}}), Paint(body.Scaled(0.9f)));
        c.Flat(Ellipse(hx + 4 * k, hy + 1 * k, 6 * k, 7 * k), Color(0.05f, 0.02f, 0.08f));
        c.Glow(hx + 6 * k, hy, 8 * k, acc.WithAlpha(0.9f));
        c.Flat(Circle(hx + 6 * k, hy, 1.8f * k), Color(1, 0.8f, 1));
    } else {
        c.Fill(Circle(hx + 4 * k, hy + 1 * k, 6.5f * k), Paint(Color::Hex(u.variant == 1 ? 0xf0c8a0 : 0x9ad06a), 1.2f));
        Eye(c, hx + 7 * k, hy, 1.8f * k);
        if (u.variant == 1)   // healer's halo
            c.Fill(Ellipse(hx, hy - 13 * k, 9 * k, 3 * k), Style{acc, Color(0.2f, 0.4f, 0.2f), 1.5f, 0.2f, 0, 1, 1});
    }
    // arm holding the staff
    c.Fill(Capsule({ax + 2 * k, top + 10 * k}, hand, 3.5f * k), Paint(body.Scaled(1.05f), 1.5f));
}

// The figure floats, bobbing 3k with the walk sine instead of stepping. Shapes are painted into a
// transparent layer and composited once at reduced opacity, so overlapping shapes inside the
// figure never show through each other. The ability glow goes straight onto c.
void Spirit(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    const float sw = std::sin(p.phase * 2 * kPi);
    const Color body = C(u.body), acc = C(u.accent);
    const float cy = ay - 36 * k + sw * 3 * k;
    // The layer has the same size as c, so drawing it through the identity Xf() puts every pixel
    // back in place.
    Canvas layer(c.W(), c.H());
    if (u.variant == 0) {   // ghost: sheet with a wavy tail
        std::vector<Vec> pts;
        // 17 points along the upper half of an ellipse 16k wide and 18k tall, running from the
        // right side (ax + 16k) over the top to the left side.
        for (int i = 0; i <= 16; ++i) {
            const float t = i / 16.f * kPi;
            pts.push_back({ax + std::cos(t) * 16 * k, cy - std::sin(t) * 18 * k});
        }
        // The tail closes the sheet with 7 points from left to right. The -10k t² term pulls its
        // last point back to ax + 6k, and sin(t * 9 + phase * 6.28) ripples it once per walk
        // cycle.
        for (int i = 0; i <= 6; ++i) {
            const float t = i / 6.f;
            pts.push_back({ax - 16 * k + t * 32 * k - 10 * k * t * t, cy + 16 * k + std::sin(t * 9 + p.phase * 6.28f) * 4 * k});
        }
        layer.Fill(Polygon(pts), Paint(body, 2));
        layer.Flat(Ellipse(ax + 2 * k, cy - 4 * k, 3 * k, 5 * k), acc.Scaled(0.4f));
        layer.Flat(Ellipse(ax + 10 * k, cy - 4 * k, 3 * k, 5 * k), acc.Scaled(0.4f));
        layer.Flat(Ellipse(ax + 6 * k, cy + 6 * k, 4 * k, 3 * k), acc.Scaled(0.3f));
        c.Draw(layer, Xf(), 0.82f);
    } else {   // wisp: ice crystal with an aura
        // The aura is drawn straight onto c before the layer, so it stays behind the crystal.
        c.Glow(ax, cy, 30 * k, body.WithAlpha(0.45f));
        const float r = 16 * k;
        // The diamond reaches 1.5r above the centre, 1.2r below and 0.7r to each side. Style sets
        // outline width 2, shade 0.5, rim 0.2 and rim width 6.
        layer.Fill(Polygon({{ax, cy - r * 1.5f}, {ax + r * 0.7f, cy}, {ax, cy + r * 1.2f}, {ax - r * 0.7f, cy}}),
                   Style{body, Color::Hex(0x1c4a6a), 2, 0.5f, 0.2f, 6, 1});
        layer.Fill(Polygon({{ax, cy - r * 1.5f}, {ax + r * 0.7f, cy}, {ax, cy - r * 0.2f}}), Paint(acc.WithAlpha(0.9f), 0));
        // Three motes circle on a flat ellipse (22k across, 8k high), about a third of a turn
        // apart, making one orbit per walk cycle.
        for (int i = 0; i < 3; ++i) {
            const float a = p.phase * 2 * kPi + i * 2.09f;
            layer.Fill(Circle(ax + std::cos(a) * 22 * k, cy + std::sin(a) * 8 * k, 3 * k), Paint(acc, 1));
        }
        Eye(layer, ax + 3 * k, cy - 3 * k, 2.4f * k, Color::Hex(0x1c4a6a));
        c.Draw(layer, Xf(), 0.95f);
    }
    // Unlike the other kinds, this glow keeps a fixed radius and fades in through its alpha, 0.5
    // at full ability strength.
    if (p.special > 0)
        c.Glow(ax, cy, 34 * k, acc.WithAlpha(0.5f * p.special));
}

// Variant 0 paints the beetle and every other value the grub; only the beetle reads p.special, so
// the grub's ability frames match its walk frames.
void Crawler(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    const Color body = C(u.body), acc = C(u.accent);
    if (u.variant == 0) {   // beetle
        const float cy = ay - 16 * k;
        // The three far legs are drawn before the shell, so it covers their tops. Their phases are
        // a third of a cycle apart.
        for (int i = 0; i < 3; ++i) {
            const float sw = std::sin((p.phase + i / 3.f) * 2 * kPi) * 5 * k;
            const float lx = ax - 10 * k + i * 10 * k;
            c.Fill(Capsule({lx, cy + 4 * k}, {lx + sw, ay - 1}, 2 * k), Paint(body.Scaled(0.5f), 1.2f));
        }
        c.Fill(Ellipse(ax, cy - 4 * k, 22 * k, 15 * k), Paint(body));
        c.Fill(Capsule({ax - 4 * k, cy - 18 * k}, {ax - 4 * k, cy + 9 * k}, 1 * k), Paint(body.Scaled(0.5f), 0));
        c.Fill(Ellipse(ax - 10 * k, cy - 10 * k, 6 * k, 3 * k, -20), Paint(acc, 0));
        c.Fill(Ellipse(ax + 6 * k, cy - 10 * k, 5 * k, 3 * k, -20), Paint(acc, 0));
        c.Fill(Circle(ax + 22 * k, cy, 8 * k), Paint(body.Scaled(0.7f)));
        // The antenna tip lifts by up to 6 unscaled pixels at full ability strength.
        c.Fill(Capsule({ax + 27 * k, cy - 4 * k}, {ax + 36 * k, cy - 10 * k - p.special * 6}, 1.5f * k), Paint(acc, 1));
        Eye(c, ax + 25 * k, cy - 2 * k, 2.2f * k, Color(0.8f, 0.9f, 0.2f));
        // The near legs are drawn after the body with a negated swing, so each steps against the
        // far leg in the same slot.
        for (int i = 0; i < 3; ++i) {
            const float sw = -std::sin((p.phase + i / 3.f) * 2 * kPi) * 5 * k;
            const float lx = ax - 8 * k + i * 10 * k;
            c.Fill(Capsule({lx, cy + 6 * k}, {lx + sw + 3, ay}, 2.2f * k), Paint(body.Scaled(0.6f), 1.2f));
        }
        if (p.special > 0)
            c.Glow(ax, cy - 4 * k, 34 * k * p.special, acc.WithAlpha(0.6f));
    } else {   // grub: segments rippling
        // Segment i sits at ax - 16k + 8ik, so i = 4 is the front segment at ax + 16k. It is drawn
        // first and each later segment overlaps the one in front. max(0, sin) only lifts segments,
        // phase * 2 gives two ripples per walk cycle, and each segment lags the next by 0.2 of a
        // ripple.
        for (int i = 4; i >= 0; --i) {
            const float x = ax - 16 * k + i * 8 * k;
            const float y = ay - 8 * k - std::max(0.f, std::sin((p.phase * 2 - i * 0.2f) * 2 * kPi)) * 5 * k;
            // The radius is 8.5k for the front segment and 7.5k - 0.3ik for the others (7.5k at i
            // = 0, 6.6k at i = 3); odd and even segments alternate between two shades.
            c.Fill(Circle(x, y, (i == 4 ? 8.5f : 7.5f - i * 0.3f) * k), Paint(i % 2 ? body : body.Scaled(0.9f), 1.6f));
        }
        Eye(c, ax + 18 * k, ay - 11 * k, 2.2f * k);
        c.Fill(Capsule({ax + 20 * k, ay - 17 * k}, {ax + 24 * k, ay - 24 * k}, 1 * k), Paint(acc, 0.8f));
    }
}

// Paints the back leg, back arm, torso, chest notch, core glow, front leg, head, eye slit and eye
// glow, then the front arm. The legs use opposite signs of sw for both offset and tilt, so they
// swing in turn.
void Golem(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    const float sw = std::sin(p.phase * 2 * kPi), bob = std::fabs(std::cos(p.phase * 2 * kPi)) * 2 * k;
    const Color body = C(u.body), acc = C(u.accent);
    const Color dark = body.Scaled(0.7f);
    // The last Box argument is an angle in degrees, so the legs tilt up to 8° either way.
    c.Fill(Box(ax - 6 * k - sw * 5 * k, ay - 10 * k, 12 * k, 20 * k, 3, sw * 8), Paint(dark));
    c.Fill(Box(ax - 16 * k, ay - 42 * k - bob, 12 * k, 26 * k, 4, -10 - sw * 10), Paint(dark));
    c.Fill(Box(ax, ay - 38 * k - bob, 34 * k, 30 * k, 7, 4), Paint(body));
    c.Fill(Polygon({{ax - 8 * k, ay - 46 * k - bob}, {ax + 2 * k, ay - 36 * k - bob}, {ax - 6 * k, ay - 30 * k - bob}}),
           Paint(dark, 0));
    // The core glow has radius 6k at rest and 18k at full ability strength.
    c.Glow(ax + 2 * k, ay - 36 * k - bob, (6 + 12 * p.special) * k, acc.WithAlpha(0.8f));
    c.Fill(Box(ax + 6 * k + sw * 5 * k, ay - 10 * k, 13 * k, 20 * k, 3, -sw * 8), Paint(body));
    c.Fill(Box(ax + 8 * k, ay - 60 * k - bob, 18 * k, 14 * k, 4, 6), Paint(body.Scaled(1.05f)));
    c.Flat(Box(ax + 12 * k, ay - 61 * k - bob, 8 * k, 3 * k, 1, 6), acc);
    c.Glow(ax + 12 * k, ay - 61 * k - bob, 8 * k, acc.WithAlpha(0.7f));
    const float raise = p.special;
    // At full ability strength the front arm rises 14k and rotates a further -60°, so its angle
    // goes from -18 ± 10 to -78 ± 10 degrees.
    c.Fill(Box(ax + 18 * k, ay - 38 * k - bob - raise * 14 * k, 13 * k, 30 * k, 5, -18 + sw * 10 - raise * 60), Paint(body));
}

// The veiler: a gaunt hooded walker that holds a sheet of mist over the units around it.
// The veil is its silhouette: a wide translucent arc above the head, swaying with each step.
void Veiler(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    const float k = u.scale;
    const float sw = std::sin(p.phase * 2 * kPi), bob = std::fabs(std::cos(p.phase * 2 * kPi)) * 2 * k;
    const Color body = C(u.body), acc = C(u.accent);
    // Ability strength widens both the veil and the arm reach, from 1× to 1.45×.
    const float spread = 1 + 0.45f * p.special;
    const float top = ay - 52 * k - bob;
    // veil: an arc of mist from hand to hand, drawn first so the body stands in front of it
    Canvas veil(c.W(), c.H());
    std::vector<Vec> arc;
    // Upper edge of the veil: 19 points from left to right across 80k * spread. Each point is
    // lifted by sin(t·π) times 20k to 32k depending on sw, plus a small ripple that moves with the
    // walk phase.
    for (int i = 0; i <= 18; ++i) {
        const float t = i / 18.f;
        const float x = ax + (t - 0.5f) * 80 * k * spread;
        const float lift = std::sin(t * kPi) * (26 + 6 * sw) * k;
        arc.push_back({x, top - 6 * k - lift + std::sin(t * 9 + p.phase * 6.28f) * 2.5f * k});
    }
    // The lower edge runs back from right to left across a narrower 70k * spread, so the 38 points
    // form one loop with no crossing edges.
    for (int i = 18; i >= 0; --i) {
        const float t = i / 18.f;
        const float x = ax + (t - 0.5f) * 70 * k * spread;
        arc.push_back({x, top + 22 * k - std::sin(t * kPi) * 12 * k + std::sin(t * 7 - p.phase * 6.28f) * 4 * k});
    }
    // Style sets the fill to the accent mixed 35% toward the body, a darkened accent outline of
    // width 1.5, shade 0.5, rim 0.4, a rim width that scales with k, and softness 1.5.
    veil.Fill(Polygon(arc), Style{acc.Mix(body, 0.35f), acc.Scaled(0.45f), 1.5f, 0.5f, 0.4f, 10 * k, 1.5f});
    // The veil layer is composited at 0.55 opacity at rest and 0.8 at full ability strength.
    c.Draw(veil, Xf(), 0.55f + 0.25f * p.special);
    c.Glow(ax, top - 10 * k, (30 + 24 * p.special) * k, acc.WithAlpha(0.35f));
    // thin legs under a ragged coat
    c.Fill(Capsule({ax - 3 * k, ay - 20 * k}, {ax - 3 * k - sw * 7 * k, ay - 2}, 2.8f * k), Paint(body.Scaled(0.6f)));
    c.Fill(Capsule({ax + 3 * k, ay - 20 * k}, {ax + 3 * k + sw * 7 * k, ay - 2}, 2.8f * k), Paint(body.Scaled(0.75f)));
    std::vector<Vec> coat = {{ax - 5 * k, top + 8 * k}, {ax + 7 * k, top + 8 * k}, {ax + 15 * k + sw * 2 * k, ay - 16 * k}};
    // Hem points run from ax + 15k to ax - 15k in 7.5k steps, with odd points 6k lower, giving a
    // zigzag edge.
    for (int i = 0; i <= 4; ++i)   // ragged hem
        coat.push_back({ax + 15 * k - i * 7.5f * k + sw * 2 * k, ay - 16 * k + (i % 2 ? 6.f : 0.f) * k});
    c.Fill(Polygon(coat), Paint(body));
    // arms raised to the veil's ends
    c.Fill(Capsule({ax - 2 * k, top + 12 * k}, {ax - 34 * k * spread, top + 14 * k}, 2.5f * k), Paint(body.Scaled(0.85f), 1.5f));
    c.Fill(Capsule({ax + 4 * k, top + 12 * k}, {ax + 30 * k * spread, top + 16 * k}, 2.5f * k), Paint(body.Scaled(0.95f), 1.5f));
    // hood with two pale eyes
    const float hx = ax + 2 * k, hy = top;
    c.Fill(Polygon({{hx - 11 * k, hy + 8 * k}, {hx - 6 * k, hy - 16 * k}, {hx + 4 * k, hy - 20 * k}, {hx + 12 * k, hy + 6 * k}}),
           Paint(body.Scaled(1.1f)));
    c.Flat(Ellipse(hx + 3 * k, hy - 1 * k, 6 * k, 7 * k), Color(0.03f, 0.04f, 0.06f));
    // Two eyes 6k apart, each a glow with a small pale core.
    for (float ex : {0.f, 6.f}) {
        c.Glow(hx + ex * k, hy - 2 * k, 5 * k, acc.WithAlpha(0.8f));
        c.Flat(Circle(hx + ex * k, hy - 2 * k, 1.5f * k), Color(0.9f, 1, 0.95f));
    }
}

// The broodmother: a bloated spider whose back carries the grubs it lets loose when it dies.
void Brood(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    // Paints the far legs, the abdomen with its egg sacs, the head, then the near legs, so the
    // body sits between the two rows of legs.
    const float k = u.scale;
    const Color body = C(u.body), acc = C(u.accent), dark = body.Scaled(0.55f);
    const float cy = ay - 22 * k;
    auto legs = [&](float side, float shade) {
        for (int i = 0; i < 4; ++i) {
            // Legs on one side are a quarter cycle apart, and the near side is shifted by half a
            // cycle against the far side.
            const float ph = std::sin((p.phase + i * 0.25f + (side > 0 ? 0.5f : 0)) * 2 * kPi);
            const float hx = ax - 8 * k + i * 7 * k;
            // side moves the near knees 3k higher and the near feet 2 px lower than the far ones.
            const Vec knee{hx - 14 * k + i * 9 * k + ph * 4 * k, cy - 22 * k - side * 3 * k};
            const Vec foot{hx - 24 * k + i * 16 * k + ph * 6 * k, ay - 1 + side * 2};
            c.Fill(Capsule({hx, cy}, knee, 2.6f * k, 2.2f * k), Paint(dark.Scaled(shade), 1.3f));
            c.Fill(Capsule(knee, foot, 2.2f * k, 1.2f * k), Paint(dark.Scaled(shade), 1.3f));
        }
    };
    legs(-1, 0.8f);
    // abdomen with egg sacs
    const float pulse = 1 + 0.06f * std::sin(p.phase * 4 * kPi) + 0.12f * p.special;
    c.Fill(Ellipse(ax - 12 * k, cy - 8 * k, 26 * k * pulse, 20 * k * pulse, -12), Paint(body));
    c.Fill(Ellipse(ax - 12 * k, cy - 2 * k, 18 * k, 8 * k, -12), Paint(body.Scaled(1.2f), 0));
    // Egg centres as offsets from (ax, cy), in scale units.
    const float eggs[5][2] = {{-22, -18}, {-10, -24}, {2, -18}, {-16, -8}, {-4, -10}};
    for (const auto& e : eggs) {
        c.Fill(Circle(ax + e[0] * k, cy + e[1] * k, 5.5f * k), Paint(acc.Scaled(0.95f), 1.4f));
        // Each egg gets a small translucent highlight 1.5k up and to the left of its centre.
        c.Flat(Circle(ax + (e[0] - 1.5f) * k, cy + (e[1] - 1.5f) * k, 1.8f * k), Color(1, 1, 0.9f, 0.7f));
        if (p.special > 0)
            c.Glow(ax + e[0] * k, cy + e[1] * k, 9 * k * p.special, acc.WithAlpha(0.6f));
    }
    // head with a cluster of eyes and fangs
    c.Fill(Circle(ax + 16 * k, cy - 2 * k, 11 * k), Paint(body.Scaled(0.85f)));
    // The eyes form a 2 × 2 grid: i % 2 picks the column at 17k or 22k, and i / 2 picks the row at
    // 6k or 2k above cy.
    for (int i = 0; i < 4; ++i)
        c.Fill(Circle(ax + (17 + (i % 2) * 5) * k, cy - (6 - (i / 2) * 4) * k, 1.8f * k), Paint(Color(0.95f, 0.3f, 0.2f), 0.6f));
    c.Fill(Polygon({{ax + 22 * k, cy + 5 * k}, {ax + 26 * k, cy + 14 * k}, {ax + 25 * k, cy + 4 * k}}), Paint(C(0xe8e0d0), 1));
    c.Fill(Polygon({{ax + 17 * k, cy + 6 * k}, {ax + 19 * k, cy + 15 * k}, {ax + 21 * k, cy + 5 * k}}), Paint(C(0xe8e0d0), 1));
    legs(1, 1.0f);
}

// Every Kind value has a case. Each painter takes the feet position (ax, ay) and the pose, and
// draws onto c without clearing it.
void DrawUnit(Canvas& c, const UnitSpec& u, float ax, float ay, const Pose& p)
{
    switch (u.kind) {
    case Kind::Biped: Biped(c, u, ax, ay, p); break;
    case Kind::Flyer: Flyer(c, u, ax, ay, p); break;
    case Kind::Robed: Robed(c, u, ax, ay, p); break;
    case Kind::Spirit: Spirit(c, u, ax, ay, p); break;
    case Kind::Crawler: Crawler(c, u, ax, ay, p); break;
    case Kind::Golem: Golem(c, u, ax, ay, p); break;
    case Kind::Veiler: Veiler(c, u, ax, ay, p); break;
    case Kind::Brood: Brood(c, u, ax, ay, p); break;
    }
}

// Writes the anchor point, then 8 walk frames, 6 ability frames and 8 death frames, named as in
// "<name>/walk/w_00". ok collects failures while every later item is still written.
bool PaintUnit(const std::filesystem::path& root, const UnitSpec& u, LayoutWriter& out)
{
    const int S = u.size;
    // The anchor is centred horizontally and placed 86% of the way down: for size 80 it is (40,
    // 68.8), stored as (40, 68) because int() truncates.
    const float ax = S * 0.5f, ay = S * 0.86f;
    const std::string base = u.name;
    bool ok = out.AddPoint(base + "/anchor", int(ax), int(ay));
    for (int f = 0; f < 8; ++f) {
        Canvas c(S, S);
        // Walk phases run 0, 0.125, …, 0.875, so frame 8 would repeat frame 0 and the cycle loops
        // cleanly.
        DrawUnit(c, u, ax, ay, Pose{f / 8.f, 0});
        char name[64];
        std::snprintf(name, sizeof name, "%s/walk/w_%02d", u.name, f);
        // AddImage is called before ok is read, so one failed frame does not stop the frames after
        // it.
        ok = out.AddImage(name, c) && ok;
    }
    for (int f = 0; f < 6; ++f) {
        Canvas c(S, S);
        const float t = f / 5.f;
        // Ability strength follows sin(t·π) over t = 0, 0.2, …, 1: 0, 0.59, 0.95, 0.95, 0.59, ≈0.
        // The phase keeps advancing from 0 to 0.5.
        DrawUnit(c, u, ax, ay, Pose{0.1f * f, std::sin(t * kPi)});
        char name[64];
        std::snprintf(name, sizeof name, "%s/special/s_%02d", u.name, f);
        ok = out.AddImage(name, c) && ok;
    }
    // Death: the body topples backwards about its feet and fades into a puff of dust.
    Canvas still(S, S);
    // All death frames transform one still drawn at phase 0.25, where sw is 1 and bob is 0.
    DrawUnit(still, u, ax, ay, Pose{0.25f, 0});
    const bool flyer = u.kind == Kind::Flyer || u.kind == Kind::Spirit;
    for (int f = 0; f < 8; ++f) {
        const float t = f / 7.f;
        Canvas c(S, S);
        // Ground units reach -80° at t = 0.625, so frames 5 to 7 lie fully tipped; at frame 4 (t ≈
        // 0.571) the angle is about -73°. Flyers and spirits tilt only up to -25°.
        const float angle = flyer ? -25 * t : -80 * std::min(1.f, t * 1.6f);
        const float squash = 1 - 0.35f * t;
        // The rightmost factor applies first: move the anchor to the origin, squash vertically
        // (down to 0.65 at the last frame), rotate, then move back, so the pivot stays at the
        // feet.
        const Xf xf = Xf::Translate(ax, ay) * Xf::Rotate(angle) * Xf::Scale(1, squash) * Xf::Translate(-ax, -ay);
        // Opacity 1 - 0.75t² falls from 1 to 0.25 at the last frame.
        c.Draw(still, xf, 1 - 0.75f * t * t);
        // Five dust puffs at fixed angles. Their spread radius grows from 4k to 14k and their
        // alpha fades from 0.5 to 0; fabs keeps every puff above ay - 6.
        for (int i = 0; i < 5; ++i) {
            const float a = i * 1.3f + 0.4f;
            const float r = (4 + 10 * t) * u.scale;
            c.Flat(Circle(ax + std::cos(a) * r * 1.6f, ay - 6 - std::fabs(std::sin(a)) * r, r * 0.6f * (1 - t * 0.5f)),
                   Color(0.85f, 0.8f, 0.7f, 0.5f * (1 - t)));
        }
        char name[64];
        std::snprintf(name, sizeof name, "%s/death/d_%02d", u.name, f);
        ok = out.AddImage(name, c) && ok;
    }
    (void)root;
    return ok;
}

} // namespace

// Makes one LayoutWriter per tier folder, paints every table unit whose folder matches, and calls
// Finish even after failures. Returns false if any anchor, image or Finish call reported failure.
bool PaintUnits(const std::filesystem::path& root)
{
    bool ok = true;
    for (const char* folder : {"t1units", "t2units", "t3units"}) {
        LayoutWriter out(root / "td/units" / folder);
        for (const UnitSpec& u : kUnits)
            if (std::string(u.folder) == folder)
                ok = PaintUnit(root, u, out) && ok;
        ok = out.Finish() && ok;
    }
    return ok;
}

} // namespace art
