#pragma once
#include "Core/App/Task.h"

namespace app {

enum class ThreadPriority { Low, Normal, High };

// A task that owns a loop: the loop updates the task once per frame until it
// is done and has no children. The application's main loop is one; a worker
// thread runs the same loop on a thread of its own.
class ThreadBase : public base::Task {
public:
    using base::Task::Task;

    // Registers the task with the application and runs its loop on a new
    // thread. False when the thread could not be created or already runs.
    virtual bool Start(ThreadPriority priority) = 0;
    // The loop, on the calling thread.
    virtual void Run() = 0;
    virtual void SetPriority(ThreadPriority priority) = 0;
    // Initialises, then runs the loop on the calling thread.
    virtual void Execute() = 0;
    virtual KVResultEnum PlatformInit() = 0;

    // Finish from any thread: the loop finishes the task on its own thread
    // before its next frame.
    virtual void RequestFinish() = 0;
    // Whether a loop started with Start has returned.
    virtual bool HasEnded() const = 0;
    // Waits for the thread created by Start, if any.
    virtual void Join() = 0;
};

} // namespace app
