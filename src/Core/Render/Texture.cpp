/*
 * Turns decoded images, blank atlas pages, render targets and dynamic textures into device
 * textures, and keeps a one-bit-per-pixel hit mask beside the texels. The device work goes through
 * the virtual Upload, CreateTargetStorage, CreateDynamicStorage and UploadRegion. A texture
 * registers with its renderer for its whole lifetime. CreateBlank makes a page that PlaceImage
 * then fills one framed rectangle at a time. Dynamic textures are written through a Lock and
 * Unlock pair that stages the pixels on the CPU.
 */
#include "Core/Render/Texture.h"

#include "Core/Render/ImageData.h"
#include "Core/Render/Render.h"

#include <algorithm>
#include <memory>

namespace render {
namespace {

// A word counts as opaque only when its top alpha byte is 0xFF; for example, 0xFE000000 fails. An
// empty range counts as opaque.
bool AllOpaque(const uint32_t* argb, size_t count)
{
    return std::all_of(argb, argb + count, [](uint32_t p) { return p >= 0xFF000000u; });
}

} // namespace

void HitMask::Resize(uint32_t width, uint32_t height)
{
    mWidth = width;
    mHeight = height;
    // The bit count is rounded up to whole bytes, so a 3×3 mask takes 2 bytes, and every bit
    // starts clear, meaning not solid.
    mBits.assign((static_cast<size_t>(width) * height + 7) / 8, 0);
}

void HitMask::Clear(uint32_t x, uint32_t y)
{
    if (x >= mWidth || y >= mHeight) return;
    const size_t bit = static_cast<size_t>(y) * mWidth + x;
    // Bit n lives in byte n/8 at position n%8. For example, with width 10, pixel (3, 2) is bit 23,
    // which is byte 2, bit 7.
    mBits[bit >> 3] &= static_cast<uint8_t>(~(1u << (bit & 7)));
}

bool HitMask::Test(uint32_t x, uint32_t y) const
{
    // An empty or never-sized mask reports nothing as solid, and so do coordinates outside it.
    if (x >= mWidth || y >= mHeight || mBits.empty()) return false;
    const size_t bit = static_cast<size_t>(y) * mWidth + x;
    return (mBits[bit >> 3] >> (bit & 7)) & 1;
}

Texture::Texture(Render* render) : mRender(render)
{
    if (mRender) mRender->RegisterTexture(this);
}

Texture::~Texture()
{
    if (mRender) mRender->UnregisterTexture(this);
}

KVResultEnum Texture::CreateFromImage(ImageData& image)
{
    // Zero sides are rejected along with oversized ones, before the mask or any staging buffer is
    // allocated.
    if (!image.IsValid() || image.Width() == 0 || image.Height() == 0 || image.Width() > kMaxSide ||
        image.Height() > kMaxSide)
        return KV_FAIL;
    mWidth = image.Width();
    mHeight = image.Height();
    const size_t count = static_cast<size_t>(mWidth) * mHeight;
    // The mask is sized before decoding, so the conversion can set the bits of the solid pixels.
    mHitMask.Resize(mWidth, mHeight);
    // When the image can supply its own buffer as ARGB words, the upload reads straight from it
    // and no staging copy is made.
    if (const uint32_t* own = image.ConvertInPlace(mHitMask)) {
        mOpaque = AllOpaque(own, count);
        return Upload(own);
    }
    // Every word is written by the copy: the staging needs no clearing pass.
    const std::unique_ptr<uint32_t[]> pixels = std::make_unique_for_overwrite<uint32_t[]>(count);
    // A pitch of width × 4 bytes packs the rows with no padding, which is the layout Upload
    // expects.
    KV_RETURN_IF_FAILED(image.CopyTo(pixels.get(), mWidth * 4, mHitMask));
    mOpaque = AllOpaque(pixels.get(), count);
    return Upload(pixels.get());
}

KVResultEnum Texture::CreateRenderTarget(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return KV_FAIL;
    mWidth = width;
    mHeight = height;
    mIsRenderTarget = 1;
    // Without a renderer, the projection matrix is left unchanged.
    if (mRender) mRender->MakeProjection(static_cast<float>(width), static_cast<float>(height), mProjection);
    return CreateTargetStorage();
}

KVResultEnum Texture::CreateDynamic(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return KV_FAIL;
    mWidth = width;
    mHeight = height;
    mIsDynamic = 1;
    return CreateDynamicStorage();
}

KVResultEnum Texture::CreateBlank(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return KV_FAIL;
    mWidth = width;
    mHeight = height;
    mHitMask.Resize(width, height);
    // Storage only: texels are defined where images are placed, and nothing
    // samples the rest.
    return Upload(nullptr);
}

KVResultEnum Texture::PlaceImage(ImageData& image, uint32_t x, uint32_t y, bool& opaque)
{
    const uint32_t w = image.Width(), h = image.Height();
    // The one-texel frame must fit, so x and y need to be at least 1. For example, an 8×8 image on
    // a 10×10 page fits only at (1, 1), because 1 + 8 + 1 = 10.
    if (!image.IsValid() || w == 0 || h == 0 || x < 1 || y < 1 || x + w + 1 > mWidth || y + h + 1 > mHeight ||
        mIsRenderTarget || mIsDynamic)
        return KV_FAIL;
    const uint32_t fw = w + 2, fh = h + 2; // with the frame
    std::vector<uint32_t> pixels(static_cast<size_t>(fw) * fh);
    HitMask mask;
    mask.Resize(w, h);
    // The image goes in at row 1, column 1 of the staging buffer, with a pitch of fw × 4 bytes,
    // which leaves the frame around it free.
    KV_RETURN_IF_FAILED(image.CopyTo(&pixels[fw + 1], fw * 4, mask));
    for (uint32_t row = 1; row <= h; ++row) {
        // Each row's side frame texels repeat that row's first and last image texels.
        pixels[row * fw] = pixels[row * fw + 1];
        pixels[row * fw + w + 1] = pixels[row * fw + w];
    }
    // The top frame row copies the first image row, side frame included, which also fills the
    // corners. The bottom frame row copies the last image row in the same way.
    std::copy_n(&pixels[fw], fw, &pixels[0]);
    std::copy_n(&pixels[static_cast<size_t>(h) * fw], fw, &pixels[static_cast<size_t>(h + 1) * fw]);
    opaque = AllOpaque(pixels.data(), pixels.size()); // the frame repeats the image's own texels
    // A page hands out space again once its images are gone: every bit of the
    // rectangle is written, not only the solid ones.
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t col = 0; col < w; ++col) {
            // The image's mask is shifted to (x, y) in the page's mask.
            if (mask.Test(col, row))
                mHitMask.Set(x + col, y + row);
            else
                mHitMask.Clear(x + col, y + row);
        }
    // The uploaded rectangle starts one texel up and to the left and includes the frame.
    return UploadRegion(x - 1, y - 1, fw, fh, pixels.data());
}

