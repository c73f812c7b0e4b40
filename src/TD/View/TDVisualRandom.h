#pragma once
#include <cstdint>

// The presentation's own random numbers (ambient timing, beam phases). The
// game-wide generator belongs to the battle: a battle must play the same
// whether or not it is drawn, so drawing never draws from it.
class TDVisualRandom {
public:
    explicit TDVisualRandom(uint32_t seed = 0x9E3779B9u) : mState(seed ? seed : 1u) {}

    // A value in [0, 1).
    float Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<float>(mState >> 8) * (1.0f / 16777216.0f);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t mState;
};
