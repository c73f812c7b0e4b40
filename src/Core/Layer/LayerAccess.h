#pragma once
#include "Core/Layer/HitTestListener.h"

namespace layer {

// A listener that reads the hit it is handling through named accessors.
class LayerAccess : public HitTestListener {
public:
    Layer* GetHitLayer() const { return hitLayer; }
    Layer* GetHandlerLayer() const { return handlerLayer; }
    const Point3& GetHitPoint() const { return hitPoint; }
    Point3 GetScreenPoint() const { return {screenPoint[0], screenPoint[1], 0}; }
};

} // namespace layer
