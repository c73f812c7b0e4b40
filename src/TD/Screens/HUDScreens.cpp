// Opening the menu screens: each builds its window, sets the screen state and
// joins the stack.
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "TD/Battle/TDMap.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDConfirmProfileDeletionDialog.h"
#include "TD/Screens/HUDConfirmProfileResetDialog.h"
#include "TD/Screens/HUDConfirmTutorialCancelDialog.h"
#include "TD/Screens/HUDEpisodeSelectIOS.h"
#include "TD/Screens/HUDLevelName.h"
#include "TD/Screens/HUDLevelResult.h"
#include "TD/Screens/HUDLevelSelect.h"
#include "TD/Screens/HUDUnlockMessage.h"
#include "TD/Screens/HUDMainMenu.h"
#include "TD/Screens/HUDModalInput.h"
#include "TD/Screens/HUDProfiles.h"
#include "TD/Screens/HUDShopWindow.h"
#include "TD/Screens/HUDSplashScreens.h"
#include "TD/Screens/OptionsDialog.h"
#include "TD/Screens/TDVideoIntro.h"
#include "TD/Screens/TMessageBox.h"
#include "TD/Tutorial/TDTutorial.h"

void HUD::ShowSplashScreens()
{
    mMap.SetScreenState(TDMap::Splash);
    // The finish callbacks chain the start-up screens: splash, then video intro, then main menu.
    Push(std::make_unique<TDSplashScreens>(Services(), [this] { ShowVideoIntro(); }));
}

void HUD::ShowVideoIntro()
{
    mMap.SetScreenState(TDMap::Intro);
    Push(std::make_unique<TDVideoIntro>(Services(), [this] { ShowMainMenu(); }));
}

void HUD::ShowMainMenu()
{
    mMap.SetScreenState(TDMap::MainMenu);
    // Marks the main menu as where name entry came from; ShowProfiles clears the mark.
    mMap.nameEntryOrigin = "mmenu";
    Push(std::make_unique<HUDMainMenu>(Services(), mMap.services.profile));
    // The corrupt-profile notice opens over the menu just pushed.
    if (takeProfileCorrupt && takeProfileCorrupt()) ShowMessageBox(u"profile_corrupt");
}

bool HUD::ShowMessageBox(const std::u16string& textKey, const std::u16string& command)
{
    // A confirmed command goes back to the battlefield through ExecuteConfirmedCommand; the result
    // is whatever GalloxDialog::Open reports.
    return GalloxDialog::Open(
        std::make_unique<TMessageBox>(Services(), textKey, command,
                                      [this](const std::u16string& confirmed) { mMap.ExecuteConfirmedCommand(confirmed); }),
        Services().frames);
}

bool HUD::ShowOptions()
{
    OptionsHooks hooks;
    hooks.profile = mMap.services.profile;
    hooks.isWindowed = isWindowed;
    hooks.windowFits = windowFits;
    hooks.switchScreenMode = switchScreenMode;
    // Cheat keys, the reset question and messages reach the battlefield and this HUD through these
    // lambdas.
    hooks.enableCheatKeys = [this] { mMap.cheatKeys = true; };
    hooks.confirmProfileReset = [this] { ShowConfirmProfileReset(); };
    hooks.showMessage = [this](const std::u16string& key) { ShowMessageBox(key); };
    return GalloxDialog::Open(std::make_unique<OptionsDialog>(Services(), std::move(hooks)), Services().frames);
}

void HUD::ShowProfiles()
{
    mMap.SetScreenState(TDMap::ProfileList);
    mMap.nameEntryOrigin.clear();
    Push(std::make_unique<HUDProfiles>(Services(), mMap.services.profile, [this] { ShowConfirmProfileDeletion(); }));
}

void HUD::ShowNameEntry(int state)
{
    TDProfile* profile = mMap.services.profile;
    std::vector<std::u16string> taken;
    std::u16string initial;
    if (profile) {
        taken = profile->GetAllProfileNames();
        initial = state == TDMap::NameEntryRename
                      ? profile->GetSelectedProfileName()
                      : Services().Localize(u"default_player") + base::ConvertToWide(std::to_string(taken.size()));
    }
    // Without a profile the input starts empty and nothing counts as taken.
    mMap.SetScreenState(state);
    Push(std::make_unique<HUDModalInput>(Services(), std::move(initial), std::move(taken)));
}

