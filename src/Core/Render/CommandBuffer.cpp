/*
 * Implements a stream over a byte vector whose length is the capacity, while mSize marks the end
 * of written data. Reads stop at mSize, writes grow the vector, and seeks clamp to the range 0 to
 * mSize.
 */
#include "Core/Render/CommandBuffer.h"

#include <algorithm>

namespace render {

uint32_t CommandBuffer::Read(void* buffer, uint32_t count)
{
    const uint32_t n = std::min(count, mSize - std::min(mPosition, mSize));
    if (n) std::memcpy(buffer, mData.data() + mPosition, n);
    mPosition += n;
    return n;
}

uint32_t CommandBuffer::Write(const void* buffer, uint32_t count)
{
    // The end is computed in 64 bits, so a write past 4 GiB returns 0 and copies nothing.
    const uint64_t end = static_cast<uint64_t>(mPosition) + count;
    if (end > UINT32_MAX) return 0;
    if (end > mData.size()) Resize(static_cast<uint32_t>(end), true);
    std::memcpy(mData.data() + mPosition, buffer, count);
    mPosition = static_cast<uint32_t>(end);
    mSize = std::max(mSize, mPosition);
    return count;
}

uint32_t CommandBuffer::Seek(int32_t offset, int origin)
{
    int64_t base = origin == SeekBegin ? 0 : origin == SeekCurrent ? mPosition : mSize;
    int64_t pos = std::clamp<int64_t>(base + offset, 0, mSize);
    mPosition = static_cast<uint32_t>(pos);
    return mPosition;
}

void CommandBuffer::Resize(uint32_t newSize, bool keepContents)
{
    const uint64_t current = mData.size();
    const uint64_t grown = current + current / 2;
    // With a current size of 1000, growth is 1500. A request of 1200 gets 1500, and a request of
    // 2000 gets 3024.
    uint64_t target = newSize >= grown ? static_cast<uint64_t>(newSize) + 1024 : std::max<uint64_t>(newSize, grown);
    // The first allocation is sized exactly.
    if (current == 0) target = newSize;
    target = std::min<uint64_t>(target, UINT32_MAX);
    // Clearing first makes resize zero-fill every byte instead of keeping the old ones.
    if (!keepContents) mData.clear();
    mData.resize(static_cast<size_t>(target));
}

} // namespace render
