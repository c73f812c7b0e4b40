/*
 * Keeps a font, UTF-16 text, layout options and an anchor for a layer, and marks the bounds dirty
 * on every change so they are measured again. Measuring and drawing send the same effective
 * options and anchor to the font, so the box used for hits matches what is drawn.
 */
#include "Core/Layer/TextLayer.h"

#include "Core/Layer/LayerDrawScope.h"
#include "Core/Render/Font.h"

#include <cmath>

namespace layer {

void TextLayer::SetFont(resource::ResourceHandle<render::Font> font)
{
    mFont = std::move(font);
    MarkBoundsDirty();
}

void TextLayer::SetText(std::u16string text)
{
    // Unchanged text skips the re-measure.
    if (text == mText) return;
    mText = std::move(text);
    MarkBoundsDirty();
}

void TextLayer::SetOptions(const render::TextOptions& options)
{
    mOptions = options;
    MarkBoundsDirty();
}

void TextLayer::SetAnchor(uint8_t anchorX, uint8_t anchorY)
{
    mAnchorX = anchorX;
    mAnchorY = anchorY;
    MarkBoundsDirty();
}

void TextLayer::SetAlignToWidest(bool value)
{
    mAlignToWidest = value ? 1 : 0;
    MarkBoundsDirty();
}

render::TextOptions TextLayer::EffectiveOptions() const
{
    render::TextOptions options = mOptions;
    options.alignToWidest = mAlignToWidest;
    return options;
}

bool TextLayer::Measure(float box[4]) const
{
    if (!mFont || mText.empty()) return false;
    // The font fills box through outBox when the param finishes; any result other than KV_OK
    // counts as no box.
    auto param = mFont->MakeTextParam(mText);
    param->options = EffectiveOptions();
    param->anchorX = mAnchorX;
    param->anchorY = mAnchorY;
    param->outBox = box;
    return param.Finish() == KV_OK;
}

void TextLayer::UpdateBounds()
{
    float box[4];
    // No font, no text or a failed layout leaves the bounds cleared.
    if (!Measure(box)) {
        ownBounds.Clear();
        return;
    }
    ownBounds.Set(box[0], box[1], 0, box[2], box[3], 0);
}

void TextLayer::SnapToPixels()
{
    float box[4];
    if (!Measure(box)) return;
    // Example: x 10.3 with a box left edge of -20.5 gives floor(-10.2) = -11, so x becomes 9.5 and
    // the box starts on -11.
    SetPosition(std::floor(position.x + box[0]) - box[0], std::floor(position.y + box[1]) - box[1], position.z);
}

KVResultEnum TextLayer::Draw(render::Graphics* graphics)
{
    if (!mFont || mText.empty() || !graphics) return KV_OK;
    LayerDrawScope scope(*graphics, *this);
    render::Font* previous = graphics->GetFont();
    graphics->SetFont(mFont.Get());
    auto param = graphics->DrawText(mText);
    param->options = EffectiveOptions();
    param->anchorX = mAnchorX;
    param->anchorY = mAnchorY;
    const KVResultEnum result = param.Finish();
    // A context that had no font keeps this one.
    if (previous) graphics->SetFont(previous);
    return result;
}

} // namespace layer