void HUD::ShowConfirmProfileDeletion()
{
    TDProfile* profile = mMap.services.profile;
    // Nothing opens without a profile or a way to show an active window.
    if (!profile || !setActiveWindow) return;
    setActiveWindow(std::make_unique<HUDConfirmProfileDeletionDialog>(Services(), *profile, [this] {
        // After a deletion the window on top, the profile list when opened from there, refreshes
        // its rows.
        if (HUDWindow* top = Top()) top->Refresh();
    }));
}

void HUD::ShowConfirmProfileReset()
{
    if (!setActiveWindow) return;
    setActiveWindow(std::make_unique<HUDConfirmProfileResetDialog>(Services(), [this] {
        // The top window is popped before the reset, so the main menu pushed below replaces it
        // instead of stacking on it.
        PopTop();
        if (TDProfile* profile = mMap.services.profile) profile->ResetCurrentProfile();
        // A fresh profile has the whole tutorial ahead of it.
        TDTutorial::Instance().Reload();
        ShowMainMenu();
        // As at a level start, with nothing left to spend.
        mMap.economy.Reset();
        // Gems are zeroed after Reset, whatever Reset left in them.
        mMap.economy.gems = 0;
    }));
}

void HUD::ShowConfirmTutorialCancel()
{
    if (setActiveWindow) setActiveWindow(std::make_unique<HUDConfirmTutorialCancelDialog>(Services()));
}

void HUD::ShowEpisodeList()
{
    const TDBattleServices& s = mMap.services;
    // Only a battlefield without a game around it (a tool) lacks them.
    if (!s.episodes || !s.profile) {
        KV_LOG(u"Episode list: no episode table or no profile; the screen stays as it is\n");
        return;
    }
    mMap.SetScreenState(TDMap::EpisodeList);
    // The list is told only whether the battlefield plays hardcore.
    Push(std::make_unique<HUDEpisodeSelectIOS>(Services(), *s.episodes, *s.profile, mMap.mode == TDProfile::kHardcore));
}

void HUD::ShowLevelList()
{
    mMap.SetScreenState(TDMap::LevelList);
    Push(std::make_unique<HUDLevelSelect>(Services(), mMap));
}

void HUD::ShowShop(int origin)
{
    mMap.SetScreenState(TDMap::Shop);
    // origin is passed on: in the shop 0 hides "return_ac", and any other value hides "back_ac".
    Push(std::make_unique<HUDShopWindow>(Services(), mMap, origin));
}

void HUD::ShowLevelResult()
{
    // The level is over: its hints go (a step still active starts over with the level).
    if (mMap.tutorialHooks.hideVisuals) mMap.tutorialHooks.hideVisuals();
    // The end-of-level figures are gathered here from the battlefield's economy, outcome and
    // position.
    HUDLevelResult::Figures figures;
    figures.victory = mMap.resultKind == 2;
    figures.stars = mMap.outcome.stars;
    figures.killScore = mMap.economy.killScore;
    figures.comboTotal = mMap.economy.comboTotal;
    figures.health = mMap.health;
    figures.gemsGained = mMap.economy.gemsGained;
    figures.score = mMap.outcome.score;
    figures.bestScore = mMap.outcome.bestScore;
    figures.mode = mMap.mode;
    figures.episode = mMap.episode;
    figures.level = mMap.levelIndex;
    Push(std::make_unique<HUDLevelResult>(Services(), figures));
}

void HUD::AnnounceLevel(const std::vector<int>& ids)
{
    // An empty list shows the level name, a list starting with -1 shows nothing, and any other
    // list, such as {4, 7}, shows the unlock message.
    if (ids.empty()) ShowLevelName();
    else if (ids.front() != -1) ShowUnlockMessage(ids);
}

void HUD::ShowUnlockMessage(const std::vector<int>& ids)
{
    mMap.SetScreenState(TDMap::UnlockMessage);
    Push(std::make_unique<HUDUnlockMessage>(Services(), ids));
}

void HUD::ShowLevelName()
{
    // Without a second-window hook no level name is shown.
    if (showSecondWindow)
        showSecondWindow(std::make_unique<HUDLevelName>(Services(), mMap.mode, mMap.episode, mMap.levelIndex));
}
