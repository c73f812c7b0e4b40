#pragma once
#include "Core/Render/AffineTransform2D.h"
#include "Core/Render/Image.h"

#include <string>

namespace render {
class ParticleEmitter;
class ShaderTextured;
} // namespace render

// One picture of a layout placed on the field, and the element of the
// battlefield's per-frame draw lists: artwork pieces, spots, towers, enemies,
// their shadows and the impact effects all become entries that are sorted by
// depth and drawn in one pass.
struct TDFrameEntry {
    render::Image image;            // invalid for an entry that draws an emitter
    std::string name;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;   // layout rectangle
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    render::AffineTransform2D transform;   // placement of the picture's centre
    bool flip = false;
    bool additive = false;
    render::ShaderTextured* shader = nullptr;   // null: the plain textured shader
    float color2[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    render::ParticleEmitter* emitter = nullptr; // drawn instead of the picture; not owned
    float depth = 0.0f;
    // Layout entries of screens: the layer order of the record, whether the
    // picture loaded, and whether the screen currently shows it.
    int layer = 0;
    bool visible = true;
    bool shown = true;
};
