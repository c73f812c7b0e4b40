// The central command handler of the screens: on a released pointer it asks
// the screens which button (or item) is under it and acts according to the
// screen state. One function per screen.
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"

bool TDMap::RunScreenCommand(float x, float y)
{
    if (!mHUD) return false;
    switch (mScreenState) {
    case Playing: return CommandPlaying(x, y);
    case Paused: return CommandPaused(mHUD->ButtonAt(x, y));
    case Won:
    case Lost: return CommandResult(mHUD->ButtonAt(x, y));
    case UnlockMessage: return CommandUnlock(mHUD->ButtonAt(x, y));
    case ModalMessage: return CommandModal(mHUD->ButtonAt(x, y));
    case Splash:
    case Intro: return CommandSplash(mHUD->ButtonAt(x, y));
    case MainMenu: return CommandMainMenu(mHUD->ButtonAt(x, y));
    case EpisodeList: return CommandEpisodeList(x, y);
    case LevelList: return CommandLevelList(x, y);
    case Shop: return CommandShop(mHUD->ButtonAt(x, y));
    case ShopResetConfirm: return CommandShopResetConfirm(mHUD->ButtonAt(x, y));
    case ProfileList: return CommandProfiles(mHUD->ButtonAt(x, y));
    case NameEntryNew:
    case NameEntryRename: return CommandNameEntry(mHUD->ButtonAt(x, y));
    default: return false;
    }
}

bool TDMap::CommandModal(const std::string& button)
{
    if (button != "ok") return false;
    const int returnState = modalReturnState;
    mHUD->PopTop();
    SetScreenState(returnState);
    return true;
}
