#pragma once
#include "Core/Base/Stream.h"
#include "Core/File/FileHandlePosix.h"

#include <string>

namespace base {

// Stream over a file on disk. Sizes and positions beyond 4 GiB are reported
// as 0xFFFFFFFF, so callers that bound what they read never wrap.
class FileStream : public Stream {
public:
    FileStream() = default;

    // Mode and disposition as file::FileHandlePosix::Open: 0 success, 1 failure.
    int32_t Open(const std::u16string& path, int mode, int disposition);
    // Forces written bytes to the disk, then closes: 0 success, 1 failure.
    int32_t SyncAndClose();

    bool IsEnd() const override { return false; }
    uint32_t GetSize() const override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int origin) override;

    const file::FileHandlePosix& GetHandle() const { return mHandle; }

private:
    file::FileHandlePosix mHandle;
};

// Makes a FileStream on demand with the recorded arguments.
class FileStreamCreator : public StreamCreator {
public:
    FileStreamCreator(std::u16string path, int mode, int disposition);
    int32_t Create(Stream** out) override;

    const std::u16string& GetPath() const { return mPath; }

private:
    std::u16string mPath;
    int mMode;
    int mDisposition;
};

} // namespace base
