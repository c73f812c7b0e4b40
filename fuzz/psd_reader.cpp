// The layered-document reader (layer records and our own run-length decoder)
// on arbitrary bytes: every layer it lists must decode or be refused without
// reading outside the document or allocating beyond what the layer declares.
#include "Core/File/Layout/PsdDocument.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    file::PsdDocument document;
    if (!document.Parse(std::vector<uint8_t>(data, data + size))) {
        if (!document.GetLayers().empty()) __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> rgba;
    for (const file::PsdDocument::Layer& layer : document.GetLayers()) {
        if (!document.DecodePixels(layer, rgba)) continue;
        if (rgba.size() != static_cast<size_t>(layer.width) * layer.height * 4) __builtin_trap();
    }
    return 0;
}