// Back ends that do not override this answer KV_FAIL, so PlaceImage fails on them.
KVResultEnum Texture::UploadRegion(uint32_t, uint32_t, uint32_t, uint32_t, const uint32_t*) { return KV_FAIL; }

bool Texture::HitTestPixel(int32_t x, int32_t y) const
{
    // Negative coordinates are answered before the unsigned conversion.
    if (x < 0 || y < 0) return false;
    return mHitMask.Test(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

KVResultEnum Texture::Lock(uint32_t** pixels, uint32_t* pitch)
{
    if (!mIsDynamic) return KV_FAIL;
    // Each Lock hands out a zero-filled buffer with none of the earlier contents, so the caller
    // writes the whole area.
    mLockPixels.assign(static_cast<size_t>(mWidth) * mHeight, 0);
    *pixels = mLockPixels.data();
    *pitch = mWidth * 4;
    return KV_OK;
}

KVResultEnum Texture::Unlock()
{
    // Unlock without a Lock fails. The staging buffer is released whether or not the upload
    // succeeded.
    if (!mIsDynamic || mLockPixels.empty()) return KV_FAIL;
    const KVResultEnum result = Upload(mLockPixels.data());
    mLockPixels.clear();
    return result;
}

void Texture::SetView(float scaleX, float scaleY, float offsetX, float offsetY)
{
    mViewScale[0] = scaleX;
    mViewScale[1] = scaleY;
    mViewOffset[0] = offsetX;
    mViewOffset[1] = offsetY;
}

} // namespace render
