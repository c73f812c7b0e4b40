#include "Core/App/SDL/ThreadSDL.h"

#include "Core/App/Application.h"
#include "Core/App/TimerLocal.h"

#include <SDL.h>

#include <system_error>

namespace app {

ThreadSDL::ThreadSDL(bool owned, bool autoFinish, bool blocking, bool threadSafe)
    : ThreadBase(owned, autoFinish, blocking, threadSafe)
{
}

ThreadSDL::~ThreadSDL()
{
    Join();
}

bool ThreadSDL::Start(ThreadPriority priority)
{
    if (mThread.joinable()) return false;
    SetPriority(priority);
    try {
        mThread = std::thread([this] {
            Run();
            mEnded = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Without an application (tools, tests) nobody watches the thread; its
    // owner joins it when deleting it.
    if (Application::HasInstance()) Application::Instance().RegisterThread(this);
    return true;
}

void ThreadSDL::Run()
{
    TimerLocal timer;
    for (;;) {
        ApplyPendingPriority();
        if (mFinishRequested.exchange(false)) Finish();
        if (IsDone() && !HasChildren()) break;
        // The frame's result is dropped: the next frame runs normally.
        (void)Update(timer.Tick());
    }
}

void ThreadSDL::SetPriority(ThreadPriority priority)
{
    mPriority = priority;
    mPriorityChanged = true;
}

void ThreadSDL::ApplyPendingPriority()
{
    if (!mPriorityChanged.exchange(false)) return;
    SDL_ThreadPriority level = SDL_THREAD_PRIORITY_NORMAL;
    if (mPriority == ThreadPriority::Low) level = SDL_THREAD_PRIORITY_LOW;
    else if (mPriority == ThreadPriority::High) level = SDL_THREAD_PRIORITY_HIGH;
    // Raising the priority needs privileges most users lack; the thread then
    // keeps its current priority.
    SDL_SetThreadPriority(level);
}

void ThreadSDL::RequestFinish()
{
    mFinishRequested = true;
}

void ThreadSDL::Join()
{
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id()) mThread.join();
}

} // namespace app
