/*
 * Asks before resetting the profile; confirming runs the caller's reset callback, when one was
 * given, and then closes the dialog.
 */
#include "TD/Screens/HUDConfirmProfileResetDialog.h"

HUDConfirmProfileResetDialog::HUDConfirmProfileResetDialog(const HUDServices& services, std::function<void()> reset)
    : HUDModalDialog(services, services.Localize(u"profile_reset_caption"),
                     services.Localize(u"profile_reset_message")),
      mReset(std::move(reset))
{
}

void HUDConfirmProfileResetDialog::OnConfirm()
{
    if (mReset) mReset();
    alive = false;
}
