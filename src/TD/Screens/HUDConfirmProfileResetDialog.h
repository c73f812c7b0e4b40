#pragma once
#include "TD/Screens/HUDModalDialog.h"

#include <functional>

// "Reset this profile?" from the options dialog: confirming starts the
// current profile afresh and returns to a new main menu.
class HUDConfirmProfileResetDialog : public HUDModalDialog {
public:
    // `reset` does the work (profile, battlefield, screens).
    HUDConfirmProfileResetDialog(const HUDServices& services, std::function<void()> reset);
    void OnConfirm() override;

private:
    std::function<void()> mReset;
};
