#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace render {

// The pixel size an encoded image declares, read from its header alone so an
// oversized picture is refused before any pixel memory is allocated.
struct ImageHeader {
    uint32_t width = 0;
    uint32_t height = 0;

    // `type` is the decoder's name: "PNG", "JPG", "GIF", "BMP" or "TGA". Empty
    // when the bytes hold no readable header of that type. A GIF answers its
    // largest frame or screen, whichever is bigger, over the frames before
    // the first image data.
    static std::optional<ImageHeader> Read(const uint8_t* data, size_t size, std::string_view type);
};

} // namespace render
