#pragma once
#include <mutex>

namespace app {

// The optional lock of a task. Re-entrant on purpose: the auto-finish check
// runs under the lock and calls Finish, whose OnFinish hooks may add tasks.
class CriticalSection {
public:
    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }

    // std::lock_guard / std::unique_lock interface.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mMutex;
};

} // namespace app
