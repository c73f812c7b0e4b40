#pragma once
#include "Core/Base/Result.h"

namespace widget {

class Slider;

// Told before a slider takes a new value; a failure keeps the old value.
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual KVResultEnum OnValueChanging(Slider* slider, int value) { return KV_OK; }
    virtual KVResultEnum OnValueChanging(Slider* slider, float value) { return KV_OK; }
};

} // namespace widget
