#pragma once
#include "Core/Base/NoCopy.h"

#include <cstdint>
#include <string>

namespace file {

// Owns one POSIX file descriptor and the path it was opened with.
class FileHandlePosix : public base::NoCopy {
public:
    // Access modes.
    enum Mode { ModeRead = 0, ModeWrite = 1, ModeReadWrite = 2 };
    // What to do when the file exists or not.
    enum Disposition { CreateAlways = 0, CreateNew = 1, OpenExisting = 2 };

    FileHandlePosix() = default;
    ~FileHandlePosix();

    // 0 success, 1 failure. A mode or disposition outside the lists fails,
    // and so does a folder: only regular files (or devices) are streams.
    int32_t Open(const std::u16string& path, int mode, int disposition);
    // 0 if a valid handle was closed, else 1.
    int32_t Close();

    // 0 success, 1 failure; `done` receives the bytes transferred. A read stops
    // early only at the end of the file.
    int32_t Read(void* buffer, uint32_t count, uint32_t* done);
    int32_t Write(const void* buffer, uint32_t count, uint32_t* done);
    // Origin 0/1/2 = begin/current/end. On a failed seek (for instance before
    // the beginning) the position stays and is returned.
    int64_t Seek(int64_t offset, int origin);
    // Forces written bytes to the disk: 0 success, 1 failure.
    int32_t Sync();
    // Size in bytes; 0 for an invalid handle.
    uint64_t GetSize() const;

    bool IsValid() const { return mFd >= 0; }
    const std::u16string& GetPath() const { return mPath; }

private:
    int mFd = -1;
    std::u16string mPath;
};

// Opens, creating it when missing, a file that the program keeps in its own
// folder (the log, the instance lock) without following a symbolic link in
// its place: such a link is removed and a file of our own created instead,
// so that whatever the link names is never written. `flags` are the open(2)
// access flags and extras such as O_TRUNC. A descriptor (close-on-exec), or -1.
int OpenOwnFile(const std::string& path, int flags, unsigned mode);

} // namespace file
