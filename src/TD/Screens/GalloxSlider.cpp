/*
 * The slider is built from layout entries, and its knob position and widget value are kept in
 * step. Build derives the knob's travel limits from the bar and knob rectangles. It creates the
 * frame, bar and knob with their part listeners, adds an optional particle glint and parks the
 * knob at the minimum. A PartListener records whether a press hit the knob; OnWidgetMouseDown,
 * Drag and Up then call PressAt, DragTo and Release, and Advance runs the eased slide each frame.
 * PlaceKnob moves the knob, the glint and the bar fill together. FollowKnob turns the knob
 * position into the value, and OnValueRefresh moves the knob when the value is set from elsewhere.
 */
#include "TD/Screens/GalloxSlider.h"

#include "Core/Base/Log.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Widget/FrameManager.h"
#include "TD/Screens/GalloxButton.h"
#include "TD/Screens/SliderLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

GalloxSlider::GalloxSlider() : widget::Slider(this, false)
{
    // Slider events come back to this object's widget-listener handlers.
    widget::Slider::SetListener(this);
}

GalloxSlider::~GalloxSlider() = default;

KVResultEnum GalloxSlider::Build(render::Render* render, file::ImageContainer* folder, const std::u16string& frame,
                                 const std::u16string& knob, const std::u16string& bar)
{
    const base::ImageInfo* knobInfo = folder ? folder->FindImage(knob) : nullptr;
    const base::ImageInfo* barInfo = folder ? folder->FindImage(bar) : nullptr;
    if (!knobInfo || !barInfo) {
        if (folder) KV_LOG(u"Layout %s lacks the slider pictures '%s' or '%s'\n") << folder->GetRootPath() << knob << bar;
        return KV_FAIL;
    }
    const float knobWidth = knobInfo->rect[2];
    mBarX = barInfo->rect[0];
    mMinX = mBarX + knobWidth / 2;
    // Example: a bar at x 100 that is 300 wide with a 40-wide knob gives a minimum of 120 and a
    // maximum of 100 + 300 - 20 - 2 = 378, a travel of 258.
    mMaxX = mBarX + barInfo->rect[2] - knobWidth / 2 - 2;
    // Without travel every knob position would map to one value and a click
    // could never move it: such a slider is a layout fault.
    if (!(mMaxX > mMinX)) {
        KV_LOG(u"Layout %s: the slider knob '%s' is too wide for its bar '%s'\n") << folder->GetRootPath() << knob
                                                                                 << bar;
        return KV_FAIL;
    }
    KV_RETURN_IF_FAILED(Helper().Init(render, folder, false, nullptr, nullptr, this));
    KV_RETURN_IF_FAILED(Helper().CreateImage(frame, gui::GameControlHelper::HitDefault, this, &mFrame));
    // Presses on the frame are tagged as not on the knob, so they start a slide.
    mFrame->SetListener(&mFrameListener);

    render::Image barImage;
    // A null render also fails here, with a log.
    if (!render || render->LoadImage(bar, folder, barImage) != KV_OK) {
        KV_LOG(u"Layout %s: the slider bar '%s' cannot be loaded\n") << folder->GetRootPath() << bar;
        return KV_FAIL;
    }
    mBar = std::make_unique<SliderLayer>(barImage);
    // Like the knob and the glint, the bar is placed in control-local coordinates: layout position
    // minus the control's position.
    mBar->SetPosition(mBarX - position.x, barInfo->rect[1] - position.y);
    gui::GameControl::AddChild(mBar.get());

    KV_RETURN_IF_FAILED(Helper().CreateImage(knob, gui::GameControlHelper::HitDefault, this, &mKnob));
    mKnob->SetListener(&mKnobListener);
    // With the knob centred, mKnobX is its centre, which is what the value maps.
    mKnob->SetAlign(layer::ImageLayer::AlignCentre, layer::ImageLayer::AlignCentre);
    mKnobY = knobInfo->rect[1] + knobInfo->rect[3] / 2;

    // The glint is optional; without an emitter the slider works without it.
    if (std::unique_ptr<render::ParticleEmitter> emitter = render::ParticleSystem::Instance().CreateEmitter("blik_1")) {
        emitter->SetLoopMode(2);
        emitter->SetState(render::ParticleEmitter::Playing);
        mGlint = std::make_unique<layer::ParticlesLayer>(emitter.release(), true);
        mGlint->SetHitTestable(false);
        gui::GameControl::AddChild(mGlint.get());
    }
    // Only the knob is placed here; the value is not set, because FollowKnob is not called.
    PlaceKnob(mMinX);
    return KV_OK;
}

float GalloxSlider::BarVisibleWidth() const
{
    return mBar ? mBar->VisibleWidth() : 0.0f;
}

void GalloxSlider::PlaceKnob(float x)
{
    // The bar fill runs from the bar's left edge to the knob's centre: with the knob at 120 and
    // the bar at 100, 20 pixels show.
    mKnobX = std::clamp(x, mMinX, mMaxX);
    if (mKnob) mKnob->SetPosition(mKnobX - position.x, mKnobY - position.y);
    if (mGlint) mGlint->SetPosition(mKnobX - position.x, mKnobY - position.y);
    if (mBar) mBar->SetVisibleWidth(mKnobX - mBarX);
}

