#pragma once
#include "Core/Render/Graphics.h"

namespace layer {

class Layer;

// Sets the context up for one layer's content (its world transform, shader
// mode and tint, colour with the layer's draw opacity, blend mode) and puts
// the previous state back when it goes.
class LayerDrawScope {
public:
    LayerDrawScope(render::Graphics& graphics, const Layer& layer, bool allowAdditive = true);
    ~LayerDrawScope();
    LayerDrawScope(const LayerDrawScope&) = delete;
    LayerDrawScope& operator=(const LayerDrawScope&) = delete;

private:
    render::Graphics& mGraphics;
    float mColour[4];
    float mTint;
    int mShaderMode;
    render::ShaderTextured* mShader;
    int32_t mBlendMode;
    const render::AffineTransform2D* mWorld;
};

} // namespace layer
