// The profile list td/data/profiles and the options dialog td/options, in the wood-and-gold
// style of the other menus: the shared panel, dark insets for the name rows and slider tracks,
// gold-rimmed plates for buttons and switches.
#include "Art.h"

namespace art {
namespace {

// Shorthand for Color::Hex, so every palette entry in this file is written as one plain number.
Color C(uint32_t rgb) { return Color::Hex(rgb); }

// A dark inset a name or a slider track sits in.
Canvas Inset(int w, int h)
{
    Canvas c(w, h);
    // The box is centred and 4 px smaller than the canvas, leaving 2 px on each side for its edge;
    // the corner radius follows the height, e.g. 15.6 for a 52 px name row.
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 4.f, h - 4.f, h * 0.3f), Style{C(0x1e140c), C(0x8a6a34), 2, -0.3f, 0.4f, 6, 1});
    return c;
}

// A plate: `tone` 0 plain wood, 1 lit, 2 greyed (a choice in force).
Canvas Plate(int w, int h, int tone, float radius)
{
    Canvas c(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    // Any tone other than 1 or 2 falls through to the plain wood and rim colours.
    const Color wood = tone == 1 ? C(0x9a5a24) : tone == 2 ? C(0x4a4640) : C(0x6e4020);
    const Color rim = tone == 1 ? C(0xffe08a) : tone == 2 ? C(0x9a9488) : C(0xd9b44a);
    // The body is inset 6 px and the rim 16 px with a transparent fill and 0.8 of the radius, so
    // the rim follows the curve; a 220x60 plate with radius 16 gets a 214x54 body and a 204x44 rim
    // with radius 12.8.
    c.Fill(Box(cx, cy, w - 6.f, h - 6.f, radius), Style{wood, C(0x2a1808), 2.5f, 0.55f, 0.3f, 10, 1});
    c.Fill(Box(cx, cy, w - 16.f, h - 16.f, radius * 0.8f), Style{Color(0, 0, 0, 0), rim, 2, 0, 0, 1, 1});
    // Only the lit tone gets the warm glow.
    if (tone == 1) c.Glow(cx, cy, w * 0.45f, Color(1, 0.85f, 0.5f, 0.25f));
    return c;
}

// A round step button with a minus or plus sign.
Canvas StepButton(int size, bool plus, bool lit)
{
    // The radius is 0.45 of the size against a body 6 px smaller: for 48 px that is 21.6 on a 42
    // px body, about half its side.
    Canvas c = Plate(size, size, lit ? 1 : 0, size * 0.45f);
    const float m = size * 0.5f;
    // The horizontal bar alone is the minus; for a plus the same bar is laid again upright, e.g.
    // 22.08 x 6 px at size 48.
    c.Fill(Box(m, m, size * 0.46f, 6, 2), Paint(C(0xf6e6b0), 1));
    if (plus) c.Fill(Box(m, m, 6, size * 0.46f, 2), Paint(C(0xf6e6b0), 1));
    return c;
}

// The row behind a slider with its icon at the left: a note (music) or a speaker (sound).
Canvas SliderBack(int w, int h, bool music)
{
    Canvas c = Inset(w, h);
    // Icon coordinates are relative to a point 26 px from the left edge, centred vertically.
    const float x = 26, y = h * 0.5f;
    const Style gold{C(0xd9b44a), C(0x5a3a10), 1.5f, 0.5f, 0.2f, 3, 1};
    if (music) {
        // Note: a round head low left, a stem rising from it, a flag at the top of the stem.
        c.Fill(Circle(x - 5, y + 9, 7), gold);
        c.Fill(Box(x + 1, y - 4, 4, 26, 1), gold);
        c.Fill(Polygon({{x + 1, y - 17}, {x + 13, y - 11}, {x + 13, y - 5}, {x + 1, y - 11}}), gold);
    } else {
        // Speaker: a small box with a cone opening to the right.
        c.Fill(Box(x - 8, y, 10, 14, 1), gold);
        c.Fill(Polygon({{x - 4, y - 7}, {x + 8, y - 16}, {x + 8, y + 16}, {x - 4, y + 7}}), gold);
    }
    return c;
}

// A rounded slider knob; the lit flag only swaps the fill to the lighter gold.
Canvas Knob(int w, int h, bool lit)
{
    Canvas c(w, h);
    c.Fill(Box(w * 0.5f, h * 0.5f, w - 4.f, h - 4.f, w * 0.35f),
           Style{lit ? C(0xffe08a) : C(0xd9b44a), C(0x5a3a10), 2, 0.6f, 0.3f, 5, 1});
    return c;
}

Canvas Bar(int w, int h)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Blend(x, y, C(0xc07a2a).Mix(C(0xffd070), 1.f - float(y) / h), 1);
    return c;
}

