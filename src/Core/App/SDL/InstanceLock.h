#pragma once
#include <string>

namespace app {

// Guards against a second running instance: an advisory lock on a file in the
// user-data folder, held for the life of the object. The file is never
// truncated or written, so a second instance leaves the first one's files alone.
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
    // without waiting.
    State Acquire(const std::u16string& folder);
    void Release();
    State GetState() const { return mState; }

private:
    int mFd = -1;
    State mState = State::NotTaken;
};

} // namespace app
