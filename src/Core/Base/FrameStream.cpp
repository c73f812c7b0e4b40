/*
 * Reads a window of another stream: each read at the window's position becomes a seek plus a read
 * on the inner stream. The creator makes a fresh inner stream for each frame and gives it to that
 * frame to own.
 */
#include "Core/Base/FrameStream.h"

#include "Core/Base/MemoryStream.h"

#include <algorithm>
#include <limits>

namespace base {

FrameStream::FrameStream(Stream* inner, bool ownsInner, uint32_t offset, uint32_t size)
    : mInner(inner), mOwnsInner(ownsInner), mOffset(offset), mSize(size)
{
}

FrameStream::~FrameStream()
{
    if (mOwnsInner) delete mInner;
}

uint32_t FrameStream::Read(void* buffer, uint32_t count)
{
    // Reads stop at the window's end: with size 50, position 30 and count 100, n is 20.
    const uint32_t n = std::min(count, mSize - mPosition);
    if (n == 0 || !mInner) return 0;
    // Seek takes a signed offset: a window that reaches past it cannot be read
    // (packs are built and read within that range).
    const uint64_t start = uint64_t(mOffset) + mPosition;
    if (start > uint64_t(std::numeric_limits<int32_t>::max())) return 0;
    // If the seek lands anywhere else, the inner stream cannot reach that byte, so nothing is
    // read.
    if (mInner->Seek(static_cast<int32_t>(start), SeekBegin) != start) return 0;
    const uint32_t got = mInner->Read(buffer, n);
    // Clamped so the position never passes the size, which keeps mSize - mPosition from wrapping.
    mPosition += std::min(got, n);
    return std::min(got, n);
}

uint32_t FrameStream::Seek(int32_t offset, int origin)
{
    mPosition = SeekWithin(mPosition, mSize, offset, origin);
    return mPosition;
}

FrameStreamCreator::FrameStreamCreator(StreamCreator* inner, bool ownsInner, uint32_t offset, uint32_t size)
    : mInner(inner), mOwnsInner(ownsInner), mOffset(offset), mSize(size)
{
}

FrameStreamCreator::~FrameStreamCreator()
{
    if (mOwnsInner) delete mInner;
}

int32_t FrameStreamCreator::Create(Stream** out)
{
    *out = nullptr;
    if (!mInner) return 1;
    Stream* inner = nullptr;
    const int32_t result = mInner->Create(&inner);
    if (result != 0) return result;
    *out = new FrameStream(inner, true, mOffset, mSize);
    return 0;
}

} // namespace base
