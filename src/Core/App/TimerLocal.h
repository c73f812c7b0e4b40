#pragma once
#include "Core/App/SDL/TimerLocalSDL.h"

namespace app {

// The frame timer under its portable name.
class TimerLocal : public TimerLocalSDL {};

} // namespace app
