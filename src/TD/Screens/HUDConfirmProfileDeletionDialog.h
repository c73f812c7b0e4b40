#pragma once
#include "TD/Screens/HUDModalDialog.h"

#include <functional>

class TDProfile;

// "Delete this profile?" from the profile list: confirming deletes the
// selected profile and refreshes the list below.
class HUDConfirmProfileDeletionDialog : public HUDModalDialog {
public:
    HUDConfirmProfileDeletionDialog(const HUDServices& services, TDProfile& profile, std::function<void()> refresh);
    void OnConfirm() override;

private:
    TDProfile& mProfile;
    std::function<void()> mRefresh;
};
