#pragma once
#include "Core/Base/Result.h"

#include <string>

namespace render {
class Graphics;
}

namespace gui {

// Text drawn as filled squares from a built-in 5×7 glyph set (digits, Latin
// letters without case and a few marks): readable without any font file,
// for screens that run before or without the game's data.
class BlockText {
public:
    // Draws at (x, y), each glyph pixel `pixel` units wide, in the context's colour.
    static KVResultEnum Draw(render::Graphics& graphics, const std::u16string& text, float x, float y, float pixel);
    // Width of the text in units.
    static float Width(const std::u16string& text, float pixel) { return float(text.size()) * 6 * pixel; }
};

} // namespace gui
