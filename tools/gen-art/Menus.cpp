// The parts the menu screens share, in the battlefield's painted wood-and-gold style: the
// framed panel of messages and dialogs, the labelled menu buttons and the text-entry field,
// the modal message layout td/data/mm, the in-game menu td/data/ingame, the main menu
// td/main_menu and the start-up logos (logo/).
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

// The main menu's picture: a dusk sky over rolling hills with a watchtower on the left
// ridge, the same palette as the battlefields.
Canvas MenuBackground()
{
    Canvas c(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const float t = y / 520.f;
            Color sky = C(0x1c2a4a).Mix(C(0xd08a4a), std::min(1.f, t * t));
            sky = sky.Mix(C(0xf0c070), 0.15f * Fbm(x / 160.f, y / 40.f, 17, 3));
            c.Blend(x, y, sky, 1);
        }
    c.Fill(Circle(760, 330, 60), Style{C(0xffe6a0), Color(0, 0, 0, 0), 0, 0, 0, 1, 6});
    const Color hills[3] = {C(0x3a4a3a), C(0x2e4a2a), C(0x1f3a1c)};
    for (int layer = 0; layer < 3; ++layer)
        for (int x = 0; x < 1024; ++x) {
            const float top = 430 + layer * 70 + 40 * std::sin(x / (140.f + layer * 40) + layer * 1.7f) +
                              25 * Fbm(x / 90.f, layer * 3.f, 91 + layer, 3);
            for (int y = std::max(0, int(top)); y < 768; ++y)
                c.Blend(x, y, hills[layer].Scaled(0.85f + 0.3f * Fbm(x / 30.f, y / 30.f, 7 + layer, 2)), 1);
        }
    // The watchtower: stone shaft, gold-trimmed roof, a lit window.
    c.Fill(Box(190, 420, 70, 200, 4), Style{C(0x6a6058), C(0x2a2018), 3, 0.5f, 0.3f, 10, 1});
    c.Fill(Polygon({{140, 330}, {240, 330}, {190, 250}}), Style{C(0x7a3020), C(0xd9b44a), 3, 0.5f, 0.2f, 8, 1});
    c.Fill(Box(190, 380, 18, 30, 8), Paint(C(0xffd070), 2));
    c.Glow(190, 380, 40, Color(1, 0.8f, 0.4f, 0.35f));
    // The dark strip the greeting is written on.
    for (int y = 716; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) c.Blend(x, y, Color(0, 0, 0, 0.55f), 1);
    return c;
}

// A start-up logo: an emblem on black, `kind` picks the design.
Canvas Logo(int kind)
{
    Canvas c(420, 420);
    const float cx = 210, cy = 210;
    c.Fill(Circle(cx, cy, 180), Style{C(0x2a1808), C(0xd9b44a), 6, 0.4f, 0.5f, 30, 1});
    if (kind == 0) {   // the studio: a tower in a shield
        c.Fill(Polygon({{cx - 110, cy - 120}, {cx + 110, cy - 120}, {cx + 110, cy + 10}, {cx, cy + 140},
                        {cx - 110, cy + 10}}),
               Style{C(0x3a5a8a), C(0xd9b44a), 5, 0.5f, 0.3f, 12, 1});
        c.Fill(Box(cx, cy + 10, 60, 150, 4), Style{C(0xc8c0b0), C(0x2a2018), 3, 0.5f, 0.2f, 8, 1});
        c.Fill(Polygon({{cx - 50, cy - 60}, {cx + 50, cy - 60}, {cx, cy - 120}}), Paint(C(0xd9b44a), 3));
    } else if (kind == 1) {   // the engine: a gear around a crystal
        for (int i = 0; i < 10; ++i) {
            const float a = i * 2 * kPi / 10;
            c.Fill(Box(cx + 120 * std::cos(a), cy + 120 * std::sin(a), 44, 44, 6, a * 180 / kPi),
                   Style{C(0xb08a4a), C(0x2a1808), 3, 0.5f, 0.2f, 6, 1});
        }
        c.Fill(Circle(cx, cy, 120), Style{C(0xb08a4a), C(0x2a1808), 3, 0.5f, 0.3f, 14, 1});
        c.Fill(Polygon({{cx, cy - 80}, {cx + 50, cy}, {cx, cy + 80}, {cx - 50, cy}}),
               Style{C(0x5ad0e0), C(0x1a3a4a), 3, 0.6f, 0.2f, 10, 1});
        c.Glow(cx, cy, 90, Color(0.5f, 0.9f, 1, 0.3f));
    } else {   // the game: crossed arrows over a crest with a star
        for (float deg : {45.f, -45.f})
            c.Fill(Box(cx, cy, 300, 14, 6, deg), Style{C(0x8a5a30), C(0x2a1808), 2, 0.4f, 0.2f, 4, 1});
        c.Fill(Circle(cx, cy, 90), Style{C(0x7a2020), C(0xd9b44a), 5, 0.5f, 0.3f, 12, 1});
        std::vector<Vec> star;
        for (int i = 0; i < 10; ++i) {
            const float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 24.f : 60.f;
            star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        c.Fill(Polygon(star), Style{C(0xffd860), C(0x5a3a10), 2.5f, 0.5f, 0.2f, 6, 1});
    }
    return c;
}

} // namespace

