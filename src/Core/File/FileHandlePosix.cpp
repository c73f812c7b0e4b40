/*
 * Wraps a POSIX descriptor with open, close, full-length read and write, seek, sync and size calls
 * that report 0 or 1 and retry on EINTR. It also adds a helper that creates a program-owned file
 * without following a symbolic link at its name.
 */
#include "Core/File/FileHandlePosix.h"

#include "Core/Base/StringConvert.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

FileHandlePosix::~FileHandlePosix()
{
    Close();
}

int32_t FileHandlePosix::Open(const std::u16string& path, int mode, int disposition)
{
    // Reopening releases any descriptor held before.
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    // Non-blocking so that opening a pipe never waits for a writer; it has no
    // effect on regular files.
    case ModeRead: flags |= O_RDONLY | O_NONBLOCK; break;
    case ModeWrite: flags |= O_WRONLY; break;
    case ModeReadWrite: flags |= O_RDWR; break;
    default: return 1;
    }
    switch (disposition) {
    case CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case CreateNew: flags |= O_CREAT | O_EXCL; break;
    case OpenExisting: break;
    default: return 1;
    }
    // Paths reach open() as UTF-8.
    const std::string narrow = base::ConvertToNarrow(path);
    int fd;
    do {
        // The 0666 permissions apply only when the file is created, and the process umask narrows
        // them further.
        fd = ::open(narrow.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return 1;
    // open() accepts a folder for reading; a folder is never a file stream.
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return 1;
    }
    mFd = fd;
    mPath = path;
    return 0;
}

int32_t FileHandlePosix::Close()
{
    // Closing an unopened handle reports 1 and changes nothing.
    if (mFd < 0) return 1;
    ::close(mFd);
    mFd = -1;
    return 0;
}

int32_t FileHandlePosix::Read(void* buffer, uint32_t count, uint32_t* done)
{
    *done = 0;
    if (mFd < 0) return 1;
    auto* bytes = static_cast<char*>(buffer);
    while (*done < count) {
        // Loops until the count is met or read returns 0; bytes read before a failure still show
        // in done.
        const ssize_t got = ::read(mFd, bytes + *done, count - *done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (got == 0) break; // end of file
        *done += static_cast<uint32_t>(got);
    }
    return 0;
}

int32_t FileHandlePosix::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    *done = 0;
    if (mFd < 0) return 1;
    const auto* bytes = static_cast<const char*>(buffer);
    while (*done < count) {
        const ssize_t put = ::write(mFd, bytes + *done, count - *done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        // A write of zero bytes is counted as a failure, since repeating it would loop forever.
        if (put == 0) return 1;
        *done += static_cast<uint32_t>(put);
    }
    return 0;
}

int64_t FileHandlePosix::Seek(int64_t offset, int origin)
{
    if (mFd < 0) return 0;
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    // An unknown origin moves nothing and returns the current position.
    default: return ::lseek(mFd, 0, SEEK_CUR);
    }
    const off_t result = ::lseek(mFd, offset, whence);
    if (result < 0) return ::lseek(mFd, 0, SEEK_CUR);
    return result;
}

int32_t FileHandlePosix::Sync()
{
    return mFd >= 0 && ::fsync(mFd) == 0 ? 0 : 1;
}

uint64_t FileHandlePosix::GetSize() const
{
    if (mFd < 0) return 0;
    struct stat info;
    if (::fstat(mFd, &info) != 0) return 0;
    return static_cast<uint64_t>(info.st_size);
}

int OpenOwnFile(const std::string& path, int flags, unsigned mode)
{
    // O_NOFOLLOW makes open fail with ELOOP when the last path component is a symbolic link.
    flags |= O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    // Two attempts: if something links the name again after the unlink, the call gives up with -1
    // instead of looping.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd;
        do {
            fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
        } while (fd < 0 && errno == EINTR);
        // Success or any error other than ELOOP returns at once.
        if (fd >= 0 || errno != ELOOP) return fd;
        // A link stands where our file belongs: replace it, never follow it.
        if (::unlink(path.c_str()) != 0) return -1;
    }
    return -1;
}

} // namespace file
