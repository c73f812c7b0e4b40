/*
 * Asks whether to skip the tutorial; either answer goes to the tutorial singleton, confirming
 * cancels it and declining resumes it, and then the dialog closes.
 */
#include "TD/Screens/HUDConfirmTutorialCancelDialog.h"

#include "TD/Tutorial/TDTutorial.h"

HUDConfirmTutorialCancelDialog::HUDConfirmTutorialCancelDialog(const HUDServices& services)
    : HUDModalDialog(services, services.Localize(u"tutorial_skip_caption"), services.Localize(u"tutorial_skip_message"))
{
}

void HUDConfirmTutorialCancelDialog::OnConfirm()
{
    TDTutorial::Instance().Cancel();
    alive = false;
}

void HUDConfirmTutorialCancelDialog::OnCancel()
{
    TDTutorial::Instance().ResumeAfterSkipQuestion();
    alive = false;
}
