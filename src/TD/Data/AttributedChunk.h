#pragma once
#include "Core/Render/AffineTransform2D.h"
#include "Core/Render/Image.h"

#include <string>

namespace render {
class Font;
class Graphics;
} // namespace render

// One piece of an attributed line: a run of text or a picture. Pieces are
// laid side by side; each draws itself from its left edge, centred
// vertically on the transform's origin.
class AttributedChunk {
public:
    virtual ~AttributedChunk() = default;
    virtual void Draw(render::Graphics& context, const render::AffineTransform2D& transform) const = 0;

    float width = 0; // in pixels of the font or the picture
};

// A run of text, drawn with the context's current font.
class AttributedStringChunk : public AttributedChunk {
public:
    // Measures the text with `font` without drawing it; without a font the
    // run is 0 wide.
    AttributedStringChunk(std::u16string text, render::Font* font);
    void Draw(render::Graphics& context, const render::AffineTransform2D& transform) const override;

    std::u16string text;
};

// A picture standing for one character of the line.
class AttributedImageChunk : public AttributedChunk {
public:
    explicit AttributedImageChunk(const render::Image& image);
    void Draw(render::Graphics& context, const render::AffineTransform2D& transform) const override;

    render::Image image;
};
