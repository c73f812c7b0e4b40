#pragma once
#include <SDL_scancode.h>

namespace input {

// The virtual key of a physical key (0 for keys the engine has no number for).
int VirtualKeyForScancode(SDL_Scancode scancode);

} // namespace input