// The ribbon the options title is written on.
Canvas TitleRibbon(int w, int h)
{
    Canvas c(w, h);
    // The left tail; its fifth point at x 16 cuts a notch into the outer end.
    c.Fill(Polygon({{0, 18}, {40, 18}, {40, h - 6.f}, {0, h - 6.f}, {16, h * 0.5f + 6}}),
           Style{C(0x6a2018), C(0x2a0808), 2, 0.4f, 0.3f, 4, 1});
    // The right tail mirrors the left by taking each x from w.
    c.Fill(Polygon({{w - 0.f, 18}, {w - 40.f, 18}, {w - 40.f, h - 6.f}, {w - 0.f, h - 6.f}, {w - 16.f, h * 0.5f + 6}}),
           Style{C(0x6a2018), C(0x2a0808), 2, 0.4f, 0.3f, 4, 1});
    // The band is drawn last, covering the tails' inner ends, and sits 4 px above centre.
    c.Fill(Box(w * 0.5f, h * 0.5f - 4, w - 60.f, h - 20.f, 8), Style{C(0x9a3020), C(0xd9b44a), 3, 0.5f, 0.3f, 8, 1});
    return c;
}

// Both states share one position; the second image is added even if the first fails, and the
// result is true only if both succeed.
bool AddPair(LayoutWriter& layout, const std::string& normal, const std::string& lit, const Canvas& a, const Canvas& b,
             int x, int y)
{
    const bool ok = layout.AddImage(normal, a, x, y, false);
    return layout.AddImage(lit, b, x, y, false) && ok;
}

