#pragma once
#include "Core/Layer/Layer.h"
#include "Core/Render/Image.h"

// A slider's filled bar: its picture drawn from its left edge up to a
// visible width, the rest cropped away. Never hit-tested.
class SliderLayer : public layer::Layer {
public:
    explicit SliderLayer(render::Image image);

    // Clamped to [0, picture width].
    void SetVisibleWidth(float width);
    float VisibleWidth() const { return mVisibleWidth; }

    KVResultEnum Draw(render::Graphics* graphics) override;

private:
    render::Image mImage;
    float mVisibleWidth = 0.0f;
};
