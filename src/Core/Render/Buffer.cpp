#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

namespace render {

Buffer::Buffer(Render* render) : mRender(render)
{
    if (mRender) mRender->RegisterBuffer(this);
}

Buffer::~Buffer()
{
    if (mRender) mRender->UnregisterBuffer(this);
}

KVResultEnum Buffer::Create(const VertexFormatRecord* format, uint32_t stride, uint32_t count, bool dynamic)
{
    if (mStaging || stride == 0 || count == 0) return KV_FAIL;
    mFormat = format;
    mStride = stride;
    mCapacity = count;
    mDynamic = dynamic;
    mStaging.reset(new uint8_t[static_cast<size_t>(stride) * count]);
    return KV_OK;
}

KVResultEnum Buffer::Lock()
{
    if (!mStaging || mLocked) return KV_FAIL;
    mLocked = true;
    mCursor = 0;
    return KV_OK;
}

KVResultEnum Buffer::Unlock()
{
    if (!mLocked) return KV_FAIL;
    mLocked = false;
    return KV_OK;
}

uint32_t Buffer::Room(uint32_t align) const
{
    const uint32_t cursor = mLocked ? mCursor : 0;
    const uint64_t aligned = (static_cast<uint64_t>(cursor) + align - 1) / align * align;
    return aligned >= mCapacity ? 0 : mCapacity - static_cast<uint32_t>(aligned);
}

bool Buffer::Take(uint32_t count, void** out, uint32_t* first, uint32_t align)
{
    if (!mLocked || align == 0 || Room(align) < count) return false;
    const uint32_t aligned = (mCursor + align - 1) / align * align;
    *out = mStaging.get() + static_cast<size_t>(aligned) * mStride;
    *first = aligned;
    mCursor = aligned + count;
    return true;
}

} // namespace render
