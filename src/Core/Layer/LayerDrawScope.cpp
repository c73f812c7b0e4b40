/*
 * Swaps the graphics context's draw state for one layer's for the life of a scope: the constructor
 * records colour, tint, shader mode and textured shader, blend mode and world transform, then
 * applies the layer's own. The destructor writes every recorded value back, so scopes can nest.
 */
#include "Core/Layer/LayerDrawScope.h"

#include "Core/Layer/Layer.h"
#include "Core/Render/Render.h"

#include <algorithm>

namespace layer {

LayerDrawScope::LayerDrawScope(render::Graphics& graphics, const Layer& layer, bool allowAdditive)
    : mGraphics(graphics), mTint(graphics.Tint()), mShaderMode(graphics.GetShaderMode()),
      mShader(graphics.GetTexturedShader()), mBlendMode(graphics.State().blendMode), mWorld(graphics.WorldTransform())
{
    std::copy(graphics.Colour(), graphics.Colour() + 4, mColour);
    graphics.SetWorldTransform(&layer.worldTransform.drawTransform);
    if (layer.tintEnabled) {
        graphics.SetShaderMode(render::Graphics::ShaderTexturedTint);
        graphics.SetTint(layer.tint);
    } else {
        graphics.SetShaderMode(render::Graphics::ShaderTexturedMult);
    }
    graphics.SetColour(layer.colour[0], layer.colour[1], layer.colour[2], layer.GetDrawOpacity());
    // Passing allowAdditive false forces alpha blending whatever the layer asks for.
    graphics.SetBlendMode(allowAdditive && layer.additive ? render::BlendAdditive : render::BlendAlpha);
}

LayerDrawScope::~LayerDrawScope()
{
    mGraphics.SetColour(mColour[0], mColour[1], mColour[2], mColour[3]);
    mGraphics.SetTint(mTint);
    // A custom shader is known only by its pointer, so it is put back directly rather than through
    // the mode.
    if (mShaderMode == render::Graphics::ShaderCustom)
        mGraphics.SetCustomShader(mShader);
    else
        mGraphics.SetShaderMode(mShaderMode);
    mGraphics.SetBlendMode(mBlendMode);
    mGraphics.SetWorldTransform(mWorld);
}

} // namespace layer
