#pragma once
#include <cstdint>

namespace render {

enum TextAlign : uint32_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignJustify = 3 };

// Layout options of one text draw.
struct TextOptions {
    float letterSpacing = 0;   // added to every advance, spaces included
    float wrapWidth = 0;       // > 0: wrap at this width; also the box width for alignment
    uint32_t align = AlignLeft;
    char16_t lineBreakChar = 10;
    char16_t fallbackChar = 0; // drawn for characters the font lacks; 0 = none
    float lineSpacing = 0;     // added to the line advance
    float indent = 0;          // x offset of each paragraph's first line
    uint8_t justifyLetters = 1; // justified lines without spaces spread letters
    uint8_t alignToWidest = 1;  // align within the widest line instead of wrapWidth
};

} // namespace render
