#pragma once
#include "Core/App/SDL/ApplicationSDL.h"
#include "Core/Base/Singletone.h"

#include <string>
#include <vector>

namespace app {

// The application: the root task of the frame loop, its arguments, the
// registry of worker threads and the exit code. The concrete application
// (the game) is installed with SetFactory before the first Instance().
class Application : public base::Singletone<Application>, public ApplicationSDL {
public:
    Application();
    // Ends and deletes the worker threads still registered; shows the error
    // box when the renderer could not start.
    ~Application() override;

    // The arguments after the program name.
    void SetArguments(std::vector<std::u16string> arguments) { mArguments = std::move(arguments); }
    const std::vector<std::u16string>& GetArguments() const { return mArguments; }
    // The arguments of main() without the program name, decoded from UTF-8.
    static std::vector<std::u16string> ArgumentsFromMain(int argc, char** argv);

    // The application's own initialisation, run by Execute.
    virtual KVResultEnum Init() { return KV_OK; }

    // Init (its result is not acted on), then the loop on the calling thread
    // unless initialisation finished the application.
    void Execute() override;

    // After the children: one platform message, then the worker-thread
    // registry; without worker threads the application is done after every
    // frame and the loop runs on while it has children.
    KVResultEnum OnUpdate(float dt) override;
    // Finishes every registered worker thread.
    void OnFinish() override;

    // Called by Start; the registry is used from the main thread only.
    void RegisterThread(ThreadBase* thread);
    size_t GetThreadCount() const { return mThreads.size(); }

    float GetScale() const { return mScale; }
    void SetScale(float scale) { mScale = scale; }
    // Read by the bitmap fonts when they load and draw.
    float GetFontScale() const { return mFontScale; }
    void SetFontScale(float scale) { mFontScale = scale; }

    int GetExitCode() const { return mExitCode; }
    void SetExitCode(int code) { mExitCode = code; }

    // Finish the application once the last worker thread has ended.
    bool GetFinishWhenThreadsEnd() const { return mFinishWhenThreadsEnd; }
    void SetFinishWhenThreadsEnd(bool value) { mFinishWhenThreadsEnd = value; }

    // Set when another instance runs: nothing is saved at shutdown.
    bool GetQuitWithoutSaving() const { return mQuitWithoutSaving; }
    void SetQuitWithoutSaving(bool value) { mQuitWithoutSaving = value; }

    // Set by the render back end when the graphics device lacks what it needs.
    bool GetRenderInitFailed() const { return mRenderInitFailed; }
    void SetRenderInitFailed(bool value) { mRenderInitFailed = value; }

private:
    void RemoveEndedThreads();

    std::vector<std::u16string> mArguments;
    std::vector<ThreadBase*> mThreads;
    float mScale = 1.0f;
    float mFontScale = 1.0f;
    int mExitCode = 0;
    bool mFinishWhenThreadsEnd = false;
    bool mQuitWithoutSaving = false;
    bool mRenderInitFailed = false;
};

// The process entry: hands the arguments after the program name to the
// application singleton (created through its factory), runs the platform
// start-up and, when that succeeds, Execute. Every singleton is destroyed
// before it returns the application's exit code (0 when start-up fails).
int RunApplication(int argc, char** argv);

} // namespace app
