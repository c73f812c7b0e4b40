#pragma once
#include "Core/Gui/GameControl.h"
#include "Core/Widget/Slider.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

#include <memory>
#include <string>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class ParticlesLayer;
} // namespace layer
namespace render {
class Render;
}
class SliderLayer;

// The game's skinned slider: a frame picture, a knob that travels along a
// bar, and the bar filled up to the knob. Dragging the knob moves it with the
// pointer; a press elsewhere on the frame slides the knob there with an eased
// motion at 200 pixels a second. The value is linear in the knob's centre x
// between its travel limits, over [0, range].
class GalloxSlider : public gui::GameControl, public widget::Slider, public widget::WidgetListener {
public:
    GalloxSlider();
    ~GalloxSlider() override;

    // The frame, knob and bar entries of `folder` (not owned). Fails when one
    // is missing or when the knob is too wide for the bar (no travel left).
    KVResultEnum Build(render::Render* render, file::ImageContainer* folder, const std::u16string& frame,
                       const std::u16string& knob, const std::u16string& bar);

    // Pointer in the control's parent space. A press on the knob starts a
    // drag, one elsewhere on the frame a slide.
    void PressAt(float x, bool onKnob);
    void DragTo(float x);
    void Release();
    // Advances a slide and the knob's fade and glint.
    void Advance(float dt);

    float KnobX() const { return mKnobX; }
    float MinX() const { return mMinX; }
    float MaxX() const { return mMaxX; }
    bool IsDragging() const { return mDragging; }
    bool IsSliding() const { return mSliding; }
    float SlideDuration() const { return mDuration; }
    float PressFade() const { return mPressFade; }
    float BarVisibleWidth() const;

    static constexpr float kSlideSpeed = 200.0f, kPressRate = 10.0f;

    KVResultEnum OnUpdate(float dt) override;
    KVResultEnum OnWidgetMouseDown(widget::Widget* widget, const layer::Point3& point, int button) override;
    KVResultEnum OnWidgetMouseUp(widget::Widget* widget, const layer::Point3& point, int button) override;
    KVResultEnum OnWidgetMouseDrag(widget::Widget* widget, const layer::Point3& point) override;

protected:
    void OnValueRefresh() override;

private:
    // Tells the slider which picture the press was on.
    class PartListener : public widget::WidgetHitTestListener {
    public:
        PartListener(GalloxSlider& slider, bool knob) : WidgetHitTestListener(&slider), mSlider(slider), mKnob(knob) {}
        KVResultEnum OnMouseDown(const layer::Point3& point, int button) override;

    private:
        GalloxSlider& mSlider;
        bool mKnob;
    };

    // The pointer's x in the control's parent space.
    float PointerX() const;
    void PlaceKnob(float x);
    // The knob moved by the player: the value follows, with notification.
    void FollowKnob();

    PartListener mKnobListener{*this, true};
    PartListener mFrameListener{*this, false};
    layer::ImageLayer* mFrame = nullptr;
    layer::ImageLayer* mKnob = nullptr;
    std::unique_ptr<SliderLayer> mBar;
    std::unique_ptr<layer::ParticlesLayer> mGlint;
    float mBarX = 0.0f, mKnobY = 0.0f;
    float mMinX = 0.0f, mMaxX = 0.0f, mKnobX = 0.0f;
    float mGrabOffset = 0.0f;
    bool mPressedOnKnob = false, mDragging = false, mSliding = false;
    float mSlideStart = 0.0f, mSlideTarget = 0.0f, mDuration = 0.0f, mElapsed = 0.0f;
    float mPressFade = 0.0f;
};
