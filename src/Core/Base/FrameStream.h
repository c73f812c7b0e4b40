#pragma once
#include "Core/Base/Stream.h"

#include <cstdint>
#include <memory>

namespace base {

// A read-only window (offset, size) into another stream. Every read seeks the
// inner stream first, so several frames may share one inner stream.
class FrameStream : public Stream {
public:
    FrameStream(Stream* inner, bool ownsInner, uint32_t offset, uint32_t size);
    ~FrameStream() override;

    bool IsEnd() const override { return mPosition == mSize; }
    uint32_t GetSize() const override { return mSize; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override { return 0; }
    // The MemoryStream rule: origin 2 counts from size - 1; clamped to [0, size].
    uint32_t Seek(int32_t offset, int origin) override;
    void Resize(uint32_t newSize, bool keepContents) override {}

    uint32_t GetOffset() const { return mOffset; }

private:
    Stream* mInner;
    bool mOwnsInner;
    uint32_t mOffset;
    uint32_t mPosition = 0;
    uint32_t mSize;
};

// Makes a FrameStream on demand over a stream from an inner creator.
class FrameStreamCreator : public StreamCreator {
public:
    FrameStreamCreator(StreamCreator* inner, bool ownsInner, uint32_t offset, uint32_t size);
    ~FrameStreamCreator() override;
    int32_t Create(Stream** out) override;

private:
    StreamCreator* mInner;
    bool mOwnsInner;
    uint32_t mOffset;
    uint32_t mSize;
};

} // namespace base
