/*
 * Wraps a file handle as a Stream, turning its status codes into byte counts and clamping 64-bit
 * sizes to 32 bits; the creator opens a fresh stream on each call.
 */
#include "Core/Base/FileStream.h"

#include <algorithm>
#include <cstdint>

namespace base {

namespace {

// For example, 5,000,000,000 becomes 4,294,967,295; smaller values pass through unchanged.
uint32_t Saturate(uint64_t value)
{
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

} // namespace

int32_t FileStream::Open(const std::u16string& path, int mode, int disposition)
{
    return mHandle.Open(path, mode, disposition);
}

int32_t FileStream::SyncAndClose()
{
    const int32_t synced = mHandle.Sync();
    const int32_t closed = mHandle.Close();
    // Close runs even when sync fails, and the sync error is the one reported.
    return synced != 0 ? synced : closed;
}

uint32_t FileStream::GetSize() const
{
    return Saturate(mHandle.GetSize());
}

uint32_t FileStream::Read(void* buffer, uint32_t count)
{
    uint32_t done = 0;
    // A failed read reports 0 bytes, whatever count the handle filled in.
    if (mHandle.Read(buffer, count, &done) != 0) return 0;
    return done;
}

uint32_t FileStream::Write(const void* buffer, uint32_t count)
{
    uint32_t done = 0;
    if (mHandle.Write(buffer, count, &done) != 0) return 0;
    return done;
}

uint32_t FileStream::Seek(int32_t offset, int origin)
{
    return Saturate(static_cast<uint64_t>(mHandle.Seek(offset, origin)));
}

FileStreamCreator::FileStreamCreator(std::u16string path, int mode, int disposition)
    : mPath(std::move(path)), mMode(mode), mDisposition(disposition)
{
}

int32_t FileStreamCreator::Create(Stream** out)
{
    *out = nullptr;
    auto* stream = new FileStream();
    // On a failed open the stream is deleted and *out stays null.
    if (stream->Open(mPath, mMode, mDisposition) != 0) {
        delete stream;
        return 1;
    }
    *out = stream;
    return 0;
}

} // namespace base
