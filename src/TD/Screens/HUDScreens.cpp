// Opening the menu screens: each builds its window, sets the screen state and
// joins the stack.
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"
#include "Core/Base/Log.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUDEpisodeSelectIOS.h"
#include "TD/Screens/HUDLevelSelect.h"
#include "TD/Screens/HUDMainMenu.h"
#include "TD/Screens/HUDShopWindow.h"
#include "TD/Screens/HUDSplashScreens.h"
#include "TD/Screens/TDVideoIntro.h"

void HUD::ShowSplashScreens()
{
    mMap.SetScreenState(TDMap::Splash);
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
    mMap.nameEntryOrigin = "mmenu";
    Push(std::make_unique<HUDMainMenu>(Services(), mMap.services.profile));
    if (takeProfileCorrupt && takeProfileCorrupt())
        ShowModalMessage(Services().Localize(u"profile_corrupt_caption"), Services().Localize(u"profile_corrupt"),
                         TDMap::MainMenu);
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
    Push(std::make_unique<HUDShopWindow>(Services(), mMap, origin));
}
