#pragma once
#include "Core/App/SDL/ThreadSDL.h"

namespace app {

// The thread task under its portable name.
class Thread : public ThreadSDL {
public:
    using ThreadSDL::ThreadSDL;
};

} // namespace app
