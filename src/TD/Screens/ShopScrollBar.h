#pragma once
#include "TD/View/TDFrameEntry.h"

// The shop list's scroll bar: a bar with a slider whose place shows the
// scroll position, 0 at the top and 1 at the bottom. The slider can be
// dragged along the bar.
class ShopScrollBar {
public:
    static constexpr float kSliderTop = 262.0f, kTravel = 234.0f;
    // The pointer's range while dragging; the slider's top lies 30 above the pointer.
    static constexpr float kDragTop = 292.0f, kDragBottom = 526.0f, kGrip = 30.0f;

    ShopScrollBar(TDFrameEntry bar, TDFrameEntry slider);

    float Position() const { return mPosition; }
    // Clamped to [0, 1]; the slider follows.
    void SetPosition(float position);
    const TDFrameEntry& Slider() const { return mSlider; }
    const TDFrameEntry& Bar() const { return mBar; }

    // A press strictly inside the slider starts a drag.
    void OnMouseDown(float x, float y);
    // While dragging: the position follows the pointer; true when it moved.
    bool OnDrag(float y);
    void OnMouseUp() { dragging = false; }

    bool dragging = false;
    bool shown = false;

private:
    TDFrameEntry mBar, mSlider;
    float mPosition = 0.0f;
};
