#pragma once
#include "TD/Screens/HUDModalDialog.h"

// "Skip the tutorial?" from the tutorial's skip button: confirming switches
// the tutorial off for the profile, declining shows the step again.
class HUDConfirmTutorialCancelDialog : public HUDModalDialog {
public:
    explicit HUDConfirmTutorialCancelDialog(const HUDServices& services);
    void OnConfirm() override;
    void OnCancel() override;
};
