/*
 * Implements a byte stream over a vector whose length serves as capacity while mSize marks the
 * stream's end; Write grows it through Resize and Reserve, and Read and Seek never move the
 * position past mSize.
 */
#include "Core/Base/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace base {

uint32_t SeekWithin(uint32_t position, uint32_t size, int32_t offset, int origin)
{
    int64_t target;
    switch (origin) {
    case Stream::SeekBegin: target = offset; break;
    case Stream::SeekCurrent: target = int64_t(position) + offset; break;
    case Stream::SeekEnd: target = int64_t(size) - 1 + offset; break;
    // An unknown origin leaves the position unchanged; 64-bit arithmetic lets a target below 0 or
    // past size clamp instead of wrapping.
    default: return position;
    }
    return static_cast<uint32_t>(std::clamp<int64_t>(target, 0, size));
}

MemoryStream::MemoryStream(const void* data, uint32_t size)
{
    Resize(size, false);
    if (size != 0) std::memcpy(mData.data(), data, size);
    Seek(0, SeekBegin);
}

uint32_t MemoryStream::Read(void* buffer, uint32_t count)
{
    // Reads stop at mSize, returning fewer bytes, or 0 at the end.
    const uint32_t n = std::min(count, mSize - mPosition);
    if (n != 0) std::memcpy(buffer, mData.data() + mPosition, n);
    mPosition += n;
    return n;
}

uint32_t MemoryStream::Write(const void* buffer, uint32_t count)
{
    if (count == 0) return 0;
    // A stream never grows past what its 32-bit size can describe.
    if (count > UINT32_MAX - mPosition) return 0;
    const uint32_t end = mPosition + count;
    if (end > mSize) Resize(end, true);
    std::memcpy(mData.data() + mPosition, buffer, count);
    mPosition = end;
    return count;
}

uint32_t MemoryStream::Seek(int32_t offset, int origin)
{
    mPosition = SeekWithin(mPosition, mSize, offset, origin);
    return mPosition;
}

void MemoryStream::Reserve(uint32_t capacity)
{
    if (capacity <= mData.size()) return;
    // At least doubles the buffer, capped at UINT32_MAX bytes.
    const uint64_t grown = std::max<uint64_t>(capacity, uint64_t(mData.size()) * 2);
    mData.resize(static_cast<size_t>(std::min<uint64_t>(grown, UINT32_MAX)));
}

void MemoryStream::Resize(uint32_t newSize, bool keepContents)
{
    if (!keepContents) {
        // Without keepContents every byte, old or new, becomes zero.
        mData.assign(newSize, 0);
    } else {
        Reserve(newSize);
        // Bytes past the old size read as zero, whatever the buffer held before.
        if (newSize > mSize) std::memset(mData.data() + mSize, 0, newSize - mSize);
    }
    mSize = newSize;
    // Shrinking pulls the position back to the new end.
    mPosition = std::min(mPosition, mSize);
}

} // namespace base
