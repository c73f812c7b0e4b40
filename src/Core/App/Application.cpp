/*
 * The application root on the SDL base. RunApplication sets the arguments, runs the platform
 * start-up and Execute, and then destroys every singleton. Execute runs Init and then the frame
 * loop. Each frame, OnUpdate pumps one platform message and joins, then removes, worker threads
 * that have ended. OnFinish asks the registered threads to finish, and the destructor asks them,
 * joins each one and deletes the owned ones.
 */
#include "Core/App/Application.h"

#include "Core/Base/StringConvert.h"

#include <algorithm>

namespace app {

Application::Application() : ApplicationSDL(/*owned*/ false, /*autoFinish*/ true, /*blocking*/ true, /*threadSafe*/ true)
{
}

Application::~Application()
{
    // All threads are asked to finish before any is joined, so they wind down together rather than
    // one after another.
    for (ThreadBase* thread : mThreads) thread->RequestFinish();
    for (ThreadBase* thread : mThreads) {
        thread->Join();
        // Only owned threads are deleted; the others remain their creators'.
        if (thread->IsOwned()) delete thread;
    }
    if (mRenderInitFailed)
        ShowErrorBox(u"Failed to init OpenGL 3.3 render: video card doesn't support the OpenGL 3.3 core profile",
                     u"Error");
}

std::vector<std::u16string> Application::ArgumentsFromMain(int argc, char** argv)
{
    std::vector<std::u16string> arguments;
    // The loop starts at 1, skipping the program name.
    for (int i = 1; i < argc; ++i) arguments.push_back(base::ConvertToWide(argv[i]));
    return arguments;
}

void Application::Execute()
{
    (void)Init();
    // Init may call Finish, in which case the loop never starts.
    if (IsFinished()) return;
    Run();
}

KVResultEnum Application::OnUpdate(float dt)
{
    PumpOneMessage();
    RemoveEndedThreads();
    // While any worker thread is still running, the frame ends here.
    if (!mThreads.empty()) return KV_OK;
    // Finish is called only when the flag asks for it; without it the application is still marked
    // done.
    if (mFinishWhenThreadsEnd) Finish();
    SetDone(true);
    return KV_OK;
}

void Application::RemoveEndedThreads()
{
    // One reading of each thread's state: a thread may end while we look.
    std::vector<ThreadBase*> running;
    for (ThreadBase* thread : mThreads) {
        if (!thread->HasEnded()) {
            running.push_back(thread);
            continue;
        }
        thread->Join();
        if (thread->IsOwned()) delete thread;
    }
    // The registry is replaced by the threads still running; ended ones were joined and, if owned,
    // deleted.
    mThreads.swap(running);
}

void Application::OnFinish()
{
    for (ThreadBase* thread : mThreads) thread->RequestFinish();
}

void Application::RegisterThread(ThreadBase* thread)
{
    // Null and already registered threads are ignored, so each thread is joined and deleted at
    // most once.
    if (thread && std::find(mThreads.begin(), mThreads.end(), thread) == mThreads.end()) mThreads.push_back(thread);
}

int RunApplication(int argc, char** argv)
{
    Application& application = Application::Instance();
    application.SetArguments(Application::ArgumentsFromMain(argc, argv));
    int exitCode = 0;
    if (application.PlatformInit() == KV_OK) {
        application.Execute();
        exitCode = application.GetExitCode();
    }
    // Singletons are destroyed even when the platform start-up failed.
    base::SingletoneBase::DestroyAll();
    return exitCode;
}

} // namespace app
