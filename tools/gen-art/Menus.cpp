// The parts the menu screens share, in the battlefield's painted wood-and-gold style: the
// framed panel of messages and dialogs, the labelled menu buttons and the text-entry field,
// the modal message layout td/data/mm and the in-game menu td/data/ingame built from them.
#include "Art.h"

namespace art {
namespace {

Color C(uint32_t rgb) { return Color::Hex(rgb); }

// A wooden panel with a carved gold frame around a dark inset that white lettering reads on.
Canvas Panel(int w, int h)
{
    Canvas c(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    c.Fill(Box(cx + 4, cy + 6, w - 14.f, h - 14.f, 22), Paint(Color(0, 0, 0, 0.35f), 0));
    c.Fill(Box(cx, cy, w - 16.f, h - 16.f, 22), Style{C(0x6a4428), C(0x2a1808), 3, 0.35f, 0.35f, 14, 1});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float grain = Fbm(x / 7.f, y / 60.f, 311, 3);
            c.Blend(x, y, C(0x3a2414).WithAlpha(0.25f * grain), 1);
        }
    c.Fill(Box(cx, cy, w - 30.f, h - 30.f, 16), Style{Color(0, 0, 0, 0), C(0xd9b44a), 3, 0, 0, 1, 1});
    c.Fill(Box(cx, cy, w - 56.f, h - 56.f, 10), Style{C(0x3a2a20), C(0x8a6a34), 2, 0.25f, 0.45f, 24, 1});
    for (int y = 28; y < h - 28; ++y)
        for (int x = 28; x < w - 28; ++x)
            c.Blend(x, y, C(0x5a4030).WithAlpha(0.18f * Fbm(x / 40.f, y / 40.f, 733, 3)), 1);
    for (float x : {30.f, w - 30.f})
        for (float y : {30.f, h - 30.f})
            c.Fill(Circle(x, y, 9), Style{C(0xd9b44a), C(0x5a3a10), 1.5f, 0.6f, 0.3f, 3, 1});
    return c;
}

// A menu button plate; the over state glows warmer.
Canvas ButtonPlate(int w, int h, bool over)
{
    Canvas c(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    c.Fill(Box(cx + 2, cy + 4, w - 8.f, h - 8.f, h * 0.4f), Paint(Color(0, 0, 0, 0.3f), 0));
    const Color wood = over ? C(0x9a5a24) : C(0x6e4020);
    c.Fill(Box(cx, cy, w - 8.f, h - 8.f, h * 0.4f), Style{wood, C(0x2a1808), 2.5f, 0.55f, 0.3f, 10, 1});
    c.Fill(Box(cx, cy, w - 18.f, h - 18.f, h * 0.32f),
           Style{Color(0, 0, 0, 0), over ? C(0xffe08a) : C(0xd9b44a), 2, 0, 0, 1, 1});
    if (over) c.Glow(cx, cy, w * 0.45f, Color(1, 0.85f, 0.5f, 0.25f));
    return c;
}

// The field a typed name appears in.
Canvas InputField(int w, int h)
{
    Canvas c(w, h);
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 6.f, h - 6.f, 8), Style{C(0xf6ecd0), C(0x6a4a20), 2.5f, -0.3f, 0.3f, 8, 1});
    return c;
}

} // namespace

bool PaintMenuButtons(LayoutWriter& layout, const std::string& kind, int w, int h)
{
    bool ok = layout.AddImage("button/" + kind + "_normal", ButtonPlate(w, h, false), 0, 0, false);
    return layout.AddImage("button/" + kind + "_over", ButtonPlate(w, h, true), 0, 0, false) && ok;
}

bool PaintMenus(const std::filesystem::path& root)
{
    // The modal message: a panel with a caption, a text and the buttons "ok" (left) and
    // "cancel" (right); a message shows "ok" alone, moved to the middle.
    LayoutWriter mm(root / "td/data/mm");
    const int panelW = 640, panelH = 420, left = 512 - panelW / 2, top = 384 - panelH / 2;
    bool ok = mm.AddImage("back", Panel(panelW, panelH), left, top, false);
    ok = mm.AddImage("input", InputField(420, 56), 302, 372, false) && ok;
    const int bw = 220, bh = 72;
    ok = PaintMenuButtons(mm, "b1", bw, bh) && ok;
    for (const auto& [name, centre] : {std::pair<const char*, int>{"b1_ok", 390}, {"b1_cancel", 642}}) {
        ok = mm.AddArea(std::string("button/") + name + "/pos", centre - bw / 2, 535 - bh / 2, bw, bh) && ok;
        ok = mm.AddArea(std::string("button/") + name + "/label", centre - bw / 2 + 10, 535 - bh / 2 + 8, bw - 20,
                        bh - 16) && ok;
    }
    ok = mm.AddArea("text/caption", left + 40, top + 34, panelW - 80, 80) && ok;
    ok = mm.AddArea("text/message", left + 50, top + 120, panelW - 100, 170) && ok;
    ok = mm.Finish() && ok;

    // The in-game menu: a taller panel with its caption, an emblem over the top edge and a
    // column of large buttons.
    LayoutWriter ingame(root / "td/data/ingame");
    const int menuW = 520, menuH = 440, menuLeft = 512 - menuW / 2, menuTop = 384 - menuH / 2;
    ok = ingame.AddImage("back", Panel(menuW, menuH), menuLeft, menuTop, false) && ok;
    Canvas emblem(96, 96);
    emblem.Fill(Circle(48, 48, 42), Style{C(0x6e4020), C(0xd9b44a), 3, 0.55f, 0.3f, 10, 1});
    emblem.Fill(Polygon({{48, 18}, {72, 48}, {48, 78}, {24, 48}}), Style{C(0xd9b44a), C(0x5a3a10), 2, 0.6f, 0.3f, 4, 1});
    ok = ingame.AddImage("main_menu_ico", emblem, 512 - 48, menuTop - 48, false) && ok;
    ok = ingame.AddArea("text/caption", menuLeft + 40, menuTop + 50, menuW - 80, 80) && ok;
    const int mw = 320, mh = 84;
    ok = PaintMenuButtons(ingame, "b1", mw, mh) && ok;
    const std::pair<const char*, int> rows[] = {{"b1_resume", 210}, {"b1_close", 310}};
    for (const auto& [name, centre] : rows) {
        ok = ingame.AddArea(std::string("button/") + name + "/pos", 512 - mw / 2, menuTop + centre - mh / 2, mw, mh) && ok;
        ok = ingame.AddArea(std::string("button/") + name + "/label", 512 - mw / 2 + 12, menuTop + centre - mh / 2 + 10,
                            mw - 24, mh - 20) && ok;
    }
    return ingame.Finish() && ok;
}

} // namespace art
