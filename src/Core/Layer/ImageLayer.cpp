#include "Core/Layer/ImageLayer.h"

#include "Core/Layer/LayerDrawScope.h"

#include <cmath>

namespace layer {

namespace {

float AlignOffset(uint8_t align, float size)
{
    if (align == ImageLayer::AlignEnd) return -size;
    if (align == ImageLayer::AlignCentre) return -size / 2;
    return 0;
}

} // namespace

void ImageLayer::SetImage(render::Image image)
{
    mImage = std::move(image);
    MarkBoundsDirty();
}

void ImageLayer::SetAlign(uint8_t alignX, uint8_t alignY)
{
    mAlignX = alignX;
    mAlignY = alignY;
    MarkBoundsDirty();
}

float ImageLayer::OffsetX() const { return AlignOffset(mAlignX, float(mImage.Width())); }
float ImageLayer::OffsetY() const { return AlignOffset(mAlignY, float(mImage.Height())); }

void ImageLayer::UpdateBounds()
{
    if (!mImage) {
        ownBounds.Clear();
        return;
    }
    const float x = OffsetX(), y = OffsetY();
    ownBounds.Set(x, y, 0, x + float(mImage.Width()), y + float(mImage.Height()), 0);
}

bool ImageLayer::HitTestPixel(const Point3& local) const
{
    // Pixel (i, j) covers [i, i + 1) × [j, j + 1); whole pixel indexes map
    // exactly onto the mask whether or not the picture sits on a shared page.
    return mImage.HitTestPixel(std::floor(local.x - OffsetX()), std::floor(local.y - OffsetY()));
}

KVResultEnum ImageLayer::Draw(render::Graphics* graphics)
{
    if (!mImage || !graphics) return KV_OK;
    LayerDrawScope scope(*graphics, *this);
    auto param = graphics->DrawImage(mImage);
    param->alignX = mAlignX;
    param->alignY = mAlignY;
    return param.Finish();
}

} // namespace layer
