/*
 * Builds a small layered PSD in memory: a fixed 200 by 200 RGB header with empty color-mode and
 * resource sections, then one layer info block. Each layer fills its bounds with one color and
 * alpha, stored raw or run-length encoded, and can carry an lsct section marker. All layer records
 * are written first and all channel data after them, in the same layer and channel order.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes small layered 8-bit RGB PSD documents for the layout tests.
struct PsdTestLayer {
    // Written as a Pascal string with a one-byte length, so it must stay under 256 bytes.
    std::string name;
    int left, top, right, bottom;
    int opacity = 255;
    int section = -1; // "lsct" type, -1 for none
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool rle = false;
};

// Appends the low size bytes of value, most significant first, as PSD stores integers.
inline void PutBE(std::vector<uint8_t>& out, uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

inline std::vector<uint8_t> WritePsd(const std::vector<PsdTestLayer>& layers)
{
    std::vector<uint8_t> records, channelData;
    for (const PsdTestLayer& layer : layers) {
        const int w = layer.right - layer.left, h = layer.bottom - layer.top;
        std::vector<std::vector<uint8_t>> channels;
        const uint8_t values[4] = {layer.alpha, layer.red, layer.green, layer.blue};
        for (uint8_t value : values) {
            std::vector<uint8_t> data;
            if (layer.rle) {
                // Compression 1, then one 2-byte count per row (each row is one run header plus
                // the value), then the rows.
                PutBE(data, 1, 2);
                for (int row = 0; row < h; ++row) PutBE(data, 2, 2);
                for (int row = 0; row < h; ++row) {
                    data.push_back(uint8_t(int8_t(1 - w))); // repeat run of w bytes (w <= 128)
                    data.push_back(value);
                }
            } else {
                PutBE(data, 0, 2);
                data.insert(data.end(), size_t(w * h), value);
            }
            channels.push_back(data);
        }
        PutBE(records, uint32_t(layer.top), 4);
        PutBE(records, uint32_t(layer.left), 4);
        PutBE(records, uint32_t(layer.bottom), 4);
        PutBE(records, uint32_t(layer.right), 4);
        PutBE(records, 4, 2);
        // Ids follow the order of values: -1 (written as 0xFFFF) for alpha, then 0, 1, 2 for red,
        // green, blue; each length includes the compression word.
        const int ids[4] = {-1, 0, 1, 2};
        for (int c = 0; c < 4; ++c) {
            PutBE(records, uint32_t(uint16_t(int16_t(ids[c]))), 2);
            PutBE(records, uint32_t(channels[c].size()), 4);
            channelData.insert(channelData.end(), channels[c].begin(), channels[c].end());
        }
        records.insert(records.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm'});
        records.push_back(uint8_t(layer.opacity));
        records.insert(records.end(), {0, 0, 0});
        std::vector<uint8_t> extra;
        PutBE(extra, 0, 4);
        PutBE(extra, 0, 4);
        extra.push_back(uint8_t(layer.name.size()));
        extra.insert(extra.end(), layer.name.begin(), layer.name.end());
        while ((layer.name.size() + 1 + (extra.size() - 8 - 1 - layer.name.size())) % 4) extra.push_back(0);
        if (layer.section >= 0) {
            extra.insert(extra.end(), {'8', 'B', 'I', 'M', 'l', 's', 'c', 't'});
            PutBE(extra, 4, 4);
            PutBE(extra, uint32_t(layer.section), 4);
        }
        PutBE(records, uint32_t(extra.size()), 4);
        records.insert(records.end(), extra.begin(), extra.end());
    }
    std::vector<uint8_t> layerInfo;
    PutBE(layerInfo, uint32_t(layers.size()), 2);
    layerInfo.insert(layerInfo.end(), records.begin(), records.end());
    layerInfo.insert(layerInfo.end(), channelData.begin(), channelData.end());

    // Signature, version 1, six reserved bytes, 3 channels, height and width 200, depth 8, color
    // mode 3, then zero-length color-mode data and image resources.
    std::vector<uint8_t> out = {'8', 'B', 'P', 'S'};
    PutBE(out, 1, 2);
    out.insert(out.end(), 6, 0);
    PutBE(out, 3, 2);
    PutBE(out, 200, 4);
    PutBE(out, 200, 4);
    PutBE(out, 8, 2);
    PutBE(out, 3, 2);
    PutBE(out, 0, 4);
    PutBE(out, 0, 4);
    // The layer and mask section is the layer info plus its own 4-byte length; nothing follows, so
    // the document has no global mask and no merged image data.
    PutBE(out, uint32_t(layerInfo.size() + 4), 4);
    PutBE(out, uint32_t(layerInfo.size()), 4);
    out.insert(out.end(), layerInfo.begin(), layerInfo.end());
    return out;
}
