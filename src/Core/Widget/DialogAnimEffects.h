#pragma once
#include "Core/Animation/AnimData.h"
#include "Core/Animation/LayerAnim.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Widget/DialogEffects.h"

#include <memory>

namespace widget {

// Plays the show and hide animations of an "Anim" effect onto the dialog's
// root layer. A hide asked for while the show plays waits for the show to end.
class DialogAnimEffects : public DialogEffects {
public:
    enum Phase : int { Idle = 0, Showing = 1, Shown = 2, Hiding = 3, Hidden = 4 };

    // Fails unless both animations load and each has exactly one track.
    KVResultEnum Attach(Dialog* dialog, DialogEffectsData* data) override;
    void PlayShow() override;
    void PlayHide() override;
    KVResultEnum Update(float dt) override;

    int GetPhase() const { return mPhase; }
    float GetTime() const { return mTime; }
    bool IsHidePending() const { return mHidePending != 0; }

private:
    void Start(const animation::AnimData& anim, int phase);

    resource::ResourceHandle<animation::AnimData> mShowAnim;
    resource::ResourceHandle<animation::AnimData> mHideAnim;
    int mPhase = Idle;
    std::unique_ptr<animation::LayerAnim> mCurrent;
    float mTime = 0;
    float mEndTime = 0;
    uint8_t mHidePending = 0;
};

} // namespace widget
