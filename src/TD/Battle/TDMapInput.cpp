// The battlefield's pointer and key handling: what a press, a release, a
// move, the wheel or a key means in each screen state.
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDResources.h"
#include "TD/Battle/TDSpriteSet.h"
#include "TD/Screens/HUD.h"
#include "TD/View/TDWaveHints.h"

namespace {

// Enemies are pressed on their picture: the sprite's extent standing with
// its bottom centre on the enemy's position (edges included).
bool UnitContains(const TDUnit& unit, float x, float y)
{
    const TDSpriteSet* set = unit.Proto().sprite;
    const TDVec2 size = set ? set->Extent() : TDVec2{40.0f, 40.0f};
    return x >= unit.x - size.x * 0.5f && x <= unit.x + size.x * 0.5f && y >= unit.y - size.y && y <= unit.y;
}

// Whether (x, y) lies on one of the next-wave hints, placed as they are drawn.
bool HintContains(const TDMap& map, float x, float y)
{
    const TDSpriteFrame* frame = TDResources::Instance().FindFrame(u"td/ui", "ui/wave_hint", "");
    const float width = frame ? frame->width : 64.0f, height = frame ? frame->height : 64.0f;
    for (int id : map.hintSpawners) {
        const TDPoint* point = map.FindPoint(id);
        if (!point) continue;
        float left = 0.0f, top = 0.0f;
        TDWaveHints::Place(point->x, point->y, width, height, left, top);
        if (x >= left && x <= left + width && y >= top && y <= top + height) return true;
    }
    return false;
}

} // namespace

void TDMap::OnMouseMove(float x, float y)
{
    if (contextMenu) contextMenu->HitTest(x, y);
    if (mHUD) mHUD->OnMouseMove(x, y);
    if (tutorialHooks.pointerMove) tutorialHooks.pointerMove(x, y);
}

void TDMap::OnMouseDown(float x, float y)
{
    if (!mHUD) return;
    mHUD->OnMouseMove(x, y);
    if (tutorialHooks.pointerMove) tutorialHooks.pointerMove(x, y);
    if (mScreenState == Playing && PressOnField(x, y)) return;
    mHUD->OnMouseDown(x, y);
}

bool TDMap::PressOnField(float x, float y)
{
    if (!hintSpawners.empty() && HintContains(*this, x, y)) {
        // While the tutorial blocks the interface (except with 3) a press on
        // a hint does nothing at all.
        if (mHUD->uiBlock == 0 || mHUD->uiBlock == 3) ForceWave(x, y);
        return true;
    }
    for (const auto& unit : units)
        if (UnitContains(*unit, x, y)) {
            focusedEnemy = unit.get();
            break;
        }
    return PressOnMenu(x, y);
}

bool TDMap::PressOnMenu(float x, float y)
{
    if (!contextMenu || !contextMenu->active) return false;
    const int value = contextMenu->HitTest(x, y);
    // Too little gold for a tower keeps the build menu open for another choice.
    if (!ActOnOffer(*contextMenu, value) && contextMenu->kind == TDContextMenu::Build && value >= 1) return true;
    contextMenu->Close();
    return true;
}

bool TDMap::ClickSpotOrTower(float x, float y)
{
    for (size_t i = 0; i < level.spots.size(); ++i) {
        const TDSpot& spot = level.spots[i];
        if (!spot.shown || (spot.x - x) * (spot.x - x) + (spot.y - y) * (spot.y - y) > 40.0f * 40.0f) continue;
        const int index = static_cast<int>(i);
        if (!contextMenu) {
            if (pinnedSpot >= 0 && pinnedSpot != index) return true;
            contextMenu = MenuForSpot(index, false);
        } else if (!contextMenu->tower && contextMenu->spotIndex == index) {
            contextMenu->Close();
        } else {
            contextMenu.reset();
        }
        return true;
    }
    for (const auto& tower : towers) {
        if (tower->Distance(x, y) >= 50.0f) continue;
        if (!contextMenu) {
            contextMenu = MenuForSpot(tower->spotIndex, false);
            if (tower->x == 896.0f && tower->y == 563.0f) Events().TutorialEvent("tower_select_3");
            // The click still reaches the screens after a tower menu opens.
            return false;
        }
        if (contextMenu->tower == tower.get()) contextMenu->Close();
        else contextMenu.reset();
        return true;
    }
    return false;
}

void TDMap::OnClick(float x, float y)
{
    if (!mHUD) return;
    // A click on the tutorial's skip button asks to skip and nothing else.
    if (tutorialHooks.pointerUp && tutorialHooks.pointerUp(x, y)) return;
    if (RunScreenCommand(x, y)) return;
    mHUD->OnMouseUp(x, y);
    // Off every button: hover states clear.
    mHUD->OnMouseMove(-1.0f, -1.0f);
}

void TDMap::OnMouseWheel(int delta)
{
    if (mHUD) mHUD->OnMouseWheel(delta);
}

void TDMap::OnChar(char16_t character)
{
    if (mHUD) mHUD->OnChar(character);
    if (cheatKeys && mScreenState == Playing) RunDebugKey(character);
}

void TDMap::RunDebugKey(char16_t character)
{
    switch (character) {
    case u'1':
    case u'2':
    case u'3':
        debugFlags[character - u'0'] = !debugFlags[character - u'0'];
        break;
    case u'4': ClearSpellCooldowns(); break;
    case u'c': economy.AddGems(100); break;
    case u'h': health = startHealth = 100.0f; break;
    case u'l': Defeat(); break;
    case u'm': AddGold(1000, "debug key"); break;
    // A level start rereads the sheets before it builds the field.
    case u'r': StartLevel(); break;
    case u'w': Victory(); break;
    default: break;
    }
}

void TDMap::OnKeyDown(int key)
{
    if (mHUD) mHUD->OnKeyDown(key);
}
