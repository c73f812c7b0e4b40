#pragma once
#include <cstdint>
#include <string>

namespace base {

// One entry of a layout: name, placement and, for atlased entries, the region
// of the atlas texture that holds its pixels.
class ImageInfo {
public:
    virtual ~ImageInfo() = default;

    std::u16string name;
    int opacity = 255;
    int index = 0;
    uint8_t hasImage = 1;
    uint8_t fromPsd = 0;
    uint8_t isAtlased = 0;
    std::u16string atlasPath;
    float atlasU = 0.0f;
    float atlasV = 0.0f;
    float atlasWidth = 1.0f;
    float atlasHeight = 1.0f;
    float contentScale = 1.0f;
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height

    ImageInfo& AsImageInfo() { return *this; }
    const ImageInfo& AsImageInfo() const { return *this; }
};

} // namespace base
