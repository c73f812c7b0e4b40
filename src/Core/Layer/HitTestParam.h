#pragma once
#include "Core/Layer/Geometry.h"

#include <cstdint>

namespace layer {

class Layer;
class HitTestListener;

// How a hit test goes on after a listener has seen an event.
enum HitTestState : int {
    HitConsumed = 0, // stop
    HitContinue = 1, // keep testing lower layers and lower frames
    HitStopAt = 2,   // unwind to the handler's layer and go on testing from that layer itself
};

// What a listener is told about the hit it receives.
struct HitTestParam {
    Layer* hitLayer = nullptr;
    Point3 localPoint;
    Layer* handlerLayer = nullptr;
    Point3 screenPoint;
    HitTestListener* listener = nullptr;
    int state = HitContinue;
    uint8_t propagated = 0;
    uint8_t handled = 0;
};

} // namespace layer
