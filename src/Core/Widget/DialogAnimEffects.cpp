/*
 * Animates a dialog's root layer with a show animation and a hide animation, moving through
 * Showing to Shown and through Hiding to Hidden. Attach takes the animations from the effect data,
 * Start builds the player for one of them, and Update advances it and reports the end to the
 * dialog. A hide asked for during the show is remembered and starts when the show ends.
 */
#include "Core/Widget/DialogAnimEffects.h"

#include "Core/Base/Log.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffectsData.h"

#include <algorithm>

namespace widget {

KVResultEnum DialogAnimEffects::Attach(Dialog* dialog, DialogEffectsData* data)
{
    auto* anim = dynamic_cast<DialogAnimEffectsData*>(data);
    if (!dialog || !anim) return KV_FAIL;
    KV_RETURN_IF_FAILED(DialogEffects::Attach(dialog, data));
    if (anim->preload) {
        mShowAnim = anim->showAnim;
        mHideAnim = anim->hideAnim;
    } else {
        mShowAnim = LoadAnimation(anim->showAnimPath);
        mHideAnim = LoadAnimation(anim->hideAnimPath);
    }
    for (const auto* handle : {&mShowAnim, &mHideAnim}) {
        if (!*handle || (*handle)->tracks.size() != 1) {
            KV_LOG(u"Dialog %s: its effect animations must each move exactly one item\n") << dialog->GetDialogName();
            mDialog = nullptr;
            return KV_FAIL;
        }
    }
    return KV_OK;
}

void DialogAnimEffects::Start(const animation::AnimData& anim, int phase)
{
    // Only the first track is used, and Attach required it to be the only one; the pose at the
    // start time is applied at once, before the first Update.
    mCurrent = std::make_unique<animation::LayerAnim>(*anim.tracks.front(), *mDialog->GetRootLayer());
    mTime = anim.startTime;
    mEndTime = anim.endTime;
    mCurrent->Apply(mTime);
    mPhase = phase;
}

void DialogAnimEffects::PlayShow()
{
    if (!mDialog || !mShowAnim) return;
    Start(*mShowAnim, Showing);
}

void DialogAnimEffects::PlayHide()
{
    if (mPhase == Showing) {
        mHidePending = 1;
        return;
    }
    if (!mDialog || !mHideAnim) return;
    Start(*mHideAnim, Hiding);
}

KVResultEnum DialogAnimEffects::Update(float dt)
{
    if (mPhase != Showing && mPhase != Hiding) return KV_OK;
    // The dialog went away through DetachDialog while an animation was playing, so the animation
    // stops and no one is notified.
    if (!mDialog) {
        mCurrent.reset();
        mPhase = Hidden;
        return KV_OK;
    }
    // Clamping makes the last Apply land exactly on the end pose: at time 0.9 of 1.0 with dt 0.25,
    // the pose at 1.0 is applied and the phase ends.
    mTime = std::min(mTime + dt, mEndTime);
    mCurrent->Apply(mTime);
    // `!(<)` also ends an animation whose times are not numbers.
    if (!(mTime < mEndTime)) {
        mCurrent.reset();
        if (mPhase == Showing) {
            mPhase = Shown;
            NotifyShown();
            if (mHidePending) {
                mHidePending = 0;
                PlayHide();
            }
        } else {
            mPhase = Hidden;
            NotifyHidden();
            Finish();
        }
    }
    return KV_OK;
}

} // namespace widget
