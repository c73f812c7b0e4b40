// The command handler while a level is in play: a released pointer casts the
// selected spell, collects a drop, presses a battle button, selects a spell
// button or opens the radial menu of a build spot or a tower, in that order.
// Under the in-game menu it answers the menu, over a finished level the
// result window.
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDIngameMenu.h"

void TDMap::PauseWithMenu()
{
    if (!mHUD || mScreenState != Playing) return;
    SetGameSpeed(0.0f);
    mHUD->RefreshBattleButtons();
    SetScreenState(Paused);
    if (tutorialHooks.suspendVisuals) tutorialHooks.suspendVisuals();
    mHUD->Push(std::make_unique<HUDIngameMenu>(mHUD->Services()));
}

bool TDMap::CommandPaused(const std::string& button)
{
    if (button == "resume" || button == "close") {
        if (tutorialHooks.resumeVisuals) tutorialHooks.resumeVisuals();
        mHUD->PopTop();
        mHUD->fadeState = 0;
        // The level stays paused until the player starts it with a battle button.
        SetScreenState(Playing);
        return true;
    }
    // Leaving or restarting loses the level's progress: the player confirms
    // first, and the menu stays open when he does not.
    if (button == "restart" || button == "mmenu" || button == "levels")
        return mHUD->ShowMessageBox(u"progress_confirm_text", std::u16string(button.begin(), button.end()));
    if (button == "options") return mHUD->ShowOptions();
    return false;
}

void TDMap::ExecuteConfirmedCommand(const std::u16string& command)
{
    if (!mHUD) return;
    // The menu suspended the tutorial's visuals. Each of these leaves the
    // play under the menu: they go, and a restart shows again what the
    // tutorial still has to say on this level.
    if ((command == u"restart" || command == u"mmenu" || command == u"levels") && tutorialHooks.hideVisuals)
        tutorialHooks.hideVisuals();
    if (command == u"restart") {
        mHUD->PopTop();
        StartLevel();
        mHUD->fadeState = 0;
    } else if (command == u"mmenu") {
        mHUD->PopTop();
        mHUD->ShowMainMenu();
    } else if (command == u"levels") {
        mHUD->PopTop();
        mHUD->ShowLevelList();
    }
}

bool TDMap::CommandResult(const std::string& button)
{
    if (button == "restart") {
        mHUD->PopAll();
        StartLevel();
        return true;
    }
    if (button == "menu") {
        mHUD->PopAll();
        mHUD->ShowLevelList();
        return true;
    }
    if (button == "done" || button == "close") {
        mHUD->PopAll();
        // After the shop a lost level is played again, a won one leads on.
        afterShopAction = resultKind == 2 ? 2 : 1;
        shopReturnTarget = "game";
        mHUD->ShowShop(1);
        return true;
    }
    return false;
}

bool TDMap::CommandUnlock(const std::string& button)
{
    if (button != "ok") return false;
    mHUD->PopTop();
    mHUD->fadeState = 0;
    SetScreenState(Playing);
    SetGameSpeed(1.0f);
    mHUD->ShowLevelName();
    // A player who already bought the tutorial's build spot goes on from there.
    const bool spotBought = services.profile && services.profile->GetTutorialStepState(5) == 2;
    Events().TutorialEvent(spotBought ? "buildspot_bought" : "unlock_window_close");
    return true;
}

bool TDMap::CommandPlaying(float x, float y)
{
    if (selectedSpell != -1 && mHUD->HitTestItem(x, y) == -1) return CastSpell(selectedSpell, x, y);
    if (CollectDropAt(x, y)) return true;
    if (CommandBattleButton(mHUD->ButtonAt(x, y))) return true;
    bool selected = false;
    if (CommandSpellButton(x, y, selected)) return true;
    // A spell button just selected still lets the click reach a spot below it.
    return ClickSpotOrTower(x, y) || selected;
}

bool TDMap::CommandBattleButton(const std::string& button)
{
    if (button == "ok") {
        mHUD->PopTop();
        return true;
    }
    if (button == "options_btn") {
        PauseWithMenu();
        return true;
    }
    if (button == "pause_btn_ac" || button == "play_btn_ac" || button == "speed_btn_ac" || button == "options_btn_ac")
        return true;
    if (button == "pause_btn") {
        SetGameSpeed(0.0f);
    } else if (button == "play_btn") {
        if (mHUD->uiBlock > 1) return true;
        SetGameSpeed(1.0f);
        Events().TutorialEvent("game_play");
    } else if (button == "speed_btn") {
        if (mHUD->uiBlock != 0) return true;
        SetGameSpeed(2.0f);
    } else {
        return false;
    }
    mHUD->RefreshBattleButtons();
    return true;
}

bool TDMap::CommandSpellButton(float x, float y, bool& selected)
{
    const int item = mHUD->HitTestItem(x, y);
    const auto& buttons = mHUD->SpellButtons();
    if (selectedSpell != -1 && item >= 0 && static_cast<size_t>(item) < buttons.size() &&
        buttons[static_cast<size_t>(item)]->key == selectedSpell) {
        selectedSpell = -1;
        return true;
    }
    if (item == -1) return false;
    // A press on a cooling or blocked button, or past the buttons, ends the click.
    if (item < 0 || static_cast<size_t>(item) >= buttons.size() || mHUD->uiBlock != 0) return true;
    Events().PlaySound("simple");
    selectedSpell = buttons[static_cast<size_t>(item)]->key;
    selected = true;
    // The key-4 spell needs no target: it strikes at once.
    if (selectedSpell == 4) CastSpell(selectedSpell, x, y);
    return false;
}