bool PaintProfiles(const std::filesystem::path& root)
{
    // A panel with the caption, the hint, five name rows (the selected one lit by its
    // plate), then "new", "rename", "delete" and "back", "done".
    LayoutWriter list(root / "td/data/profiles");
    // left = 512 - 380 = 132, which centres the panel on x 512.
    const int panelW = 760, panelH = 680, left = 512 - panelW / 2, top = 44;
    // Each later call comes before "&& ok", so every part is still written after an earlier
    // failure.
    bool ok = list.AddImage("back", PaintPanel(panelW, panelH), left, top, false);
    ok = list.AddArea("text/caption", left + 60, top + 34, panelW - 120, 60) && ok;
    ok = list.AddArea("text/select", left + 60, top + 94, panelW - 120, 36) && ok;
    const int rowW = 520, rowH = 52, rowLeft = 512 - rowW / 2;
    // Five 52 px insets at a 60 px pitch leave 8 px gaps; the strip sits at y 190, the same rows
    // the areas below describe.
    Canvas rows(rowW, 5 * 60);
    const Canvas inset = Inset(rowW, rowH);
    for (int k = 0; k < 5; ++k) rows.Draw(inset, Xf::Translate(0, float(k * 60)));
    ok = list.AddImage("rows", rows, rowLeft, 190, false) && ok;
    // Both states get the same lit plate, placed at the origin; each row's pos area gives where a
    // row sits.
    ok = AddPair(list, "button/b3_normal", "button/b3_over", Plate(rowW, rowH, 1, 14), Plate(rowW, rowH, 1, 14), 0,
                 0) && ok;
    for (int k = 1; k <= 5; ++k) {
        // Rows step by 60 from 190, e.g. row 3 at 310.
        const int y = 190 + (k - 1) * 60;
        const std::string row = "button/b3_p" + std::to_string(k);
        ok = list.AddArea(row + "/pos", rowLeft, y, rowW, rowH) && ok;
        ok = list.AddArea(row + "/label", rowLeft + 20, y + 6, rowW - 40, rowH - 12) && ok;
        // The profile text shares the label rectangle of its row.
        ok = list.AddArea("text/profile" + std::to_string(k), rowLeft + 20, y + 6, rowW - 40, rowH - 12) && ok;
    }
    const int bw = 190, bh = 66;
    ok = PaintMenuButtons(list, "b1", bw, bh) && ok;
    const std::pair<const char*, int> buttons[] = {{"b1_create", 0}, {"b1_rename", 1}, {"b1_delete", 2},
                                                   {"b1_back", 3},   {"b1_confirm", 4}};
    for (const auto& [name, index] : buttons) {
        // The top three start at 512 - 305 = 207 and step 210 (x 207, 417, 627, ending at 817);
        // "back" and "confirm" sit at 312 and 522, so both rows centre on 512 with 20 px gaps.
        const int x = index < 3 ? 512 - (3 * bw + 40) / 2 + index * (bw + 20) : 512 - bw - 10 + (index - 3) * (bw + 20);
        const int y = index < 3 ? 510 : 596;
        ok = list.AddArea(std::string("button/") + name + "/pos", x, y, bw, bh) && ok;
        ok = list.AddArea(std::string("button/") + name + "/label", x + 12, y + 8, bw - 24, bh - 16) && ok;
    }
    // Finish runs even after failures, and its result joins the rest.
    return list.Finish() && ok;
}

