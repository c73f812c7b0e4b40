#pragma once
#include "Core/Layer/HitTestListener.h"

namespace widget {

// Swallows every event that hits its layer: a direct hit leaves the state
// "consumed", so nothing below the layer sees the event.
class TrapHitTestListener : public layer::HitTestListener {};

} // namespace widget
