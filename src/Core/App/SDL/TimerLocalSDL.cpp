/*
 * Frame timer: each Tick turns the counter ticks since the previous one into seconds.
 */
#include "Core/App/SDL/TimerLocalSDL.h"

#include <SDL.h>

namespace app {

TimerLocalSDL::TimerLocalSDL() : mFrequency(SDL_GetPerformanceFrequency()), mPrevious(SDL_GetPerformanceCounter())
{
}

float TimerLocalSDL::Tick()
{
    const uint64_t counter = SDL_GetPerformanceCounter();
    // Example: 16,000 ticks at 1,000,000 per second give 0.016 s.
    mBase.SetDt(static_cast<float>(static_cast<double>(counter - mPrevious) / static_cast<double>(mFrequency)));
    mPrevious = counter;
    return mBase.GetDt();
}

} // namespace app
