// Video reader: any bytes must be refused or decoded without crashing.
#include "Core/Video/TheoraDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    video::TheoraDecoder decoder;
    std::string error;
    // Bytes the decoder refuses leave nothing to decode, and the input counts as handled.
    if (!decoder.Open(std::vector<uint8_t>(data, data + size), error)) return 0;
    // There is one 32-bit pixel per picture cell. The product is taken in size_t, and the row
    // stride passed below is Width * 4 bytes.
    std::vector<uint32_t> pixels(static_cast<size_t>(decoder.Width()) * decoder.Height());
    // At most 16 frames are decoded, so each run stays short.
    for (int frame = 0; frame < 16; ++frame) {
        if (decoder.DecodeFrame() == video::TheoraDecoder::Result::End) break;
        decoder.ConvertFrame(pixels.data(), decoder.Width() * 4);
    }
    return 0;
}
