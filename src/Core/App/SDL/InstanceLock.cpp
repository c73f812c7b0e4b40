#include "Core/App/SDL/InstanceLock.h"

#include "Core/App/AppFolders.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileHandlePosix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::State InstanceLock::Acquire(const std::u16string& folder)
{
    Release();
    CreateFolders(folder);
    const std::string path = base::ConvertToNarrow(folder + u"instance.lock");
    // Close-on-exec: a program started at exit must not inherit the lock. A
    // link in the lock file's place is replaced, never followed.
    mFd = file::OpenOwnFile(path, O_RDWR, 0644);
    if (mFd < 0) return mState = State::Failed;
    int result;
    do {
        result = ::flock(mFd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        mChannel.Listen(folder);
        return mState = State::Held;
    }
    const State state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Failed;
    Release();
    mFolder = folder;
    return mState = state;
}

bool InstanceLock::RequestRestore() const
{
    return mState == State::HeldElsewhere && InstanceChannel::SendRestoreRequest(mFolder);
}

void InstanceLock::Release()
{
    // The socket file goes while the lock is still ours, so that it never
    // removes the file of an instance that took the lock after us.
    mChannel.Close();
    if (mFd >= 0) ::close(mFd); // closing drops the lock
    mFd = -1;
    mState = State::NotTaken;
    mFolder.clear();
}

} // namespace app
