/*
 * Draws a slider's fill picture from its left edge, cropped to a visible width that is held within
 * the picture's width.
 */
#include "TD/Screens/SliderLayer.h"

#include "Core/Layer/LayerDrawScope.h"

#include <algorithm>

SliderLayer::SliderLayer(render::Image image) : mImage(std::move(image))
{
    SetHitTestable(false);
}

void SliderLayer::SetVisibleWidth(float width)
{
    mVisibleWidth = std::clamp(width, 0.0f, float(mImage.Width()));
}

KVResultEnum SliderLayer::Draw(render::Graphics* graphics)
{
    // The negated comparison also skips a NaN width, which std::clamp passes through.
    if (!mImage || !graphics || !(mVisibleWidth > 0)) return KV_OK;
    layer::LayerDrawScope scope(*graphics, *this);
    const float height = float(mImage.Height());
    const float source[4] = {0, 0, mVisibleWidth, height};
    return graphics->DrawImagePart(mImage, source, 0, 0, mVisibleWidth, height).Finish();
}
