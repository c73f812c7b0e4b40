#pragma once
#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Render/Matrix4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

class ImageData;
class Render;

// One bit per pixel, row-major: whether the pixel is solid for hit tests.
class HitMask {
public:
    void Resize(uint32_t width, uint32_t height);
    // Inline: image copies call it once per solid pixel.
    void Set(uint32_t x, uint32_t y)
    {
        if (x >= mWidth || y >= mHeight) return;
        const size_t bit = static_cast<size_t>(y) * mWidth + x;
        mBits[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
    }
    void Clear(uint32_t x, uint32_t y);
    bool Test(uint32_t x, uint32_t y) const;
    bool Empty() const { return mBits.empty(); }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }

private:
    std::vector<uint8_t> mBits;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};

// A device texture with its hit mask. Images become managed textures that
// survive a device reset; render targets and dynamic textures are released
// on loss and recreated empty.
class Texture : public base::NoCopy {
public:
    // Largest side accepted from an image file; checked before any allocation.
    static constexpr uint32_t kMaxSide = 8192;

    explicit Texture(Render* render);
    virtual ~Texture();

    // Decodes the image into 32-bit ARGB pixels and the hit mask, then uploads.
    KVResultEnum CreateFromImage(ImageData& image);
    KVResultEnum CreateRenderTarget(uint32_t width, uint32_t height);
    KVResultEnum CreateDynamic(uint32_t width, uint32_t height);
    // An image texture shared by several small images: transparent, nothing
    // solid, filled piece by piece with PlaceImage.
    KVResultEnum CreateBlank(uint32_t width, uint32_t height);
    // Decodes `image` into the rectangle at (x, y) with its hit mask, and
    // repeats its edge texels in a one-texel frame around it, so that bilinear
    // filtering at the image's border never reaches a neighbour. The frame
    // must lie inside this texture. `opaque` tells whether every pixel of the
    // image has full alpha.
    KVResultEnum PlaceImage(ImageData& image, uint32_t x, uint32_t y, bool& opaque);
    bool HitTestPixel(int32_t x, int32_t y) const;
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
    // The renderer is going: from now on this texture reaches no device.
    void DetachRender() { mRender = nullptr; }
    // Dynamic textures: 32-bit ARGB rows of `pitch` bytes, uploaded on Unlock.
    virtual KVResultEnum Lock(uint32_t** pixels, uint32_t* pitch);
    virtual KVResultEnum Unlock();

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    bool IsRenderTarget() const { return mIsRenderTarget != 0; }
    bool IsDynamic() const { return mIsDynamic != 0; }
    // Made from an image whose every pixel has full alpha: drawn over
    // anything, it hides what lies below, so it needs no blending.
    bool IsOpaque() const { return mOpaque; }
    const HitMask& GetHitMask() const { return mHitMask; }

    // View of a render target: its projection and logical-to-device scale and offset.
    const math::Matrix4& Projection() const { return mProjection; }
    void SetView(float scaleX, float scaleY, float offsetX, float offsetY);
    float ViewScaleX() const { return mViewScale[0]; }
    float ViewScaleY() const { return mViewScale[1]; }
    float ViewOffsetX() const { return mViewOffset[0]; }
    float ViewOffsetY() const { return mViewOffset[1]; }
    void SetProjection(const math::Matrix4& projection) { mProjection = projection; }

protected:
    // Device work: `pixels` holds width × height ARGB words, or is null for
    // storage whose texels are written later.
    virtual KVResultEnum Upload(const uint32_t* pixels) = 0;
    virtual KVResultEnum CreateTargetStorage() = 0;
    virtual KVResultEnum CreateDynamicStorage() = 0;
    // Replaces a rectangle of the uploaded pixels (`pixels`: width × height ARGB
    // words); back ends that cannot answer KV_FAIL.
    virtual KVResultEnum UploadRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint32_t* pixels);

    Render* mRender;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint8_t mIsRenderTarget = 0;
    uint8_t mIsDynamic = 0;
    bool mOpaque = false;
    HitMask mHitMask;
    std::vector<uint32_t> mLockPixels; // staging of a locked dynamic texture
    math::Matrix4 mProjection;
    float mViewScale[2] = {1.0f, 1.0f};
    float mViewOffset[2] = {0.0f, 0.0f};
};

} // namespace render
