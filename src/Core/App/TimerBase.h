#pragma once

namespace app {

// The portable part of a frame timer: the seconds of the last tick.
class TimerBase {
public:
    float GetDt() const { return mDt; }
    void SetDt(float dt) { mDt = dt; }

private:
    float mDt = 0.0f;
};

} // namespace app