void GalloxSlider::FollowKnob()
{
    // Example: with travel 120..378, a knob at 249 gives fraction 0.5, so the value becomes half
    // the range.
    const float fraction = widget::Slider::FractionAt(mKnobX - mMinX, mMaxX - mMinX);
    SetValue(GetRange() * fraction, false);
}

void GalloxSlider::OnValueRefresh()
{
    // The guard keeps a slider without travel limits from moving; with the limits above, fraction
    // 0.25 puts the knob at 184.5.
    if (mMaxX > mMinX) PlaceKnob(mMinX + GetFraction() * (mMaxX - mMinX));
}

void GalloxSlider::PressAt(float x, bool onKnob)
{
    mPressedOnKnob = onKnob;
    if (onKnob) {
        mSliding = false;
        mDragging = true;
        // The grab offset keeps the knob at the same place under the pointer: a press at 255 on a
        // knob at 249 gives 6, so dragging to 300 puts the knob at 294.
        mGrabOffset = x - mKnobX;
        return;
    }
    mSlideStart = mKnobX;
    mSlideTarget = std::clamp(x, mMinX, mMaxX);
    // Example: from 120 to 320 takes 200 / 200 = 1 s.
    mDuration = std::fabs(mSlideTarget - mSlideStart) / kSlideSpeed;
    mElapsed = 0.0f;
    // A knob already on the spot has nowhere to go: no slide of zero length
    // (its easing would divide by a zero duration).
    mSliding = mDuration > 0.0f;
    if (!mSliding) {
        PlaceKnob(mSlideTarget);
        FollowKnob();
    }
}

void GalloxSlider::DragTo(float x)
{
    // Only a press on the knob makes moves drag it.
    if (!mDragging) return;
    PlaceKnob(x - mGrabOffset);
    FollowKnob();
}

void GalloxSlider::Release()
{
    // A release after a drag pushes the final value once more; a slide in progress keeps running.
    if (mDragging) FollowKnob();
    mDragging = false;
    mPressedOnKnob = false;
}

void GalloxSlider::Advance(float dt)
{
    if (mSliding) {
        mElapsed += dt;
        if (mElapsed >= mDuration) {
            mSliding = false;
            PlaceKnob(mSlideTarget);
        } else {
            // Half-cosine easing: slow at both ends; halfway through the time the knob is halfway
            // along.
            const float eased = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * mElapsed / mDuration);
            PlaceKnob(mSlideStart + (mSlideTarget - mSlideStart) * eased);
        }
        // The value follows the knob on every frame of the slide, including the last.
        FollowKnob();
    }
    const bool held = mDragging && !mSliding;
    // The knob shrinks by up to 5% only while dragged, reaching full in 0.1 s.
    mPressFade = GalloxFadeTowards(mPressFade, held ? 1.0f : 0.0f, kPressRate * dt);
    if (mKnob) mKnob->SetScale(1.0f - 0.05f * mPressFade, 1.0f - 0.05f * mPressFade);
    // The glint's emitter is advanced here by the slider's own update.
    if (mGlint && mGlint->GetEmitter()) mGlint->GetEmitter()->Update(dt);
}

KVResultEnum GalloxSlider::OnUpdate(float dt)
{
    Advance(dt);
    return KV_OK;
}

float GalloxSlider::PointerX() const
{
    const widget::FrameManager* manager = GetManager();
    const float parentX = gui::GameControl::GetParent() ? gui::GameControl::GetParent()->position.x : 0.0f;
    // Without a manager the knob's own x is used, so a press on the frame has zero length and only
    // re-sends the current value.
    return manager ? manager->GetMousePosition().x - parentX : mKnobX;
}

KVResultEnum GalloxSlider::PartListener::OnMouseDown(const layer::Point3& point, int button)
{
    // The part is known before the widget hears of the press.
    mSlider.mPressedOnKnob = mKnob;
    // The flag is set before the base class forwards the press, so OnWidgetMouseDown sees it.
    return WidgetHitTestListener::OnMouseDown(point, button);
}

KVResultEnum GalloxSlider::OnWidgetMouseDown(widget::Widget*, const layer::Point3&, int)
{
    // The manager's mouse position is used instead of the event point, so press, drag and knob
    // share the parent space.
    PressAt(PointerX(), mPressedOnKnob);
    return KV_OK;
}

KVResultEnum GalloxSlider::OnWidgetMouseDrag(widget::Widget*, const layer::Point3&)
{
    DragTo(PointerX());
    return KV_OK;
}

KVResultEnum GalloxSlider::OnWidgetMouseUp(widget::Widget* widget, const layer::Point3& point, int button)
{
    Release();
    // The knob drag ends first; the base handler still runs afterwards.
    return widget::WidgetListener::OnWidgetMouseUp(widget, point, button);
}
