// The windows that open over a battle, in the wood-and-gold style of the menus: the level
// result td/ui_levelresult (victory and defeat backs, difficulty ribbons, three stars, the
// round buttons restart / menu / done and the text areas of the tally) and the unlock message
// td/data/message (a panel, one icon per announced tower or spell, its "ok" button).
#include "Art.h"

namespace art {
namespace {

Color C(uint32_t rgb) { return Color::Hex(rgb); }

// A panel with a coloured banner across its top, where the headline stands.
Canvas ResultBack(int w, int h, Color banner)
{
    Canvas c = PaintPanel(w, h);
    c.Fill(Box(w * 0.5f, 70, w - 90.f, 84, 14), Style{banner, C(0x2a1808), 3, 0.45f, 0.3f, 10, 1});
    c.Fill(Box(w * 0.5f, 70, w - 104.f, 70, 10), Style{Color(0, 0, 0, 0), C(0xd9b44a), 2, 0, 0, 1, 1});
    // A darker strip behind the tally, so white numbers read on it.
    c.Fill(Box(w * 0.5f, 386, w - 110.f, 200, 10), Paint(Color(0, 0, 0, 0.28f), 0));
    return c;
}

Canvas Ribbon(int w, int h, Color colour)
{
    Canvas c(w, h);
    const float m = h * 0.5f;
    c.Fill(Polygon({{0, 4}, {18, m}, {0, h - 4.f}, {w * 1.f, h - 4.f}, {w - 18.f, m}, {w * 1.f, 4}}),
           Style{colour, C(0x2a1808), 2, 0.4f, 0.2f, 4, 1});
    return c;
}

Canvas BigStar(int size)
{
    Canvas c(size, size);
    const float cx = size * 0.5f, cy = size * 0.52f, outer = size * 0.46f;
    std::vector<Vec> points;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 ? outer * 0.48f : outer;
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    c.Glow(cx, cy, outer * 1.05f, Color(1, 0.85f, 0.3f, 0.45f));
    c.Fill(Polygon(points), Style{C(0xffd040), C(0x6a3a08), 3, 0.6f, 0.3f, 8, 1});
    return c;
}

// A round button with an emblem: 0 restart (a circling arrow), 1 menu (a list), 2 done (an
// arrow pointing on).
Canvas RoundButton(int kind)
{
    constexpr int kSize = 84;
    Canvas c(kSize, kSize);
    const float m = kSize * 0.5f;
    const Color plates[] = {C(0x8a4a20), C(0x4a5a7a), C(0x3a7a2a)};
    c.Fill(Circle(m, m, 39), Style{plates[kind], C(0x1a1008), 3, 0.6f, 0.4f, 10, 1});
    c.Fill(Circle(m, m, 33), Style{Color(0, 0, 0, 0), C(0xd9b44a), 2.5f, 0, 0, 1, 1});
    const Color mark = C(0xfff4d8);
    if (kind == 0) {
        for (int i = 0; i < 14; ++i) {
            const float a0 = kPi * 0.15f + i * kPi * 1.45f / 14, a1 = a0 + kPi * 1.45f / 14;
            c.Fill(Capsule({m + std::cos(a0) * 19, m + std::sin(a0) * 19}, {m + std::cos(a1) * 19, m + std::sin(a1) * 19}, 3.5f),
                   Paint(mark, 0));
        }
        // The head at the end of the arc, pointing on along it.
        const float a = kPi * 1.6f;
        const Vec p{m + std::cos(a) * 19, m + std::sin(a) * 19}, t{-std::sin(a), std::cos(a)}, n{std::cos(a), std::sin(a)};
        c.Fill(Polygon({{p.x + t.x * 11, p.y + t.y * 11}, {p.x - t.x * 3 + n.x * 9, p.y - t.y * 3 + n.y * 9},
                        {p.x - t.x * 3 - n.x * 9, p.y - t.y * 3 - n.y * 9}}),
               Paint(mark, 1));
    } else if (kind == 1) {
        for (int i = 0; i < 3; ++i) {
            const float y = m - 13 + i * 13.f;
            c.Fill(Circle(m - 15, y, 3.5f), Paint(mark, 0));
            c.Fill(Capsule({m - 6, y}, {m + 17, y}, 3.5f), Paint(mark, 0));
        }
    } else {
        c.Fill(Capsule({m - 18, m}, {m + 8, m}, 5), Paint(mark, 0));
        c.Fill(Polygon({{m + 2, m - 15}, {m + 22, m}, {m + 2, m + 15}}), Paint(mark, 1));
    }
    return c;
}

bool PaintLevelResult(const std::filesystem::path& root)
{
    LayoutWriter result(root / "td/ui_levelresult");
    const int w = 580, h = 620, left = 512 - w / 2, top = 384 - h / 2;
    bool ok = result.AddImage("back_win", ResultBack(w, h, C(0x2f7a3a)), left, top, false);
    ok = result.AddImage("back_lose", ResultBack(w, h, C(0x8a2a20)), left, top, false) && ok;
    ok = result.AddImage("diffictly", Ribbon(240, 40, C(0x3a6aa0)), 512 - 120, top + 244, false) && ok;
    ok = result.AddImage("diffictly_lose", Ribbon(240, 40, C(0x6a3a50)), 512 - 120, top + 244, false) && ok;
    ok = result.AddImage("victory_label", Ribbon(300, 46, C(0xd9b44a)), 512 - 150, top - 10, false) && ok;
    ok = result.AddImage("defeat_label", Ribbon(300, 46, C(0x7a2a20)), 512 - 150, top - 10, false) && ok;
    const Canvas star = BigStar(80);
    for (int i = 0; i < 3; ++i)
        ok = result.AddImage("star" + std::to_string(i), star, 512 - 40 + (i - 1) * 96, top + 156 - (i == 1 ? 8 : 0), false) && ok;
    const char* buttons[] = {"button/restart", "button/menu", "button/done"};
    for (int i = 0; i < 3; ++i)
        ok = result.AddImage(buttons[i], RoundButton(i), 512 - 42 + (i - 1) * 130, top + h - 124, false) && ok;
    // The tally, one line each, on the dark strip.
    const int textLeft = left + 70, textWidth = w - 140;
    const std::pair<const char*, std::array<int, 4>> areas[] = {
        {"text/levelResult", {left + 60, top + 34, w - 120, 72}},
        {"text/levelName", {left + 60, top + 118, w - 120, 28}},
        {"text/gameName", {512 - 100, top + 248, 200, 32}},
        {"text/killScore", {textLeft, top + 296, textWidth, 34}},
        {"text/goldBonus", {textLeft, top + 330, textWidth, 16}},
        {"text/lifeBonus", {textLeft, top + 346, textWidth, 34}},
        {"text/totalScore", {textLeft, top + 384, textWidth, 40}},
        {"text/gems", {textLeft, top + 428, textWidth, 28}},
        {"text/bestScore", {textLeft, top + 456, textWidth, 28}},
    };
    for (const auto& [name, r] : areas) ok = result.AddArea(name, r[0], r[1], r[2], r[3]) && ok;
    return result.Finish() && ok;
}

// The icon of an announced item: a tower of the line (row ids 10000 ... 50000) or a spell
// (36 meteor, 37 blizzard, 38 hammer, 39 acid rain, 40 roots).
Canvas UnlockIcon(int id)
{
    constexpr int kSize = 120;
    Canvas c(kSize, kSize);
    c.Glow(60, 60, 58, Color(1, 0.85f, 0.4f, 0.35f));
    if (id >= 10000) {
        c.Fill(Circle(60, 60, 54), Style{C(0x3a2c20), C(0xd9b44a), 3, 0.5f, 0.35f, 12, 1});
        Canvas tower(TowerCanvasWidth(), TowerCanvasHeight());
        PaintTowerIcon(tower, id);
        const float k = 96.f / TowerCanvasHeight();
        c.Draw(tower, Xf::Translate(60 - TowerCanvasWidth() * k * 0.5f, 10) * Xf::Scale(k, k));
        return c;
    }
    const int kinds[] = {0, 1, 4, 2, 3};   // ids 36 ... 40 to the spell emblems
    Canvas spell(72, 72);
    PaintSpellIcon(spell, kinds[std::clamp(id - 36, 0, 4)]);
    c.Draw(spell, Xf::Translate(60 - 72 * 0.75f, 60 - 72 * 0.75f) * Xf::Scale(1.5f, 1.5f));
    return c;
}

bool PaintUnlockMessage(const std::filesystem::path& root)
{
    LayoutWriter message(root / "td/data/message");
    const int w = 600, h = 460, left = 512 - w / 2, top = 384 - h / 2;
    bool ok = message.AddImage("back", PaintPanel(w, h), left, top, false);
    for (int id : {10000, 20000, 30000, 40000, 50000, 36, 37, 38, 39, 40})
        ok = message.AddImage("icons/id" + std::to_string(id), UnlockIcon(id), 512 - 60, top + 86, false) && ok;
    Canvas plate(260, 80);
    plate.Fill(Box(130, 40, 250, 70, 18), Style{C(0x3a7a2a), C(0x1a1008), 3, 0.5f, 0.35f, 10, 1});
    plate.Fill(Box(130, 40, 236, 56, 12), Style{Color(0, 0, 0, 0), C(0xd9b44a), 2, 0, 0, 1, 1});
    ok = message.AddImage("button/ok", plate, 512 - 130, top + h - 116, false) && ok;
    ok = message.AddArea("text/caption", left + 60, top + 36, w - 120, 48) && ok;
    ok = message.AddArea("text/message", left + 56, top + 214, w - 112, 110) && ok;
    ok = message.AddArea("text/button", 512 - 110, top + h - 106, 220, 60) && ok;
    return message.Finish() && ok;
}

} // namespace

bool PaintBattleWindows(const std::filesystem::path& root)
{
    const bool result = PaintLevelResult(root);
    return PaintUnlockMessage(root) && result;
}

} // namespace art
