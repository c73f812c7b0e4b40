/*
 * Clears the two-way link between an effects task and its dialog when either one goes away or the
 * hide effect ends, and then notifies the dialog.
 */
#include "Core/Widget/DialogEffects.h"

#include "Core/Widget/Dialog.h"

namespace widget {

DialogEffects::~DialogEffects()
{
    if (mDialog && mDialog->mEffects == this) mDialog->mEffects = nullptr;
}

KVResultEnum DialogEffects::Attach(Dialog* dialog, DialogEffectsData*)
{
    mDialog = dialog;
    return KV_OK;
}

void DialogEffects::DetachDialog()
{
    mDialog = nullptr;
    Finish();
}

void DialogEffects::NotifyShown()
{
    if (mDialog) mDialog->OnShown();
}

void DialogEffects::NotifyHidden()
{
    // Both links are cleared before OnHidden, so a dialog that removes or deletes itself there
    // finds no effects attached.
    Dialog* dialog = mDialog;
    if (!dialog) return;
    // The effects are over: the dialog no longer refers to them.
    if (dialog->mEffects == this) dialog->mEffects = nullptr;
    mDialog = nullptr;
    dialog->OnHidden();
}

} // namespace widget
