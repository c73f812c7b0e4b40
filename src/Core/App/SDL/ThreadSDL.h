#pragma once
#include "Core/App/ThreadBase.h"

#include <atomic>
#include <thread>

namespace app {

// The loop implementation; Start runs it on a std::thread.
class ThreadSDL : public ThreadBase {
public:
    ThreadSDL(bool owned, bool autoFinish, bool blocking, bool threadSafe);
    // Joins the thread: delete a started thread only once its loop has ended.
    ~ThreadSDL() override;

    bool Start(ThreadPriority priority) override;
    void Run() override;
    // Applied by the loop's own thread before its next frame (the platform
    // sets priorities only for the calling thread).
    void SetPriority(ThreadPriority priority) override;
    void Execute() override { Run(); }
    KVResultEnum PlatformInit() override { return KV_OK; }

    void RequestFinish() override;
    bool HasEnded() const override { return mEnded.load(); }
    void Join() override;

private:
    void ApplyPendingPriority();

    std::thread mThread;
    std::atomic<bool> mFinishRequested{false};
    std::atomic<bool> mEnded{false};
    std::atomic<ThreadPriority> mPriority{ThreadPriority::Normal};
    std::atomic<bool> mPriorityChanged{false};
};

} // namespace app
