/*
 * Keeps the scroll position in [0, 1] and places the slider from it. A drag starts only when
 * OnMouseDown hits the shown slider, and then OnDrag maps the pointer back to a position.
 */
#include "TD/Screens/ShopScrollBar.h"

#include <algorithm>

ShopScrollBar::ShopScrollBar(TDFrameEntry bar, TDFrameEntry slider) : mBar(std::move(bar)), mSlider(std::move(slider))
{
    SetPosition(0.0f);
}

void ShopScrollBar::SetPosition(float position)
{
    mPosition = std::clamp(position, 0.0f, 1.0f);
    mSlider.y = kSliderTop + kTravel * mPosition;
}

void ShopScrollBar::OnMouseDown(float x, float y)
{
    dragging = shown && x > mSlider.x && x < mSlider.x + mSlider.width && y > mSlider.y &&
               y < mSlider.y + mSlider.height;
}

bool ShopScrollBar::OnDrag(float y)
{
    if (!dragging) return false;
    const float held = std::clamp(y, kDragTop, kDragBottom);
    // For example, a pointer at 409 gives (409 - 292) / 234 = 0.5 and a slider top of 379, which
    // matches SetPosition(0.5).
    mPosition = (held - kDragTop) / kTravel;
    mSlider.y = held - kGrip;
    return true;
}
