// The in-game HUD's own parts in td/ui: the counter bar at the top left (gold, gems, health,
// waves), the battle buttons at the top right (pause, play, double speed, options, each with
// its lit "_ac" twin at the same place), and one spell slot per spell key at the bottom left.
#include "Art.h"

namespace art {
namespace {

Color C(uint32_t rgb) { return Color::Hex(rgb); }

constexpr int kButton = 60;
constexpr int kSlot = 80;

// A dark wooden strip with a gold rim that the counters and spell icons sit on.
Canvas Strip(int w, int h)
{
    Canvas c(w, h);
    c.Fill(Box(w * 0.5f + 2, h * 0.5f + 3, w - 6.f, h - 6.f, 14), Paint(Color(0, 0, 0, 0.35f), 0));
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 6.f, h - 6.f, 14), Style{C(0x4a2e18), C(0xd9b44a), 2.5f, 0.35f, 0.3f, 10, 1});
    return c;
}

void Coin(Canvas& c, float x, float y)
{
    c.Fill(Circle(x, y, 13), Style{C(0xf2c53a), C(0x6a4a10), 1.6f, 0.6f, 0.3f, 3, 1});
    c.Fill(Circle(x, y, 7), Style{Color(0, 0, 0, 0), C(0x9a7020), 1.2f, 0, 0, 1, 1});
}

void Gem(Canvas& c, float x, float y)
{
    c.Fill(Polygon({{x, y - 14}, {x + 11, y - 3}, {x, y + 14}, {x - 11, y - 3}}),
           Style{C(0x52c8ff), C(0x10406a), 1.6f, 0.6f, 0.3f, 3, 1});
}

void Heart(Canvas& c, float x, float y)
{
    c.Fill(Circle(x - 6, y - 4, 7.5f), Paint(C(0xe0384a), 1.2f));
    c.Fill(Circle(x + 6, y - 4, 7.5f), Paint(C(0xe0384a), 1.2f));
    c.Fill(Polygon({{x - 13, y - 2}, {x + 13, y - 2}, {x, y + 13}}), Paint(C(0xe0384a), 1.2f));
}

void Skull(Canvas& c, float x, float y)
{
    c.Fill(Circle(x, y - 3, 11), Paint(C(0xe8e0d0), 1.2f));
    c.Fill(Box(x, y + 8, 12, 8, 2), Paint(C(0xe8e0d0), 1));
    c.Flat(Circle(x - 4, y - 3, 3), C(0x2a1808));
    c.Flat(Circle(x + 4, y - 3, 3), C(0x2a1808));
}

// A round battle button; `glyph` 0 pause, 1 play, 2 double speed, 3 options. The lit twin
// glows and has a bright rim.
Canvas BattleButton(int glyph, bool lit)
{
    Canvas c(kButton, kButton);
    const float m = kButton * 0.5f;
    c.Fill(Circle(m + 1, m + 2, m - 4), Paint(Color(0, 0, 0, 0.35f), 0));
    c.Fill(Circle(m, m, m - 4), Style{lit ? C(0x9a5a24) : C(0x5a3418), lit ? C(0xffe08a) : C(0xd9b44a), 2.5f, 0.5f,
                                      0.3f, 8, 1});
    if (lit) c.Glow(m, m, m - 2, Color(1, 0.85f, 0.45f, 0.35f));
    const Color ink = lit ? C(0xfff4c0) : C(0xf0e0b0);
    switch (glyph) {
    case 0:
        c.Fill(Box(m - 7, m, 7, 22, 1.5f), Paint(ink, 1));
        c.Fill(Box(m + 7, m, 7, 22, 1.5f), Paint(ink, 1));
        break;
    case 1: c.Fill(Polygon({{m - 8, m - 12}, {m + 12, m}, {m - 8, m + 12}}), Paint(ink, 1)); break;
    case 2:
        c.Fill(Polygon({{m - 14, m - 11}, {m + 1, m}, {m - 14, m + 11}}), Paint(ink, 1));
        c.Fill(Polygon({{m - 1, m - 11}, {m + 14, m}, {m - 1, m + 11}}), Paint(ink, 1));
        break;
    default:
        for (int i = -1; i <= 1; ++i) c.Fill(Box(m, m + i * 8.f, 24, 4.5f, 2), Paint(ink, 1));
        break;
    }
    return c;
}

} // namespace

bool PaintHudLayout(LayoutWriter& ui)
{
    // Counters: an icon and the area its number is written in.
    const int barX = 8, barY = 6, barW = 560, barH = 58;
    Canvas bar = Strip(barW, barH);
    const float iconY = barH * 0.5f;
    Coin(bar, 34, iconY);
    Gem(bar, 154, iconY);
    Heart(bar, 264, iconY);
    Skull(bar, 394, iconY);
    bool ok = ui.AddImage("bar", bar, barX, barY, false);
    ok = ui.AddArea("text/coins", barX + 50, barY + 8, 86, barH - 16) && ok;
    ok = ui.AddArea("text/crystals", barX + 170, barY + 8, 74, barH - 16) && ok;
    ok = ui.AddArea("text/mana", barX + 280, barY + 8, 96, barH - 16) && ok;
    ok = ui.AddArea("text/waves", barX + 410, barY + 8, 142, barH - 16) && ok;

    // Battle buttons, right to left from the options button.
    const char* names[] = {"pause_btn", "play_btn", "speed_btn", "options_btn"};
    for (int i = 0; i < 4; ++i) {
        const int x = 1016 - (4 - i) * (kButton + 6), y = 6;
        ok = ui.AddImage(std::string("button/") + names[i], BattleButton(i, false), x, y, false) && ok;
        ok = ui.AddImage(std::string("button/") + names[i] + "_ac", BattleButton(i, true), x, y, false) && ok;
    }

    // Five spell slots along the bottom edge; the round icons need no backing (the HUD draws
    // its pictures over the spell buttons, so a backing picture would hide them).
    const int slotsX = 8, slotsY = 768 - kSlot - 10;
    for (int i = 0; i < 5; ++i)
        ok = ui.AddArea("spell/s" + std::to_string(i), slotsX + 8 + i * kSlot, slotsY, kSlot, kSlot) && ok;
    return ok;
}

} // namespace art
