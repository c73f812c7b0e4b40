#pragma once
#include "Core/Render/AffineTransform2D.h"
#include "Core/Render/Font.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceHandle.h"
#include "TD/Data/AttributedChunk.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
}

// One line of text in which chosen characters are shown as pictures (a coin
// inside a price label). The owner sets `text` and `font`, registers the
// pictures, calls Rebuild after every change and then draws the line centred
// on a point.
class AttributedText {
public:
    // Shows `character` as `image` from the next Rebuild on.
    void SetImage(char16_t character, const render::Image& image);
    // Cuts `text` into pieces: text runs between the registered characters,
    // one picture per such character, and always a last text run (empty when
    // the line ends with a picture). Runs are measured with `font`, which must
    // be set first.
    void Rebuild();
    // Draws the pieces side by side, the whole line centred on the
    // transform's origin horizontally and vertically. The font becomes the
    // context's current font.
    void Draw(render::Graphics& context, const render::AffineTransform2D& transform) const;

    // The sum of the pieces' widths, untransformed.
    float Width() const;
    const std::vector<std::unique_ptr<AttributedChunk>>& Chunks() const { return mChunks; }

    std::u16string text;
    resource::ResourceHandle<render::Font> font;

private:
    std::vector<std::unique_ptr<AttributedChunk>> mChunks;
    std::map<char16_t, render::Image> mImages;
};
