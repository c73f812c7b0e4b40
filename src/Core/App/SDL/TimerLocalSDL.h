#pragma once
#include "Core/App/TimerBase.h"

#include <cstdint>

namespace app {

// Frame timer over the high-resolution performance counter.
class TimerLocalSDL {
public:
    // Reads the counter's frequency and its current value.
    TimerLocalSDL();

    // Seconds since the previous tick (or construction), exactly as measured:
    // a long stall gives one correspondingly long step, never clamped or smoothed.
    float Tick();
    float GetDt() const { return mBase.GetDt(); }

private:
    TimerBase mBase;
    uint64_t mFrequency;
    uint64_t mPrevious;
};

} // namespace app
