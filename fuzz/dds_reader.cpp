// The DDS reader (our own header checks and block decoder) on arbitrary
// bytes: a refused file must be refused before allocating, and an accepted
// one must decode into exactly its declared size with its hit mask.
#include "Core/Base/MemoryStream.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX) return 0;
    base::MemoryStream stream(data, static_cast<uint32_t>(size));
    render::ImageDataDDS image;
    if (image.Load(stream, u".dds") != KV_OK) {
        if (image.IsValid()) __builtin_trap();
        return 0;
    }
    if (image.Width() == 0 || image.Height() == 0 || image.Width() > render::Texture::kMaxSide ||
        image.Height() > render::Texture::kMaxSide)
        __builtin_trap();
    std::vector<uint32_t> pixels(static_cast<size_t>(image.Width()) * image.Height());
    render::HitMask mask;
    mask.Resize(image.Width(), image.Height());
    if (image.CopyTo(pixels.data(), image.Width() * 4, mask) != KV_OK) __builtin_trap();
    return 0;
}
