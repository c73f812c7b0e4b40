// The command handler's actions in the menu screens.
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Progress/TDProgress.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDMainMenu.h"

// The logos and the intro take a click as "skip" inside their ButtonAt; only
// the release asks, so one click skips one logo.
bool TDMap::CommandSplash(const std::string& button)
{
    // Any named button ends the click here, because the skip itself already happened inside
    // ButtonAt; an empty name lets the release go on to the top window.
    return !button.empty();
}

// "play" and "shop" act only once the profile has a name; otherwise this returns false and the
// release reaches the menu window through OnMouseUp.
bool TDMap::CommandMainMenu(const std::string& button)
{
    if (button == "play" && HUDMainMenu::HasNamedProfile(services.profile)) {
        mHUD->PopTop();
        mHUD->ShowEpisodeList();
        return true;
    }
    if (button == "shop" && HUDMainMenu::HasNamedProfile(services.profile)) {
        // This target sends the shop's "back_ac" to the main menu.
        shopReturnTarget = "mmenu";
        mHUD->PopTop();
        mHUD->ShowShop(0);
        return true;
    }
    if (button == "cloze") {
        mHUD->RequestQuit();
        return true;
    }
    return false;
}

// Only the mode and level change; the episode is the one last chosen in the episode list.
void TDMap::StartChosenLevel(int mode_, int level)
{
    // The level loads without drawing: the loading picture stands meanwhile.
    mHUD->Services().ShowLoading();
    LoadLevel(mode_, episode, level);
}

bool TDMap::CommandEpisodeList(float x, float y)
{
    const std::string button = mHUD->ButtonAt(x, y);
    if (button == "back") {
        mHUD->PopTop();
        mHUD->ShowMainMenu();
        return true;
    }
    if (button == "shop") {
        shopReturnTarget = "episodes";
        mHUD->PopTop();
        mHUD->ShowShop(0);
        return true;
    }
    // The arrows moved the row when they were asked.
    if (button == "arrow_left" || button == "arrow_right") return true;
    const int item = mHUD->HitTestItem(x, y);
    if (item < 0) return false;
    // The item index is the episode number, counted from 0.
    episode = item;
    mHUD->PopTop();
    mHUD->ShowLevelList();
    return true;
}

bool TDMap::CommandLevelList(float x, float y)
{
    const std::string button = mHUD->ButtonAt(x, y);
    if (button.empty()) {
        const int item = mHUD->HitTestItem(x, y);
        // With no episode table or no profile, every level counts as closed, and the click falls
        // through to the screens.
        if (item < 0 || !services.episodes || !services.profile ||
            !tdprogress::IsLevelOpen(*services.episodes, *services.profile, episode, mode, item))
            return false;
        mHUD->PopTop();
        StartChosenLevel(mode, item);
        return true;
    }
    if (button == "back") {
        mHUD->PopTop();
        // Hardcore returns to the same episode's list in the profile's own mode, or mode 1 without
        // a profile; other modes go back to the episode list.
        if (mode == TDProfile::kHardcore) {
            // Hardcore goes back to the list of the difficulty the player plays.
            mode = services.profile ? services.profile->GetMode() : 1;
            mHUD->ShowLevelList();
        } else {
            mHUD->ShowEpisodeList();
        }
        return true;
    }
    if (button == "upgrade") {
        shopReturnTarget = "levels";
        mHUD->PopTop();
        mHUD->ShowShop(0);
        return true;
    }
    if (button == "unlocked_d") {
        mHUD->PopTop();
        // This reshows the current episode's list in hardcore mode.
        mode = TDProfile::kHardcore;
        mHUD->ShowLevelList();
        return true;
    }
    if (button == "locked_d") {
        // The message's "ok" returns to LevelList through CommandModal.
        mHUD->ShowModalMessage(Localize(u"HardcoreTitle"), Localize(u"HardcoreUnlockMessage"), LevelList);
        if (services.episodes && services.profile)
            tdprogress::OnHardcoreButtonPressed(*services.episodes, *services.profile, episode);
        return true;
    }
    return false;
}

bool TDMap::CommandShop(const std::string& button)
{
    // With the target "game", no branch matches, so only the tutorial event fires and the shop
    // stays open.
    if (button == "back_ac") {
        Events().TutorialEvent("shop_state_changed");
        if (shopReturnTarget == "mmenu") {
            mHUD->PopTop();
            mHUD->ShowMainMenu();
        } else if (shopReturnTarget == "levels") {
            mHUD->PopTop();
            mHUD->ShowLevelList();
        } else if (shopReturnTarget == "episodes") {
            mHUD->PopTop();
            mHUD->ShowEpisodeList();
        }
        return true;
    }
    if (button == "return_ac") {
        Events().TutorialEvent("shop_state_changed");
        mHUD->PopTop();
        // The action is cleared before it runs, so a second "return_ac" does nothing. For example,
        // a won level sets it to 2 in CommandResult, which starts the level that tdprogress::Next
        // names, or else shows the episode list in its mode.
        const int action = afterShopAction;
        afterShopAction = -1;
        if (action == 1) {
            StartChosenLevel(mode, levelIndex);
        } else if (action == 2 && services.episodes && services.profile) {
            const tdprogress::NextStep next =
                tdprogress::Next(*services.episodes, *services.profile, episode, levelIndex, mode);
            if (next.startLevel) {
                StartChosenLevel(next.mode, next.level);
            } else {
                mode = next.mode;
                mHUD->ShowEpisodeList();
            }
        }
        return true;
    }
    // "reset_premium_points" opened its confirmation when it was asked.
    return !button.empty();
}

bool TDMap::CommandShopResetConfirm(const std::string& button)
{
    // Any other button returns false, so the release goes on to the confirmation window.
    if (button != "ok" && button != "cancel") return false;
    mHUD->PopTop();
    mHUD->fadeState = 0;
    SetScreenState(Shop);
    if (button == "ok" && services.upgrades && services.profile) {
        tdprogress::ResetUpgrades(*services.upgrades, *services.profile);
        // The reset changes the profile's gem balance, so the economy and the HUD copy it again.
        // After the PopTop, the top window is the shop, which redraws its offers.
        economy.gems = services.profile->GetGems();
        mHUD->RefreshGems();
        if (HUDWindow* shop = mHUD->Top()) shop->Refresh();
    }
    return true;
}
