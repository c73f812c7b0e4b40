// The tutorial's layout td/data/tutorial, in the wood-and-gold style of the menus: one folder
// per step of the first level's tutorial with its pictures (a glowing ring around what the
// player should press, an arrow pointing at it, a wooden panel) and the area "text" the step's
// hint is written in, plus the skip button "skip/button/b4_normal" and "skip/button/b4_over".
// Every position is a design-area unit; the targets are those of the first level and the HUD.
#include "Art.h"

#include <cmath>

namespace art {
namespace {

Color C(uint32_t rgb) { return Color::Hex(rgb); }

const Color kGold = C(0xffc83a);
const Color kDark = C(0x2a1808);

// A glowing gold ring of radius r around (x, y) of the layout.
bool AddRing(LayoutWriter& layout, const std::string& name, int x, int y, int r)
{
    const int size = 2 * r + 28, m = size / 2;
    Canvas c(size, size);
    c.Fill(Circle(m, m, r + 4.f), Style{Color(0, 0, 0, 0), Color(1, 0.85f, 0.3f, 0.35f), 9, 0, 0, 1, 3});
    c.Fill(Circle(m, m, float(r)), Style{Color(0, 0, 0, 0), kDark, 6, 0, 0, 1, 1});
    c.Fill(Circle(m, m, float(r)), Style{Color(0, 0, 0, 0), kGold, 3.5f, 0, 0, 1, 1});
    return layout.AddImage(name, c, x - m, y - m);
}

// A thick arrow from (fromX, fromY) whose tip touches (toX, toY).
bool AddArrow(LayoutWriter& layout, const std::string& name, float fromX, float fromY, float toX, float toY)
{
    const float length = std::hypot(toX - fromX, toY - fromY);
    const float dx = (toX - fromX) / length, dy = (toY - fromY) / length, nx = -dy, ny = dx;
    const int left = int(std::min(fromX, toX)) - 40, top = int(std::min(fromY, toY)) - 40;
    Canvas c(int(std::fabs(toX - fromX)) + 80, int(std::fabs(toY - fromY)) + 80);
    auto at = [&](float along, float side) {
        return Vec{toX - left - dx * along + nx * side, toY - top - dy * along + ny * side};
    };
    const float head = 34, half = 24, shaft = 10;
    const Polygon arrow({at(0, 0), at(head, half), at(head, shaft), at(length, shaft), at(length, -shaft),
                         at(head, -shaft), at(head, -half)});
    c.Glow(toX - left - dx * length * 0.5f, toY - top - dy * length * 0.5f, length * 0.6f, Color(1, 0.8f, 0.3f, 0.25f));
    c.Fill(arrow, Style{kGold, kDark, 3, 0.5f, 0.3f, 6, 1});
    return layout.AddImage(name, c, left, top);
}

// The wooden panel of a hint and the area its text is written in, inside its rim.
bool AddHint(LayoutWriter& layout, const std::string& step, int x, int y, int w, int h)
{
    bool ok = layout.AddImage(step + "/panel", PaintPanel(w, h), x, y, false);
    return layout.AddArea(step + "/text", x + 26, y + 22, w - 52, h - 44) && ok;
}

// The skip button's plate: dark wood with a gold rim, lit while the pointer is over it.
Canvas SkipPlate(int w, int h, bool over)
{
    Canvas c(w, h);
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 6.f, h - 6.f, 14), Style{over ? C(0x8a5a28) : C(0x5a3818), kDark, 3, 0.5f, 0.35f, 8, 1});
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 16.f, h - 16.f, 10), Style{Color(0, 0, 0, 0), over ? kGold : C(0xb08a3a), 2, 0, 0, 1, 1});
    return c;
}

} // namespace

bool PaintTutorial(const std::filesystem::path& root)
{
    LayoutWriter layout(root / "td/data/tutorial");
    // The hints stand at the bottom, right of the first level's spell button and left of the
    // skip button, below the first level's road.
    const int hintX = 336, hintY = 622, hintW = 494, hintH = 140;
    bool ok = true;

    // Over the announcement of the new towers: the hint alone, below it.
    ok = AddHint(layout, "welcome", hintX, hintY, hintW, hintH) && ok;

    // The pinned build spot #3 at (334, 338): ring and arrow from the lower right (the road
    // runs above it, the next wave's hint writes its countdown to the left).
    ok = AddRing(layout, "build_spot/ring", 334, 338, 40) && ok;
    ok = AddArrow(layout, "build_spot/arrow", 424, 486, 360, 384) && ok;
    ok = AddHint(layout, "build_spot", hintX, hintY, hintW, hintH) && ok;

    // The build menu is open around the spot: nothing may cover it.
    ok = AddHint(layout, "build_pick", hintX, hintY, hintW, hintH) && ok;

    // The play button of the HUD, centred at (848, 36): ring and arrow from below.
    ok = AddRing(layout, "play/ring", 848, 36, 34) && ok;
    ok = AddArrow(layout, "play/arrow", 848, 186, 848, 80) && ok;
    ok = AddHint(layout, "play", hintX, hintY, hintW, hintH) && ok;

    // The tower on spot #3: a ring round its foot, clear of its menu's items.
    ok = AddRing(layout, "upgrade/ring", 334, 338, 30) && ok;
    ok = AddHint(layout, "upgrade", hintX, hintY, hintW, hintH) && ok;

    // The first spell button, centred at (56, 718): ring and arrow from above.
    ok = AddRing(layout, "spell/ring", 56, 718, 42) && ok;
    ok = AddArrow(layout, "spell/arrow", 150, 560, 86, 660) && ok;
    ok = AddHint(layout, "spell", hintX, hintY, hintW, hintH) && ok;

    // The crystal the tutorial's drop puts at (200, 200): ring and arrow from the upper left.
    ok = AddRing(layout, "crystal/ring", 200, 200, 34) && ok;
    ok = AddArrow(layout, "crystal/arrow", 76, 104, 166, 172) && ok;
    ok = AddHint(layout, "crystal", hintX, hintY, hintW, hintH) && ok;

    // The skip button, bottom right; its label is written on it.
    ok = layout.AddImage("skip/button/b4_normal", SkipPlate(180, 58, false), 838, 702, false) && ok;
    ok = layout.AddImage("skip/button/b4_over", SkipPlate(180, 58, true), 838, 702, false) && ok;
    return layout.Finish() && ok;
}

} // namespace art
