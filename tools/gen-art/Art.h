#pragma once
// Entry points of the art generator, one per family of pictures.
#include "Canvas.h"
#include "LayoutWriter.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace art {

using namespace gen;

// Enemies: one subfolder per unit type in td/units/t1units, t2units and t3units.
bool PaintUnits(const std::filesystem::path& root);
// Towers: one subfolder per tier in td/towers/artillery, dart, cannon and support.
bool PaintTowers(const std::filesystem::path& root);
// The tower picture of a tier (used for the context-menu icons), painted into a canvas whose
// bottom centre is the tower's foot.
void PaintTowerIcon(Canvas& c, int towerRowId);
// Size of the canvas a tower is painted into.
int TowerCanvasWidth();
int TowerCanvasHeight();
// Shared field pictures: td/data/ui_parts (ui, shadows, spots, crystals, status effects, shells,
// spell casts) plus the layout folders td/ui and td/spots.
bool PaintUiParts(const std::filesystem::path& root);
// The HUD's counter bar, battle buttons and spell slots, added to the layout td/ui.
bool PaintHudLayout(LayoutWriter& ui);
// One background layout per level file found below <sources>/levels_normal.
bool PaintLevels(const std::filesystem::path& sources, const std::filesystem::path& root);
// The background layout of one level file (the folder its "li" names).
bool PaintLevel(const std::filesystem::path& levelFile, const std::filesystem::path& root);
// Side images, loading picture, spell buttons, projectile images and small icons.
bool PaintScreens(const std::filesystem::path& root);

// The shared menu parts and the modal message layout td/data/mm.
bool PaintMenus(const std::filesystem::path& root);
// The framed wooden panel messages and dialogs stand on.
Canvas PaintPanel(int w, int h);
// The profile list td/data/profiles and the options dialog td/options.
bool PaintMenuProfiles(const std::filesystem::path& root);
// The tutorial's layout td/data/tutorial: per step its pictures and text area, and the skip button.
bool PaintTutorial(const std::filesystem::path& root);
// The two pictures of a menu button kind ("button/<kind>_normal", "button/<kind>_over").
bool PaintMenuButtons(LayoutWriter& layout, const std::string& kind, int w, int h);

// The episode row, level grid and upgrades shop layouts (td/episode_select, td/level_select, td/shop).
bool PaintMenuLists(const std::filesystem::path& root);
// The windows over a battle: the level result td/ui_levelresult and the unlock message
// td/data/message with an icon per announced tower and spell.
bool PaintBattleWindows(const std::filesystem::path& root);
// A spell button's emblem on a 72 x 72 canvas: 0 meteor, 1 blizzard, 2 acid rain, 3 roots, 4 hammer.
void PaintSpellIcon(Canvas& c, int kind);

// Documentation previews composed from a generated data root (gen-art --preview).
bool PaintPreviews(const std::filesystem::path& root, const std::filesystem::path& out);

// Helpers shared by the painters.
inline Style Paint(Color fill, float outline = 2.f)
{
    Style s;
    s.fill = fill;
    s.outlineWidth = outline;
    return s;
}
constexpr float kPi = 3.14159265f;

} // namespace art
