/*
 * Puts decoded video frames into a render texture, either by writing straight into its locked
 * memory or by copying a finished pixel buffer into it row by row.
 */
#include "Core/Video/TextureFrameTarget.h"

#include "Core/Render/Texture.h"

#include <algorithm>
#include <cstring>

namespace video {

uint32_t* TextureFrameTarget::Lock(int& pitch)
{
    uint32_t* pixels = nullptr;
    uint32_t rowBytes = 0;
    // Returns null when there is no texture or the lock fails; pitch is then left unchanged.
    if (!mTexture || mTexture->Lock(&pixels, &rowBytes) != KV_OK) return nullptr;
    pitch = static_cast<int>(rowBytes);
    return pixels;
}

void TextureFrameTarget::Unlock()
{
    mTexture->Unlock();
}

void TextureFrameTarget::Upload(const uint32_t* pixels, int pitch)
{
    int targetPitch = 0;
    uint32_t* target = Lock(targetPitch);
    if (!target) return;
    const uint32_t rows = mTexture->Height();
    // Each row copies the smaller pitch in bytes, and Height() rows are copied.
    const size_t rowBytes = std::min<size_t>(static_cast<size_t>(pitch), static_cast<size_t>(targetPitch));
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(reinterpret_cast<uint8_t*>(target) + size_t(y) * targetPitch,
                    reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitch, rowBytes);
    Unlock();
}

} // namespace video
