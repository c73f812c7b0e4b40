#include "Core/Render/ImageHeader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace render {
namespace {

uint32_t Be32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

std::optional<ImageHeader> Png(const uint8_t* data, size_t size)
{
    // Signature, then the first chunk, which must be IHDR.
    if (size < 24 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return ImageHeader{Be32(data + 16), Be32(data + 20)};
}

std::optional<ImageHeader> Jpeg(const uint8_t* data, size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF) return std::nullopt;
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte before a marker
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a segment
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // image data before any frame header
        const size_t length = Be16(data + pos + 2);
        if (length < 2) return std::nullopt;
        // Start-of-frame markers; C4 (Huffman tables), C8 and CC (arithmetic tables) are not frames.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (length < 7 || pos + 9 > size) return std::nullopt;
            const uint32_t height = Be16(data + pos + 5);
            const uint32_t width = Be16(data + pos + 7);
            if (height == 0) return std::nullopt; // height given later in the data: not supported by the decoder
            return ImageHeader{width, height};
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

// Skips a chain of GIF data sub-blocks starting at `pos`; false when it runs off the end.
bool SkipGifSubBlocks(const uint8_t* data, size_t size, size_t& pos)
{
    while (pos < size) {
        const uint8_t length = data[pos++];
        if (length == 0) return true;
        pos += length;
    }
    return false;
}

std::optional<ImageHeader> Gif(const uint8_t* data, size_t size)
{
    if (size < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return std::nullopt;
    ImageHeader header{Le16(data + 6), Le16(data + 8)};
    size_t pos = 13;
    if (data[10] & 0x80) pos += 3u << ((data[10] & 7) + 1); // global colour table
    // Frames are decoded at their own size: the first image descriptor counts.
    while (pos < size) {
        const uint8_t introducer = data[pos++];
        if (introducer == 0x21) { // extension: label, then sub-blocks
            ++pos;
            if (!SkipGifSubBlocks(data, size, pos)) return std::nullopt;
        } else if (introducer == 0x2C) {
            if (pos + 9 > size) return std::nullopt;
            header.width = std::max(header.width, Le16(data + pos + 4));
            header.height = std::max(header.height, Le16(data + pos + 6));
            return header;
        } else {
            return std::nullopt; // trailer or garbage before the first image
        }
    }
    return std::nullopt;
}

std::optional<ImageHeader> Bmp(const uint8_t* data, size_t size)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const uint32_t infoSize = Le32(data + 14);
    if (infoSize == 12) return ImageHeader{Le16(data + 18), Le16(data + 20)}; // the old core header
    if (infoSize < 40) return std::nullopt;
    // Signed: a negative height stores rows top-down.
    const int64_t width = static_cast<int32_t>(Le32(data + 18));
    const int64_t height = static_cast<int32_t>(Le32(data + 22));
    return ImageHeader{static_cast<uint32_t>(std::min<int64_t>(std::abs(width), UINT32_MAX)),
                       static_cast<uint32_t>(std::min<int64_t>(std::abs(height), UINT32_MAX))};
}

std::optional<ImageHeader> Tga(const uint8_t* data, size_t size)
{
    if (size < 18) return std::nullopt;
    return ImageHeader{Le16(data + 12), Le16(data + 14)};
}

} // namespace

std::optional<ImageHeader> ImageHeader::Read(const uint8_t* data, size_t size, std::string_view type)
{
    if (type == "PNG") return Png(data, size);
    if (type == "JPG") return Jpeg(data, size);
    if (type == "GIF") return Gif(data, size);
    if (type == "BMP") return Bmp(data, size);
    if (type == "TGA") return Tga(data, size);
    return std::nullopt;
}

} // namespace render
