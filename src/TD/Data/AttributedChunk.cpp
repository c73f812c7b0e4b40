/*
 * Each piece is measured once when it is made: text through the font, pictures by their width. A
 * line can then be laid out without a drawing context, and drawing places each piece at its
 * transform, from its left edge and centred vertically.
 */
#include "TD/Data/AttributedChunk.h"

#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"

#include <utility>

AttributedStringChunk::AttributedStringChunk(std::u16string chunkText, render::Font* font)
    : text(std::move(chunkText))
{
    if (!font) return;
    // A parameter without a context only lays the text out.
    auto measure = font->MakeTextParam(text);
    measure->outWidth = &width;
    // A failed layout leaves the run 0 wide.
    if (measure.Finish() != KV_OK) width = 0;
}

void AttributedStringChunk::Draw(render::Graphics& context, const render::AffineTransform2D& transform) const
{
    auto param = context.DrawText(text).Transform(transform);
    param->anchorX = 0;
    param->anchorY = 2; // middle: up by half the text's height, rounded down
}

AttributedImageChunk::AttributedImageChunk(const render::Image& chunkImage)
    : image(chunkImage)
{
    width = static_cast<float>(image.Width());
}

void AttributedImageChunk::Draw(render::Graphics& context, const render::AffineTransform2D& transform) const
{
    auto param = context.DrawImage(image).Transform(transform);
    param->alignX = 0;
    param->alignY = 2;
}
