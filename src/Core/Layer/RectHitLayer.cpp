/*
 * Storing a new rectangle marks the bounds dirty so they are recomputed.
 */
#include "Core/Layer/RectHitLayer.h"

namespace layer {

void RectHitLayer::SetRect(float x, float y, float width, float height)
{
    mRect[0] = x, mRect[1] = y, mRect[2] = width, mRect[3] = height;
    MarkBoundsDirty();
}

} // namespace layer
