#pragma once
#include "Core/Layer/Layer.h"
#include "Core/Render/Image.h"

namespace layer {

// A picture. Its box starts at the origin, or ends there, or is centred on
// it, per axis (align 0 left/top, 1 right/bottom, 2 centre); hit tests use
// the picture's own solid pixels.
class ImageLayer : public Layer {
public:
    enum Align : uint8_t { AlignStart = 0, AlignEnd = 1, AlignCentre = 2 };

    ImageLayer() { hasBounds = 1; }
    explicit ImageLayer(render::Image image) : ImageLayer() { SetImage(std::move(image)); }

    void SetImage(render::Image image);
    const render::Image& GetImage() const { return mImage; }
    void SetAlign(uint8_t alignX, uint8_t alignY);

    KVResultEnum Draw(render::Graphics* graphics) override;
    void UpdateBounds() override;
    bool HitTestPixel(const Point3& local) const override;

private:
    // Offset of the picture's top-left corner from the layer's origin.
    float OffsetX() const;
    float OffsetY() const;

    render::Image mImage; // the handle keeps the texture alive as long as the layer
    uint8_t mAlignX = AlignStart;
    uint8_t mAlignY = AlignStart;
};

} // namespace layer
