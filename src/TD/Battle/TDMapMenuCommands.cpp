// The command handler's actions in the menu screens.
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"

// The logos and the intro take a click as "skip" inside their ButtonAt; only
// the release asks, so one click skips one logo.
bool TDMap::CommandSplash(const std::string& button)
{
    return !button.empty();
}

bool TDMap::CommandMainMenu(const std::string& button)
{
    if (button == "cloze") {
        mHUD->RequestQuit();
        return true;
    }
    return false;
}
