#pragma once
#include "Core/App/SDL/InstanceChannel.h"

#include <string>

namespace app {

// Guards against a second running instance: an advisory lock on a file in the
// user-data folder, held for the life of the object. The file is never
// truncated or written, so a second instance leaves the first one's files alone.
// The holder also opens the channel through which a second instance asks it
// to bring its window forward.
class InstanceLock {
public:
    enum class State {
        NotTaken,      // Acquire not called, or released
        Held,          // this process holds the lock
        HeldElsewhere, // another process holds it: this one is a second instance
        Failed,        // the lock file could not be opened (read-only folder...)
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the folder when missing and tries to lock folder + "instance.lock"
    // without waiting. Once held, the channel listens in the same folder (a
    // channel that cannot open is logged; the lock holds all the same).
    State Acquire(const std::u16string& folder);
    // Closes the channel, then drops the lock.
    void Release();
    State GetState() const { return mState; }

    // The holder's channel: the window polls it for restore requests.
    InstanceChannel& GetChannel() { return mChannel; }
    // A second instance asks the holder to bring its window forward; false
    // when the lock is not held elsewhere or nobody answers.
    bool RequestRestore() const;

private:
    InstanceChannel mChannel;
    std::u16string mFolder;
    int mFd = -1;
    State mState = State::NotTaken;
};

} // namespace app
