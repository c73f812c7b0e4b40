#pragma once
#include <sys/types.h>

#include <string>

namespace app {

// The local channel by which a second instance asks the running one to bring
// its window forward: a datagram socket "instance.sock" in the user-data
// folder, bound by the holder of the instance lock. The socket file is
// readable and writable by its owner only, a request counts only when it
// comes from the same user and is exactly the one word kRestoreRequest, and
// nothing else that arrives is acted on. Reading never waits.
class InstanceChannel {
public:
    static constexpr char kRestoreRequest[] = "restore";
    static constexpr char kSocketName[] = "instance.sock";

    InstanceChannel() = default;
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Binds folder + kSocketName. Only the lock holder calls this, so a socket
    // file already there was left by an instance that is gone and is replaced;
    // anything that is not a socket is left alone and the channel stays
    // closed. False (logged) when the channel cannot be opened.
    bool Listen(const std::u16string& folder);
    // Closes the socket and removes its file (unless something replaced it).
    void Close();
    bool IsListening() const { return mFd >= 0; }

    // Drains what has arrived, without waiting; true when a valid restore
    // request was among it.
    bool TakeRestoreRequest();

    // Sends the restore request to the channel in `folder`; false when nobody
    // listens there.
    static bool SendRestoreRequest(const std::u16string& folder);

private:
    int mFd = -1;
    std::string mPath;
    dev_t mDevice = 0;
    ino_t mInode = 0;
};

} // namespace app
