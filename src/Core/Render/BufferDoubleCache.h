#pragma once
#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Render/Buffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class Render;
struct VertexFormatRecord;

// Per-format frame storage: two main buffers used on alternate frames (so a
// frame never writes into the buffer the previous one may still be read
// from) and chunk-sized overflow pairs created when a frame needs more.
class BufferDoubleCache : public base::NoCopy {
public:
    // `format` null: an index cache of `indexSize`-byte indices.
    BufferDoubleCache(Render* render, const VertexFormatRecord* format, uint32_t indexSize);
    ~BufferDoubleCache();

    KVResultEnum Create(uint32_t mainCapacity, uint32_t chunkCapacity);
    KVResultEnum BeginFrame();
    KVResultEnum EndFrame();

    // `count` consecutive elements of one buffer: a writable pointer, the index of
    // the first element within the buffer (a multiple of `align`, a power of
    // two) and the buffer itself. The buffer of the previous allocation is
    // tried first: consecutive drawings then lie side by side and merge into
    // one draw, and a sprite's vertices cost no search.
    KVResultEnum Allocate(uint32_t count, void** out, uint32_t* first, Buffer** buffer, uint32_t align = 1)
    {
        if (mLast && count != 0 && mLast->Take(count, out, first, align)) {
            *buffer = mLast;
            return KV_OK;
        }
        return AllocateAnywhere(count, out, first, buffer, align);
    }

    uint32_t ChunkCapacity() const { return mChunkCapacity; }
    uint32_t MainCapacity() const { return mMainCapacity; }
    size_t OverflowCount() const { return mOverflow.size(); }

private:
    KVResultEnum CreateBuffer(uint32_t count, std::unique_ptr<Buffer>& out);
    KVResultEnum AllocateAnywhere(uint32_t count, void** out, uint32_t* first, Buffer** buffer, uint32_t align);
    KVResultEnum TakeFrom(Buffer& buffer, uint32_t count, void** out, uint32_t* first, uint32_t align);

    Render* mRender;
    const VertexFormatRecord* mFormat;
    uint32_t mStride;
    uint32_t mMainCapacity = 0;
    uint32_t mChunkCapacity = 0;
    std::array<std::unique_ptr<Buffer>, 2> mMain;
    std::vector<std::array<std::unique_ptr<Buffer>, 2>> mOverflow;
    int mSide = 0;
    bool mInFrame = false;
    Buffer* mLast = nullptr; // served the latest allocation of this frame
};

} // namespace render
