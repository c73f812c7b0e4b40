/*
 * Declares a layer whose bounds are an explicit rectangle and which reports a hit at every point
 * inside it.
 */
#pragma once
#include "Core/Layer/Layer.h"

namespace layer {

// An invisible rectangle that catches the mouse everywhere inside it.
class RectHitLayer : public Layer {
public:
    RectHitLayer() { hasBounds = 1; }
    RectHitLayer(float x, float y, float width, float height) : RectHitLayer() { SetRect(x, y, width, height); }

    void SetRect(float x, float y, float width, float height);
    const float* GetRect() const { return mRect; }

    // Bounds run corner to corner on z 0: SetRect(10, 20, 30, 40) gives (10, 20) to (40, 60).
    void UpdateBounds() override { ownBounds.Set(mRect[0], mRect[1], 0, mRect[0] + mRect[2], mRect[1] + mRect[3], 0); }
    bool HitTestPixel(const Point3&) const override { return true; }

private:
    float mRect[4] = {0, 0, 0, 0};
};

} // namespace layer
