#pragma once
#include "Core/Widget/SliderListener.h"
#include "Core/Widget/Widget.h"

#include <functional>
#include <memory>

namespace widget {

// A value on a travel: a float in [0, range] and its integer form in
// [minimum, maximum]. The skin maps the knob's position to the value with
// FractionAt and back with GetFraction. A travel of zero length (range 0,
// maximum equal to minimum, or a knob track of no length) maps every
// position to the start instead of dividing by zero.
class Slider : public Widget, public SliderListener {
public:
    using IntDelegate = std::function<KVResultEnum(Slider*, int)>;
    using FloatDelegate = std::function<KVResultEnum(Slider*, float)>;

    Slider(layer::Layer* layer, bool ownsLayer);

    // Asks the listener first; stores the value and, with `notify`, refreshes the skin.
    KVResultEnum SetValue(float value, bool notify = true);
    KVResultEnum SetIntValue(int value, bool notify = true);
    float GetValue() const { return mValue; }
    // The integer form of the current value.
    int GetIntValue() const;

    void SetLimits(int minimum, int maximum, float range);
    int GetMinimum() const { return mMinimum; }
    int GetMaximum() const { return mMaximum; }
    float GetRange() const { return mRange; }

    // Where the value stands on the travel, in [0, 1].
    float GetFraction() const;
    // The fraction of a knob position `position` along a track of `length` units, in [0, 1].
    static float FractionAt(float position, float length);

    void SetSliderListener(SliderListener* listener) { mSliderListener = listener; }
    void SetIntDelegate(std::shared_ptr<IntDelegate> d) { mIntDelegate = std::move(d); }
    void SetFloatDelegate(std::shared_ptr<FloatDelegate> d) { mFloatDelegate = std::move(d); }

    // The slider's own listener part forwards to the delegates.
    KVResultEnum OnValueChanging(Slider* slider, int value) override;
    KVResultEnum OnValueChanging(Slider* slider, float value) override;

protected:
    // The skin moves its knob here.
    virtual void OnValueRefresh() {}

private:
    SliderListener* mSliderListener;
    std::shared_ptr<IntDelegate> mIntDelegate;
    std::shared_ptr<FloatDelegate> mFloatDelegate;
    int mMinimum = 0;
    int mMaximum = 0;
    float mRange = 1.0f;
    float mValue = 0.0f;
};

} // namespace widget
