/*
 * Hands out element ranges for one frame at a time. BeginFrame flips the side, so consecutive
 * frames use opposite buffers of the main pair and of every overflow pair. A request tries the
 * current side's main buffer, then existing overflow buffers in creation order, then a new chunk
 * pair. Buffers lock lazily on their first take, and EndFrame unlocks those of the current side.
 * BeginFrame and EndFrame must alternate.
 */
#include "Core/Render/BufferDoubleCache.h"

#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

namespace render {

BufferDoubleCache::BufferDoubleCache(Render* render, const VertexFormatRecord* format, uint32_t indexSize)
    : mRender(render), mFormat(format), mStride(format ? format->stride : indexSize)
{
}

BufferDoubleCache::~BufferDoubleCache() = default;

KVResultEnum BufferDoubleCache::CreateBuffer(uint32_t count, std::unique_ptr<Buffer>& out)
{
    if (mFormat) return mRender->CreateVertexBuffer(*mFormat, count, true, out);
    return mRender->CreateIndexBuffer(mStride, count, true, out);
}

KVResultEnum BufferDoubleCache::Create(uint32_t mainCapacity, uint32_t chunkCapacity)
{
    mMainCapacity = mainCapacity;
    mChunkCapacity = chunkCapacity;
    // A zero main capacity creates no main buffers, so every allocation goes to overflow chunks.
    if (mainCapacity == 0) return KV_OK;
    for (auto& buffer : mMain) KV_RETURN_IF_FAILED(CreateBuffer(mainCapacity, buffer));
    return KV_OK;
}

KVResultEnum BufferDoubleCache::BeginFrame()
{
    if (mInFrame) return KV_FAIL;
    mInFrame = true;
    // The first frame therefore uses side 1.
    mSide ^= 1;
    // This keeps Allocate's fast path from reaching a buffer of the previous frame's side.
    mLast = nullptr;
    return KV_OK;
}

KVResultEnum BufferDoubleCache::TakeFrom(Buffer& buffer, uint32_t count, void** out, uint32_t* first, uint32_t align)
{
    // Locking resets the cursor, so a buffer's first take in a frame starts from element 0.
    if (!buffer.IsLocked()) KV_RETURN_IF_FAILED(buffer.Lock());
    if (!buffer.Take(count, out, first, align)) return KV_FAIL;
    mLast = &buffer;
    return KV_OK;
}

KVResultEnum BufferDoubleCache::AllocateAnywhere(uint32_t count, void** out, uint32_t* first, Buffer** buffer,
                                                 uint32_t align)
{
    if (!mInFrame || count == 0 || align == 0) return KV_FAIL;
    auto hasRoom = [count, align](Buffer* b) { return b && b->Room(align) >= count; };
    Buffer* main = mMain[mSide].get();
    if (hasRoom(main)) {
        *buffer = main;
        return TakeFrom(*main, count, out, first, align);
    }
    for (auto& pair : mOverflow) {
        if (hasRoom(pair[mSide].get())) {
            *buffer = pair[mSide].get();
            return TakeFrom(**buffer, count, out, first, align);
        }
    }
    // A request larger than a chunk cannot fit even a fresh pair.
    if (count > mChunkCapacity) return KV_FAIL;
    std::array<std::unique_ptr<Buffer>, 2> pair;
    // Both sides are created together so the alternate frame finds a matching buffer. The pair is
    // kept only if both succeed.
    for (auto& b : pair) KV_RETURN_IF_FAILED(CreateBuffer(mChunkCapacity, b));
    mOverflow.push_back(std::move(pair));
    *buffer = mOverflow.back()[mSide].get();
    return TakeFrom(**buffer, count, out, first, align);
}

KVResultEnum BufferDoubleCache::EndFrame()
{
    if (!mInFrame) return KV_FAIL;
    mInFrame = false;
    mLast = nullptr;
    KVResultEnum result = KV_OK;
    auto unlock = [&result](Buffer* b) {
        // One failed unlock does not stop the others; it only changes the result.
        if (b && b->IsLocked() && b->Unlock() != KV_OK) result = KV_FAIL;
    };
    unlock(mMain[mSide].get());
    for (auto& pair : mOverflow) unlock(pair[mSide].get());
    return result;
}

} // namespace render
