#pragma once
#include "Core/Layer/Layer.h"
#include "Core/Render/TextOptions.h"
#include "Core/Resource/ResourceHandle.h"

#include <string>

namespace render {
class Font;
}

namespace layer {

// A string laid out with a bitmap font. The anchor places the text's box
// against the layer's origin (x: 0 left, 1 right, 2 centre; y: 0 top,
// 1 bottom, 2 middle, 3 baseline). Anywhere inside its box is a hit.
class TextLayer : public Layer {
public:
    TextLayer() { hasBounds = 1; }

    void SetFont(resource::ResourceHandle<render::Font> font);
    render::Font* GetFont() const { return mFont.Get(); }
    void SetText(std::u16string text);
    const std::u16string& GetText() const { return mText; }
    void SetOptions(const render::TextOptions& options);
    const render::TextOptions& GetOptions() const { return mOptions; }
    void SetAnchor(uint8_t anchorX, uint8_t anchorY);
    // Overrides the options' flag of the same name.
    void SetAlignToWidest(bool value);

    // Moves the layer so that its box starts on whole units (crisp glyphs).
    void SnapToPixels();

    KVResultEnum Draw(render::Graphics* graphics) override;
    void UpdateBounds() override;
    bool HitTestPixel(const Point3&) const override { return true; }

private:
    // The laid-out box in the layer's space; false without font or text.
    bool Measure(float box[4]) const;
    render::TextOptions EffectiveOptions() const;

    resource::ResourceHandle<render::Font> mFont;
    std::u16string mText;
    render::TextOptions mOptions;
    uint8_t mAnchorX = 0;
    uint8_t mAnchorY = 0;
    uint8_t mAlignToWidest = 1;
};

} // namespace layer
