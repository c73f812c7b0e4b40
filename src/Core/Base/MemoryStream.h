#pragma once
#include "Core/Base/Stream.h"

#include <cstdint>
#include <vector>

namespace base {

// Growable in-memory stream. Its size is exactly the bytes written (or the
// size given to Resize); the buffer behind it grows geometrically so that
// many small writes stay linear.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    // Copies `size` bytes and seeks to the beginning.
    MemoryStream(const void* data, uint32_t size);

    bool IsEnd() const override { return mPosition == mSize; }
    uint32_t GetSize() const override { return mSize; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    // Origin 2 counts from the last byte (size - 1), not from the size; the
    // result is clamped to [0, size].
    uint32_t Seek(int32_t offset, int origin) override;
    void Resize(uint32_t newSize, bool keepContents) override;

    uint32_t GetPosition() const { return mPosition; }
    uint8_t* GetData() { return mData.data(); }
    const uint8_t* GetData() const { return mData.data(); }

private:
    void Reserve(uint32_t capacity);

    std::vector<uint8_t> mData; // capacity; the first mSize bytes are the stream
    uint32_t mPosition = 0;
    uint32_t mSize = 0;
};

// The seek rule shared by memory and frame streams.
uint32_t SeekWithin(uint32_t position, uint32_t size, int32_t offset, int origin);

} // namespace base
