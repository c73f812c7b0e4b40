/*
 * Splits `text` at each character that has a picture and measures the pieces once, then draws them
 * side by side, centred on the transform's origin. Width and Draw read only the pieces, so Rebuild
 * must run after the text, font or pictures change.
 */
#include "TD/Data/AttributedText.h"

#include "Core/Render/Graphics.h"

void AttributedText::SetImage(char16_t character, const render::Image& image)
{
    mImages[character] = image;
}

void AttributedText::Rebuild()
{
    mChunks.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto image = mImages.find(text[i]);
        if (image == mImages.end()) continue;
        if (i > start)
            mChunks.push_back(std::make_unique<AttributedStringChunk>(text.substr(start, i - start), font.Get()));
        mChunks.push_back(std::make_unique<AttributedImageChunk>(image->second));
        start = i + 1;
    }
    // This run is always appended, possibly empty, so a line that ends in a picture still ends
    // with a run.
    mChunks.push_back(std::make_unique<AttributedStringChunk>(text.substr(start), font.Get()));
}

float AttributedText::Width() const
{
    float width = 0;
    for (const auto& chunk : mChunks) width += chunk->width;
    return width;
}

void AttributedText::Draw(render::Graphics& context, const render::AffineTransform2D& transform) const
{
    if (font) context.SetFont(font.Get());
    // Each piece moves along the transform's own x axis, so a scaled or
    // turned line keeps its pieces edge to edge and stays centred.
    float originX = 0, originY = 0;
    transform.TransformPoint(originX, originY);
    float x = -0.5f * Width();
    for (const auto& chunk : mChunks) {
        float offsetX = x, offsetY = 0;
        transform.TransformPoint(offsetX, offsetY);
        render::AffineTransform2D placed = transform;
        placed.Translate(offsetX - originX, offsetY - originY);
        chunk->Draw(context, placed);
        x += chunk->width;
    }
}
