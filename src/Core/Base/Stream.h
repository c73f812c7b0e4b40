#pragma once
#include <cstdint>

namespace base {

// Abstract byte stream: how every reader gets bytes, whatever container
// (disk, user folder, pack) the bytes come from.
class Stream {
public:
    enum Origin { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };

    virtual bool IsEnd() const = 0;
    virtual uint32_t GetSize() const = 0;
    virtual ~Stream() = default;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // Returns the new position.
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual void Resize(uint32_t newSize, bool keepContents) {}
};

// Deferred stream factory: the caller owns the created stream.
class StreamCreator {
public:
    virtual ~StreamCreator() = default;
    virtual int32_t Create(Stream** out) = 0;
};

} // namespace base
