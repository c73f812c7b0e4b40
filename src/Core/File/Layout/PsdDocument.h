#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace file {

// The layer records of a layered PSD document (8-bit RGB), read from memory
// with every length checked against the data.
class PsdDocument {
public:
    enum LayerType { LayerNormal = 0, LayerGroupEnd = 1, LayerGroupStart = 2 };

    struct Layer {
        LayerType type = LayerNormal;
        std::string name; // UTF-8
        int left = 0, top = 0, width = 0, height = 0;
        int opacity = 255;
        // Where each channel's compressed data starts in the document, by channel id.
        struct Channel {
            int id = 0;
            size_t offset = 0;
            size_t length = 0;
        };
        std::vector<Channel> channels;
    };

    // False (with no layers) when the data is not a readable PSD document.
    bool Parse(std::vector<uint8_t> bytes);

    const std::vector<Layer>& GetLayers() const { return mLayers; }
    // The layer's pixels as RGBA rows (width x height); false when they cannot be decoded.
    bool DecodePixels(const Layer& layer, std::vector<uint8_t>& rgba) const;

private:
    bool DecodeChannel(const Layer::Channel& channel, int width, int height, std::vector<uint8_t>& out) const;

    std::vector<uint8_t> mBytes;
    std::vector<Layer> mLayers;
};

} // namespace file
