#include "Core/App/SDL/InstanceChannel.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {
namespace {

// Datagrams read per poll at most, so that a flood cannot hold up a frame.
constexpr int kMaxDatagramsPerPoll = 16;

// The socket address of `path`; false when the path does not fit.
bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

InstanceChannel::~InstanceChannel()
{
    Close();
}

bool InstanceChannel::Listen(const std::u16string& folder)
{
    Close();
    const std::string path = base::ConvertToNarrow(folder) + kSocketName;
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        KV_LOG(u"The path %s is too long for a socket; a second instance cannot bring this window forward\n")
            << folder;
        return false;
    }
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            KV_LOG(u"%s is not a socket and is left alone; a second instance cannot bring this window forward\n")
                << path;
            return false;
        }
        // Left by an instance that ended without closing it (the lock is ours now).
        ::unlink(path.c_str());
    }

    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        KV_LOG(u"Cannot create the instance socket: %s\n") << std::strerror(errno);
        return false;
    }
    // The kernel then tells who sent each datagram.
    const int on = 1;
    bool bound = ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) == 0;
    if (bound) {
        // The file is created for its owner only: other users cannot send to it.
        const mode_t oldMask = ::umask(0177);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::umask(oldMask);
    }
    int error = bound ? 0 : errno;
    struct stat created;
    if (bound && ::lstat(path.c_str(), &created) != 0) error = errno;
    if (error != 0) {
        KV_LOG(u"Cannot open the instance socket %s: %s\n") << path << std::strerror(error);
        ::close(fd);
        return false;
    }
    mFd = fd;
    mPath = path;
    mDevice = created.st_dev;
    mInode = created.st_ino;
    return true;
}

void InstanceChannel::Close()
{
    if (mFd < 0) return;
    ::close(mFd);
    mFd = -1;
    struct stat current;
    if (::lstat(mPath.c_str(), &current) == 0 && current.st_dev == mDevice && current.st_ino == mInode)
        ::unlink(mPath.c_str());
    mPath.clear();
}

bool InstanceChannel::TakeRestoreRequest()
{
    if (mFd < 0) return false;
    bool requested = false;
    for (int i = 0; i < kMaxDatagramsPerPoll; ++i) {
        // One byte more than the request, so that a longer message shows as longer.
        char data[sizeof(kRestoreRequest)];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{data, sizeof(data)};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        const ssize_t size = ::recvmsg(mFd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (size < 0) {
            if (errno == EINTR) continue;
            break; // nothing more has arrived (or the socket failed: nothing to act on)
        }
        if (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) continue;
        if (size != static_cast<ssize_t>(sizeof(kRestoreRequest) - 1) ||
            std::memcmp(data, kRestoreRequest, sizeof(kRestoreRequest) - 1) != 0)
            continue;
        const cmsghdr* header = CMSG_FIRSTHDR(&message);
        if (!header || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_CREDENTIALS ||
            header->cmsg_len != CMSG_LEN(sizeof(ucred)))
            continue;
        ucred sender;
        std::memcpy(&sender, CMSG_DATA(header), sizeof(sender));
        if (sender.uid == ::geteuid()) requested = true;
    }
    return requested;
}

bool InstanceChannel::SendRestoreRequest(const std::u16string& folder)
{
    sockaddr_un address;
    if (!MakeAddress(base::ConvertToNarrow(folder) + kSocketName, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const ssize_t sent = ::sendto(fd, kRestoreRequest, sizeof(kRestoreRequest) - 1, MSG_DONTWAIT | MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(fd);
    return sent == static_cast<ssize_t>(sizeof(kRestoreRequest) - 1);
}

} // namespace app
