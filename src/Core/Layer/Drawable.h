#pragma once
#include "Core/Base/Result.h"
#include "Core/Layer/Geometry.h"
#include "Core/Render/AffineTransform2D.h"

#include <cstdint>

namespace render {
class Graphics;
}

namespace layer {

// The world matrix of a layer, row vectors: p' = (x, y, z, 1) × M with the
// translation in the last row. `drawTransform` is its projection onto the
// screen plane, in the form the drawing context takes.
struct WorldTransform {
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    render::AffineTransform2D drawTransform;
};

// Placement, appearance and bounds of something drawn: position, rotation
// (radians; flat use turns about z only), scale, colour and opacity relative
// to the parent, plus the cached world transform and bounding boxes.
class Drawable {
public:
    Drawable() = default;
    virtual ~Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    virtual KVResultEnum Draw(render::Graphics* graphics) = 0;
    // Recomputes the own bounds; nothing for content without bounds.
    virtual void UpdateBounds() {}

    // The transform setters flag the world transform and the bounds when the value changes.
    void SetPosition(float x, float y, float z = 0);
    void SetRotation(float x, float y, float z);
    void SetRotationZ(float z) { SetRotation(rotation.x, rotation.y, z); }
    void SetScale(float x, float y, float z = 1);
    void SetOpacity(float value) { opacity = value; }
    void SetVisible(bool value) { visible = value ? 1 : 0; }
    void SetHitTestable(bool value) { hitTestable = value ? 1 : 0; }
    void SetColour(float r, float g, float b, float a);
    void SetTint(float value, bool enabled)
    {
        tint = value;
        tintEnabled = enabled ? 1 : 0;
    }
    void SetAdditive(bool value) { additive = value ? 1 : 0; }
    // Marks the transform (and so the bounds seen by the parent) for recomputation.
    void MarkTransformDirty()
    {
        transformDirty = 1;
        subtreeBoundsValid = 0;
    }
    // Marks the own bounds for recomputation (content changed).
    void MarkBoundsDirty()
    {
        boundsDirty = 1;
        subtreeBoundsValid = 0;
    }

    Point3 position;
    Point3 rotation;
    Point3 scale{1, 1, 1};
    float opacity = 1.0f;
    uint8_t visible = 1;
    uint8_t hitTestable = 1;
    uint8_t transformDirty = 0;
    uint8_t tintEnabled = 0;
    float colour[4] = {1, 1, 1, 1};
    float tint = 0;
    uint8_t additive = 0;
    WorldTransform worldTransform;
    uint8_t hasBounds = 0;
    uint8_t boundsDirty = 1;
    Box3 ownBounds;
    Box3 subtreeBounds;
    uint8_t subtreeBoundsValid = 1;
    Box3 boundsInParent;
};

} // namespace layer
