/*
 * Shows and closes a dialog through the frame manager, driving an effects task when the dialog's
 * name has one, and otherwise calling OnShown and OnHidden at once.
 */
#include "Core/Widget/Dialog.h"

#include "Core/Base/Log.h"
#include "Core/Widget/DialogEffects.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Core/Widget/FrameManager.h"

namespace widget {

Dialog::~Dialog()
{
    if (mEffects) mEffects->DetachDialog();
}

void Dialog::Show(FrameManager& manager, bool modal, bool deferred)
{
    mClosing = false;
    if (modal)
        manager.ShowModal(this, deferred);
    else
        manager.AddFrame(this, false, true, deferred);
    if (mEffects) return; // already playing
    DialogEffects* effects = nullptr;
    // When creating effects fails, or the dialog has none, it behaves as if there were no effect:
    // the dialog counts as shown at once.
    if (DialogEffectsManager::Instance().CreateEffects(this, effects) != KV_OK || !effects) {
        OnShown();
        return;
    }
    mEffects = effects;
    manager.AddChild(effects);
    effects->PlayShow();
}

void Dialog::Close(bool deleteWhenHidden)
{
    // A second Close before the hide has ended is ignored, so the hide plays and OnHidden runs
    // only once per Show.
    if (mClosing) return;
    mClosing = true;
    mDeleteWhenHidden = deleteWhenHidden;
    if (mEffects)
        mEffects->PlayHide();
    else
        OnHidden();
}

void Dialog::OnHidden()
{
    if (FrameManager* manager = GetFrameManager())
        manager->RemoveFrame(this, mDeleteWhenHidden, true);
    else if (mDeleteWhenHidden)
        DeleteLater();
}

} // namespace widget
