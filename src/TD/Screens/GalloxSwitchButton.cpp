/*
 * Gives the GalloxButton's normal and highlighted pictures a third, inactive picture and blends
 * all three from two fades. Build has the base class create the normal and highlighted pictures,
 * then adds the inactive one. OnUpdate moves mInactiveFade toward the inactive flag before the
 * base update runs. ApplyFades turns mHoverFade and mInactiveFade into the three opacities and the
 * button's scale.
 */
#include "TD/Screens/GalloxSwitchButton.h"

#include "Core/File/Layout/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"

#include <cmath>
#include <numbers>

KVResultEnum GalloxSwitchButton::Build(render::Render* render, file::ImageContainer* folder,
                                       const std::u16string& normal, const std::u16string& inactive,
                                       const std::u16string& highlighted, const std::u16string& extra)
{
    // The normal picture swallows what reaches it; the inactive one lies
    // between it and the highlight and, like the highlight, passes clicks on.
    mNormalHitMode = gui::GameControlHelper::HitTrap;
    KV_RETURN_IF_FAILED(GalloxButton::Build(render, folder, normal, highlighted, extra));
    mInactivePicture = CreatePicture(inactive, gui::GameControlHelper::HitDefault);
    if (!mInactivePicture) return KV_FAIL;
    Listen(mInactivePicture);
    // The highlight stays on top.
    gui::GameControl::AddChild(mHighlighted);
    // Applied with the stored flag, so a state set before Build also reaches the hit-testing of
    // the newly made pictures.
    SetInactive(mInactive);
    ApplyState(StateNormal);
    ApplyFades();
    return KV_OK;
}

void GalloxSwitchButton::SetInactive(bool inactive)
{
    mInactive = inactive;
    if (mInactivePicture) mInactivePicture->SetHitTestable(!inactive);
    if (mHighlighted) mHighlighted->SetHitTestable(!inactive);
}

KVResultEnum GalloxSwitchButton::OnUpdate(float dt)
{
    // The step passed on is rate times frame time: with kInactiveRate 5 and dt 0.016 it is 0.08.
    mInactiveFade = GalloxFadeTowards(mInactiveFade, mInactive ? 1.0f : 0.0f, kInactiveRate * dt);
    return GalloxButton::OnUpdate(dt);
}

void GalloxSwitchButton::ApplyFades()
{
    // Example with d 0.95 and e 0: the highlight is at 0.95, the normal picture at 1 - 0.05 * 10 =
    // 0.5, and the scale is 1 + 0.1 * (0.5 + 0.5 * 0.988) ≈ 1.099.
    const float d = mHoverFade, e = mInactiveFade;
    if (mHighlighted) mHighlighted->SetOpacity((1.0f - e) * d);
    if (mNormal) mNormal->SetOpacity((1.0f - e) * (d > 0.9f ? 1.0f - (d - 0.9f) * 10.0f : 1.0f));
    // The inactive picture reaches full opacity within the first tenth of the fade (e 0.05 gives
    // 0.5), while the other two fade out by the factor 1 - e.
    if (mInactivePicture) mInactivePicture->SetOpacity(e < 0.1f ? e * 10.0f : 1.0f);
    const float scale = 1.0f + 0.1f * (0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * d));
    SetScale(scale, scale);
}
