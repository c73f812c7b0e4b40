/*
 * Keeps a slider's float value against its limits, asking the listener before each change. By
 * default the listener is the slider itself, which forwards to the matching delegate when one is
 * set.
 */
#include "Core/Widget/Slider.h"

#include <algorithm>
#include <cmath>

namespace widget {

Slider::Slider(layer::Layer* layer, bool ownsLayer) : Widget(layer, ownsLayer), mSliderListener(this)
{
    SetTakesCapture(true);
}

void Slider::SetLimits(int minimum, int maximum, float range)
{
    mMinimum = minimum;
    mMaximum = maximum;
    mRange = range;
}

KVResultEnum Slider::SetValue(float value, bool notify)
{
    // A failed listener returns early, so mValue keeps its old value and the skin is not
    // refreshed.
    if (mSliderListener) KV_RETURN_IF_FAILED(mSliderListener->OnValueChanging(this, value));
    mValue = value;
    if (notify) OnValueRefresh();
    return KV_OK;
}

KVResultEnum Slider::SetIntValue(int value, bool notify)
{
    if (mSliderListener) KV_RETURN_IF_FAILED(mSliderListener->OnValueChanging(this, value));
    const int span = mMaximum - mMinimum;
    // E.g. limits 0..10 with range 1: value 5 gives 5/10*1 = 0.5; equal limits give 0.
    mValue = span == 0 ? 0.0f : float(value - mMinimum) / float(span) * mRange;
    if (notify) OnValueRefresh();
    return KV_OK;
}

float Slider::GetFraction() const
{
    // A zero range, or a quotient that is infinite or NaN, counts as the start of the travel.
    if (!(mRange != 0) || !std::isfinite(mValue / mRange)) return 0.0f;
    return std::clamp(mValue / mRange, 0.0f, 1.0f);
}

int Slider::GetIntValue() const
{
    // Rounds to the nearest step: fraction 0.25 over 0..10 gives 2.5, which rounds to 3.
    return mMinimum + static_cast<int>(std::lround(GetFraction() * float(mMaximum - mMinimum)));
}

float Slider::FractionAt(float position, float length)
{
    // A track of zero or negative length, or a position that is not finite, maps to the start.
    if (!(length > 0) || !std::isfinite(position)) return 0.0f;
    return std::clamp(position / length, 0.0f, 1.0f);
}

KVResultEnum Slider::OnValueChanging(Slider* slider, int value)
{
    return mIntDelegate && *mIntDelegate ? (*mIntDelegate)(slider, value) : KV_OK;
}

KVResultEnum Slider::OnValueChanging(Slider* slider, float value)
{
    return mFloatDelegate && *mFloatDelegate ? (*mFloatDelegate)(slider, value) : KV_OK;
}

} // namespace widget
