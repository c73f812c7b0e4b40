/*
 * Transform setters compare the new value exactly and, only when it differs, flag the world
 * transform and the bounds dirty, so repeating a value does no work.
 */
#include "Core/Layer/Drawable.h"

namespace layer {

void Drawable::SetPosition(float x, float y, float z)
{
    if (position.x == x && position.y == y && position.z == z) return;
    position = {x, y, z};
    MarkTransformDirty();
}

void Drawable::SetRotation(float x, float y, float z)
{
    if (rotation.x == x && rotation.y == y && rotation.z == z) return;
    rotation = {x, y, z};
    MarkTransformDirty();
}

void Drawable::SetScale(float x, float y, float z)
{
    if (scale.x == x && scale.y == y && scale.z == z) return;
    scale = {x, y, z};
    MarkTransformDirty();
}

// Colour affects neither the transform nor the bounds, so nothing is flagged.
void Drawable::SetColour(float r, float g, float b, float a)
{
    colour[0] = r, colour[1] = g, colour[2] = b, colour[3] = a;
}

} // namespace layer
