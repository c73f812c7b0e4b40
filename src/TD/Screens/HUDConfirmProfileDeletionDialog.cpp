/*
 * A modal question that, when confirmed, deletes the profile's selected profile and then runs the
 * optional refresh callback.
 */
#include "TD/Screens/HUDConfirmProfileDeletionDialog.h"

#include "TD/Progress/TDProfile.h"

HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog(const HUDServices& services, TDProfile& profile,
                                                                 std::function<void()> refresh)
    : HUDModalDialog(services, services.Localize(u"profile_delete_caption"),
                     services.Localize(u"profile_delete_message")),
      mProfile(profile), mRefresh(std::move(refresh))
{
}

void HUDConfirmProfileDeletionDialog::OnConfirm()
{
    alive = false;
    mProfile.DeleteSelectedProfile();
    // The refresh runs after the deletion.
    if (mRefresh) mRefresh();
}
