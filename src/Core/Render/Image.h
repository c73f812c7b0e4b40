#pragma once
#include "Core/Base/Result.h"
#include "Core/Resource/ResourceTexture.h"

#include <cstdint>

namespace resource {
class ResourceTexture;
}

namespace render {

class Texture;
struct VertexFormatRecord;

// The drawable handle of a texture: its size in layout pixels and, for an
// atlased entry or a small image on a shared page, its region of that
// texture. Keeps the resource alive.
class Image {
public:
    Image() = default;
    explicit Image(const resource::ResourceHandle<resource::ResourceTexture>& resource);
    // A device texture without a resource (render targets, dynamic textures).
    static Image FromTexture(Texture* texture);

    bool IsValid() const { return mTexture != nullptr; }
    explicit operator bool() const { return IsValid(); }
    Texture* GetTexture() const { return mTexture; }
    resource::ResourceTexture* GetResource() const { return mResource.Get(); }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t AtlasX() const { return mAtlasX; }
    int32_t AtlasY() const { return mAtlasY; }
    // Every pixel has full alpha (known from the pixels when they were loaded).
    bool IsOpaque() const { return mOpaque; }

    // x, y in image pixels.
    bool HitTestPixel(float x, float y) const;
    // Maps the image's own texture coordinates into its atlas region.
    KVResultEnum AdjustTexCoords(void* vertices, uint32_t count, const VertexFormatRecord& format) const;
    void MapTexCoord(float& u, float& v) const
    {
        if (!mInRegion) return;
        u = u * mRegion[2] + mRegion[0];
        v = v * mRegion[3] + mRegion[1];
    }

private:
    resource::ResourceHandle<resource::ResourceTexture> mResource;
    Texture* mTexture = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAtlasX = 0;
    int32_t mAtlasY = 0;
    float mTexelScaleX = 1.0f;
    float mTexelScaleY = 1.0f;
    bool mInRegion = false;
    bool mOpaque = false;
    float mRegion[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // u, v, width, height in texture units
};

} // namespace render