bool PaintOptions(const std::filesystem::path& root)
{
    LayoutWriter options(root / "td/options");
    const int panelW = 760, panelH = 660, left = 512 - panelW / 2, top = 60;
    bool ok = options.AddImage("back", PaintPanel(panelW, panelH), left, top, false);
    // The 400 px ribbon at x 312 centres on 512; the title area 362..662 is the middle 300 px of
    // it.
    ok = options.AddImage("title", TitleRibbon(400, 100), 312, 12, false) && ok;
    ok = options.AddArea("main_options/options_title", 362, 26, 300, 60) && ok;
    ok = options.AddArea("main_options/sounds_and_music", left + 60, 128, panelW - 120, 40) && ok;

    // Two slider rows: icon, "-", the track with its bar and knob, "+".
    const char* rowNames[] = {"sound", "music"};
    for (int i = 0; i < 2; ++i) {
        // The folder repeats the name, e.g. "main_options/sound/sound", so images end up as
        // "main_options/sound/sound_back".
        const std::string name = rowNames[i], folder = "main_options/" + name + "/" + name;
        const int y = 176 + i * 72, rowLeft = 222, rowW = 580, rowH = 60;
        // i == 1 draws the note, matching "music" second in rowNames.
        ok = options.AddImage(folder + "_back", SliderBack(rowW, rowH, i == 1), rowLeft, y, false) && ok;
        // Frame 342..722; the bar sits 6 px in from each side and 8 px below the frame top; the 48
        // px knob starts at the bar's left end and overhangs the frame by 6 px above and below.
        ok = options.AddImage(folder + "_frame", Inset(380, 36), 342, y + 12, false) && ok;
        ok = options.AddImage(folder + "_bar", Bar(368, 20), 348, y + 20, false) && ok;
        ok = options.AddImage(folder + "_begunok", Knob(28, 48, false), 348, y + 6, false) && ok;
        const std::string dec = "buttons/" + name + "_dec/", inc = "buttons/" + name + "_inc/";
        // The 48 px step buttons at y+6 leave 6 px above and below in the 60 px row; "-" ends 10
        // px left of the frame, "+" starts 14 px right of it.
        ok = AddPair(options, dec + "b_in", dec + "b_ac", StepButton(48, false, false), StepButton(48, false, true), 284,
                     y + 6) && ok;
        ok = AddPair(options, inc + "b_in", inc + "b_ac", StepButton(48, true, false), StepButton(48, true, true), 736,
                     y + 6) && ok;
    }

    // Window or full screen.
    ok = options.AddArea("main_options/window_type", left + 60, 322, panelW - 120, 40) && ok;
    const int sw = 240, sh = 80, sy = 370;
    // Window at 512 - 260 = 252 and fullscreen at 532 place the switches 20 px either side of
    // centre.
    const struct {
        const char* folder;
        const char* normal;
        const char* shadow;
        int x;
    } switches[] = {{"main_options/window/", "window_in", "window_sh", 512 - sw - 20},
                    {"main_options/fullscreen/", "main_menu_in", "main_menu_sh", 532}};
    for (int i = 0; i < 2; ++i) {
        const std::string f = switches[i].folder;
        Canvas shadow(sw + 16, sh + 16);
        // The canvas is 16 px larger and placed 8 px up and left, so the shadow shares the plate's
        // horizontal centre, sits 4 px lower and is 8 px smaller.
        shadow.Fill(Box(sw * 0.5f + 8, sh * 0.5f + 12, sw - 8.f, sh - 8.f, 18), Paint(Color(0, 0, 0, 0.35f), 0));
        ok = options.AddImage(f + switches[i].shadow, shadow, switches[i].x - 8, sy - 8, false) && ok;
        // Three plates share one spot: plain, greyed and lit.
        ok = options.AddImage(f + switches[i].normal, Plate(sw, sh, 0, 18), switches[i].x, sy, false) && ok;
        ok = options.AddImage(f + (i == 0 ? "window_nonselected" : "fullscreen_nonselected"), Plate(sw, sh, 2, 18),
                              switches[i].x, sy, false) && ok;
        ok = options.AddImage(f + (i == 0 ? "window_ac" : "fullscreen_ac"), Plate(sw, sh, 1, 18), switches[i].x, sy,
                              false) && ok;
    }

    // The profile reset and the debugging keys.
    ok = options.AddArea("main_options/game_type", left + 60, 466, panelW - 120, 40) && ok;
    // Reset spans 272..492 and the debug key 532..752, 20 px either side of 512.
    ok = AddPair(options, "buttons/reset/reset_in", "buttons/reset/reset_ac", Plate(220, 60, 0, 16),
                 Plate(220, 60, 1, 16), 512 - 240, 512) && ok;
    ok = AddPair(options, "buttons/cheat/cheat_in", "buttons/cheat/cheat_ac", Plate(220, 60, 0, 16),
                 Plate(220, 60, 1, 16), 532, 512) && ok;

    // "Menu" and "OK" close the dialog.
    ok = AddPair(options, "buttons/menu/menu_in", "buttons/menu/menu_ac", Plate(220, 70, 0, 22), Plate(220, 70, 1, 22),
                 512 - 240, 610) && ok;
    ok = AddPair(options, "buttons/close/ok_in", "buttons/close/ok_ac", Plate(220, 70, 0, 22), Plate(220, 70, 1, 22),
                 532, 610) && ok;
    // The caption sits 20 px in from the sides of the OK plate at 532,610 and 10 px from its top
    // and bottom.
    ok = options.AddArea("buttons/close/close_caption", 552, 620, 180, 50) && ok;
    return options.Finish() && ok;
}

} // namespace

bool PaintMenuProfiles(const std::filesystem::path& root)
{
    // Options are painted even if the profile list failed; the result is true only if both
    // succeed.
    const bool ok = PaintProfiles(root);
    return PaintOptions(root) && ok;
}

} // namespace art
