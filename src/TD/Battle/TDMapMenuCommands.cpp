// The command handler's actions in the menu screens.
#include "TD/Battle/TDMap.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDMainMenu.h"
#include "TD/Screens/HUDModalInput.h"
#include "TD/Screens/HUDProfiles.h"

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
    if (button == "options") return mHUD->ShowOptions();
    if (button == "profile") {
        mHUD->PopTop();
        mHUD->ShowProfiles();
        return true;
    }
    if ((button == "play" || button == "shop") && !HUDMainMenu::HasNamedProfile(services.profile)) {
        nameEntryOrigin = button == "play" ? "mmenu" : "shop";
        mHUD->ShowNameEntry(NameEntryNew);
        return true;
    }
    return false;
}

bool TDMap::CommandProfiles(const std::string& button)
{
    TDProfile* profile = services.profile;
    if (button == "create") {
        if (profile && profile->GetProfileNames().size() < size_t(HUDProfiles::kMaxProfiles))
            mHUD->ShowNameEntry(NameEntryNew);
        else
            mHUD->ShowModalMessage(Localize(u"profiles_error"), Localize(u"profiles_maxcount"), ProfileList);
        return true;
    }
    if (button == "rename") {
        if (!HUDMainMenu::HasNamedProfile(profile)) return false;
        mHUD->ShowNameEntry(NameEntryRename);
        return true;
    }
    if (button == "back" || button == "confirm") {
        mHUD->PopTop();
        mHUD->ShowMainMenu();
        return true;
    }
    return false;
}

// "ok" creates or renames, "cancel" leaves the profiles as they are; either
// way the entry closes and the screen it was opened from takes over again.
bool TDMap::CommandNameEntry(const std::string& button)
{
    auto* entry = dynamic_cast<HUDModalInput*>(mHUD->Top());
    if (!entry || (button != "ok" && button != "cancel")) return false;
    const bool fromMenu = nameEntryOrigin == "mmenu" || nameEntryOrigin == "shop";
    if (button == "ok" && services.profile) {
        if (mScreenState == NameEntryNew) services.profile->CreateProfile(entry->Text());
        else services.profile->RenameProfile(entry->Text());
    }
    mHUD->PopTop();
    SetScreenState(fromMenu ? MainMenu : ProfileList);
    if (HUDWindow* below = mHUD->Top()) below->Refresh();
    // With a name now, the menu's "play" or "shop" goes on where the player meant to go.
    if (button == "ok" && fromMenu) CommandMainMenu(nameEntryOrigin == "shop" ? "shop" : "play");
    return true;
}
