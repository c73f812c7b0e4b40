/*
 * Builds a drawable image from a texture resource or from a bare device texture, recording its
 * layout size, its region within the device texture and the ratio between layout pixels and region
 * texels. HitTestPixel and MapTexCoord both use that region. Images made by FromTexture have no
 * resource, so their hit tests go straight to the texture.
 */
#include "Core/Render/Image.h"

#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/ResourceTexture.h"

#include <cmath>

namespace render {

Image::Image(const resource::ResourceHandle<resource::ResourceTexture>& resource) : mResource(resource)
{
    // A missing resource or device texture leaves the image invalid, with a null texture and zero
    // size.
    resource::ResourceTexture* r = mResource.Get();
    if (!r) return;
    mTexture = r->GetDeviceTexture();
    if (!mTexture) return;
    mWidth = static_cast<int32_t>(r->rect[2]);
    mHeight = static_cast<int32_t>(r->rect[3]);
    const float tw = static_cast<float>(mTexture->Width());
    const float th = static_cast<float>(mTexture->Height());
    mInRegion = r->GetDeviceRegion(mRegion);
    mOpaque = r->IsOpaque();
    // Region origin in texels: u of 0.25 on a 1024-wide texture gives 256.
    mAtlasX = static_cast<int32_t>(std::lround(mRegion[0] * tw));
    mAtlasY = static_cast<int32_t>(std::lround(mRegion[1] * th));
    // A region with no width falls back to 1 rather than dividing by zero.
    mTexelScaleX = mRegion[2] * tw > 0 ? mWidth / (mRegion[2] * tw) : 1.0f;
    mTexelScaleY = mRegion[3] * th > 0 ? mHeight / (mRegion[3] * th) : 1.0f;
}

Image Image::FromTexture(Texture* texture)
{
    Image image;
    image.mTexture = texture;
    if (texture) {
        image.mWidth = static_cast<int32_t>(texture->Width());
        image.mHeight = static_cast<int32_t>(texture->Height());
        image.mOpaque = texture->IsOpaque();
    }
    return image;
}

bool Image::HitTestPixel(float x, float y) const
{
    // The test is negated so that NaN coordinates fail as well.
    if (!(x >= 0 && y >= 0 && x < mWidth && y < mHeight) || !mTexture) return false;
    if (!mResource) return mTexture->HitTestPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
    const int32_t tx = static_cast<int32_t>(std::floor(x * mTexelScaleX + mAtlasX + 0.5f));
    const int32_t ty = static_cast<int32_t>(std::floor(y * mTexelScaleY + mAtlasY + 0.5f));
    return mTexture->HitTestPixel(tx, ty);
}

KVResultEnum Image::AdjustTexCoords(void* vertices, uint32_t count, const VertexFormatRecord& format) const
{
    if (!mInRegion) return KV_OK;
    // Fails when the format has no texture-coordinate attribute. The first two floats of that
    // attribute in each vertex are taken as u and v.
    if (!format.texCoord) return KV_FAIL;
    uint8_t* p = static_cast<uint8_t*>(vertices) + format.texCoord->offset;
    for (uint32_t i = 0; i < count; ++i, p += format.stride) {
        float* uv = reinterpret_cast<float*>(p);
        MapTexCoord(uv[0], uv[1]);
    }
    return KV_OK;
}

} // namespace render
