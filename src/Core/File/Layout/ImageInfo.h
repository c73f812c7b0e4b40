#pragma once
#include <cstdint>
#include <string>

namespace base {

// One entry of a layout: a named, positioned picture (or only a placement
// rectangle), optionally a region of an atlas texture.
class ImageInfo {
public:
    virtual ~ImageInfo() = default;

    std::u16string name;        // "/" separates PSD groups
    int opacity = 255;          // 0..255
    int index = 0;              // stacking index
    uint8_t hasImage = 1;       // 0: only a placement rectangle or point
    uint8_t fromPsd = 0;
    uint8_t isAtlased = 0;
    std::u16string atlasPath;   // container root + atlas file name
    float atlasU = 0, atlasV = 0;
    float atlasWidth = 1, atlasHeight = 1;
    float contentScale = 1.0f;
    float rect[4] = {0, 0, 0, 0}; // x, y, width, height, content scale applied
};

} // namespace base
