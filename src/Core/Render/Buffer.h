#pragma once
#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"

#include <cstdint>
#include <memory>

namespace render {

class Render;
struct VertexFormatRecord;

// A device vertex or index buffer. Writers get a CPU pointer between Lock and
// Unlock and fill it front to back; `cursor` counts the elements handed out
// since the last lock. The renderer keeps every live buffer in a registry so
// that device-dependent ones can be released and recreated.
class Buffer : public base::NoCopy {
public:
    explicit Buffer(Render* render);
    virtual ~Buffer();

    // Whole buffer, discarding its contents; resets the cursor.
    virtual KVResultEnum Lock();
    virtual KVResultEnum Unlock();
    // The renderer is going: from now on this buffer reaches no device.
    void DetachRender() { mRender = nullptr; }
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
    virtual bool IsUnusable() const { return !mLocked || !mStaging; }
    // `format` is null for an index buffer, whose element size is `stride` (2 or 4).
    virtual KVResultEnum Create(const VertexFormatRecord* format, uint32_t stride, uint32_t count, bool dynamic);

    uint32_t Capacity() const { return mCapacity; }
    uint32_t Stride() const { return mStride; }
    uint32_t Cursor() const { return mCursor; }
    bool IsLocked() const { return mLocked; }
    bool IsDynamic() const { return mDynamic; }
    const VertexFormatRecord* Format() const { return mFormat; }
    uint8_t* Mapped() const { return mLocked ? mStaging.get() : nullptr; }
    // Bytes written since the last lock stay readable here (the null back end and tests use it).
    const uint8_t* Data() const { return mStaging.get(); }

    // Hands out `count` elements at the cursor rounded up to a multiple of
    // `align` (a power of two); false when they do not fit. Every sprite
    // takes its vertices here, so both stay in the header.
    bool Take(uint32_t count, void** out, uint32_t* first, uint32_t align = 1)
    {
        if (!mLocked || !IsPowerOfTwo(align) || Room(align) < count) return false;
        const uint32_t aligned = AlignedCursor(align);
        *out = mStaging.get() + static_cast<size_t>(aligned) * mStride;
        *first = aligned;
        mCursor = aligned + count;
        return true;
    }
    // Elements still free after aligning the cursor (none for an `align`
    // that is not a power of two).
    uint32_t Room(uint32_t align = 1) const
    {
        if (!IsPowerOfTwo(align)) return 0;
        const uint64_t aligned = AlignedCursor(align);
        return aligned >= mCapacity ? 0 : mCapacity - static_cast<uint32_t>(aligned);
    }

protected:
    static bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }
    // The cursor (0 while unlocked) rounded up to `align`, a power of two.
    uint64_t AlignedCursor(uint32_t align) const
    {
        const uint64_t cursor = mLocked ? mCursor : 0;
        return (cursor + align - 1) & ~static_cast<uint64_t>(align - 1);
    }

    Render* mRender;
    const VertexFormatRecord* mFormat = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mStride = 0;
    uint32_t mCursor = 0;
    bool mLocked = false;
    bool mDynamic = false;
    // CPU copy that Lock hands out; back ends upload it on Unlock. Left
    // uninitialised: only what writers fill is ever uploaded, and a large
    // buffer's untouched pages then cost nothing.
    std::unique_ptr<uint8_t[]> mStaging;
};

} // namespace render