Canvas PaintPanel(int w, int h)
{
    return Panel(w, h);
}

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

    // The main menu: "play" large in the middle, the other commands below it, the greeting
    // along the bottom strip.
    LayoutWriter menu(root / "td/main_menu");
    ok = menu.AddImage("back", MenuBackground(), 0, 0, false) && ok;
    const int playW = 360, playH = 110, smallW = 260, smallH = 72, column = 650;
    ok = PaintMenuButtons(menu, "b2", playW, playH) && ok;
    ok = PaintMenuButtons(menu, "b1", smallW, smallH) && ok;
    ok = menu.AddArea("button/b2_play/pos", column - playW / 2, 150, playW, playH) && ok;
    ok = menu.AddArea("button/b2_play/label", column - playW / 2 + 16, 160, playW - 32, playH - 20) && ok;
    const char* commands[] = {"b1_shop", "b1_options", "b1_cloze"};
    for (int i = 0; i < 3; ++i) {
        const int y = 300 + i * 95;
        const std::string name = std::string("button/") + commands[i];
        ok = menu.AddArea(name + "/pos", column - smallW / 2, y, smallW, smallH) && ok;
        ok = menu.AddArea(name + "/label", column - smallW / 2 + 12, y + 8, smallW - 24, smallH - 16) && ok;
    }
    ok = menu.AddArea("text/greet", 40, 722, 944, 40) && ok;
    ok = menu.Finish() && ok;

    // The in-game menu: a taller panel with its caption, an emblem over the top edge and a
    // column of large buttons.
    LayoutWriter ingame(root / "td/data/ingame");
    const int menuW = 520, menuH = 600, menuLeft = 512 - menuW / 2, menuTop = 384 - menuH / 2;
    ok = ingame.AddImage("back", Panel(menuW, menuH), menuLeft, menuTop, false) && ok;
    Canvas emblem(96, 96);
    emblem.Fill(Circle(48, 48, 42), Style{C(0x6e4020), C(0xd9b44a), 3, 0.55f, 0.3f, 10, 1});
    emblem.Fill(Polygon({{48, 18}, {72, 48}, {48, 78}, {24, 48}}), Style{C(0xd9b44a), C(0x5a3a10), 2, 0.6f, 0.3f, 4, 1});
    ok = ingame.AddImage("main_menu_ico", emblem, 512 - 48, menuTop - 48, false) && ok;
    ok = ingame.AddArea("text/caption", menuLeft + 40, menuTop + 50, menuW - 80, 80) && ok;
    const int mw = 360, mh = 76;
    ok = PaintMenuButtons(ingame, "b1", mw, mh) && ok;
    const std::pair<const char*, int> rows[] = {
        {"b1_resume", 176}, {"b1_restart", 262}, {"b1_levels", 348}, {"b1_mmenu", 434}, {"b1_options", 520}};
    for (const auto& [name, centre] : rows) {
        ok = ingame.AddArea(std::string("button/") + name + "/pos", 512 - mw / 2, menuTop + centre - mh / 2, mw, mh) && ok;
        ok = ingame.AddArea(std::string("button/") + name + "/label", 512 - mw / 2 + 12, menuTop + centre - mh / 2 + 10,
                            mw - 24, mh - 20) && ok;
    }
    ok = ingame.Finish() && ok;

    // The logos shown at start, listed in logo/logo.ini.
    std::string list = "logos;";
    const char* logos[] = {"studio.png", "engine.png", "game.png"};
    for (int i = 0; i < 3; ++i) {
        const Canvas c = Logo(i);
        ok = WritePng(root / "logo" / logos[i], c.W(), c.H(), c.Rgba8(0, 0, c.W(), c.H())) && ok;
        list += std::string(i ? ", " : " ") + logos[i];
    }
    return WriteText(root / "logo/logo.ini", list + "\n") && ok;
}

} // namespace art
