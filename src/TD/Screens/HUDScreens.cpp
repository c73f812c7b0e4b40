// Opening the menu screens: each builds its window, sets the screen state and
// joins the stack.
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDMainMenu.h"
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
