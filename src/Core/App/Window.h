#pragma once
#include "Core/App/SDL/WindowSDL.h"

namespace app {

// The window type the rest of the engine uses.
class Window : public WindowSDL {
public:
    int GetWidth() const { return GetClientWidth(); }
    int GetHeight() const { return GetClientHeight(); }
};

} // namespace app
