#pragma once
#include "Core/Base/Stream.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace render {

// The frame's command list: a growable in-memory stream that is rewound and
// overwritten every frame without being freed. Growth is geometric.
class CommandBuffer : public base::Stream {
public:
    bool IsEnd() const override { return mPosition >= mSize; }
    uint32_t GetSize() const override { return mSize; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int origin) override;
    // Grows to the larger of the request and 1.5 × the current size; a request of
    // 1.5 × or more gets 1024 bytes of headroom.
    void Resize(uint32_t newSize, bool keepContents) override;

    uint32_t Position() const { return mPosition; }
    uint32_t Capacity() const { return static_cast<uint32_t>(mData.size()); }

    template <class T>
    bool Put(const T& value)
    {
        return Write(&value, sizeof(T)) == sizeof(T);
    }
    template <class T>
    bool Get(T& value)
    {
        return Read(&value, sizeof(T)) == sizeof(T);
    }
    // Pointers travel at full width; they are valid only within the frame.
    bool PutPointer(const void* p) { return Put(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    template <class T>
    bool GetPointer(T*& p)
    {
        uint64_t v = 0;
        if (!Get(v)) return false;
        p = reinterpret_cast<T*>(static_cast<uintptr_t>(v));
        return true;
    }

private:
    std::vector<uint8_t> mData;
    uint32_t mPosition = 0;
    uint32_t mSize = 0; // bytes in use (the end of the written data)
};

} // namespace render
