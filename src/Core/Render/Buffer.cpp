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
    if (!mStaging.empty() || stride == 0 || count == 0) return KV_FAIL;
    mFormat = format;
    mStride = stride;
    mCapacity = count;
    mDynamic = dynamic;
    mStaging.assign(static_cast<size_t>(stride) * count, 0);
    return KV_OK;
}

KVResultEnum Buffer::Lock()
{
    if (mStaging.empty() || mLocked) return KV_FAIL;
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

bool Buffer::Take(uint32_t count, void** out, uint32_t* first)
{
    if (!mLocked || mCapacity - mCursor < count) return false;
    *out = mStaging.data() + static_cast<size_t>(mCursor) * mStride;
    *first = mCursor;
    mCursor += count;
    return true;
}

} // namespace render
