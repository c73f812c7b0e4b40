/*
 * Ties each buffer to its renderer's registry for its whole life and gives it one CPU staging
 * block. The lock flag gates writing: Create must run before Lock, and Lock resets the cursor so
 * writers fill from the front.
 */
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
    // Create works only once per buffer, since the staging block is never replaced, and needs a
    // non-zero element size and count.
    if (mStaging || stride == 0 || count == 0) return KV_FAIL;
    mFormat = format;
    mStride = stride;
    mCapacity = count;
    mDynamic = dynamic;
    // The byte count is computed in size_t rather than 32 bits.
    mStaging.reset(new uint8_t[static_cast<size_t>(stride) * count]);
    return KV_OK;
}

KVResultEnum Buffer::Lock()
{
    // Locking twice fails rather than silently rewinding the cursor under a writer.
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

} // namespace render
