#pragma once
#include "Core/App/MonitorInfo.h"
#include "Core/App/Task.h"
#include "Core/Input/InputScript.h"

#include <SDL_events.h>
#include <SDL_video.h>

#include <string>
#include <vector>

namespace input {
class InputSDL;
}

namespace app {

class InstanceChannel;

// The one top-level window and its event handling. Each update handles at
// most one event; consecutive pointer motions count as one (only the last
// position matters), so a moving mouse cannot starve the other events.
// Activation, minimisation, the pointer leaving the client area and Alt+Enter
// are tracked here; pointer, key and text events go to the input device.
class WindowSDL : public base::Task {
public:
    WindowSDL();
    // Destroys the platform window.
    ~WindowSDL() override;

    virtual KVResultEnum Init() { return KV_OK; }
    // Closes the window once asked to; otherwise answers a second instance's
    // restore request, then handles at most one event.
    KVResultEnum OnUpdate(float dt) override;
    // The next update hides the window and ends the task.
    virtual void RequestClose() { mCloseRequested = true; }
    virtual int CanClose() { return 1; }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnCreated() {}
    // Finishing the window task closes the window; the task is done once it is gone.
    void OnFinish() override { RequestClose(); }

    // Creates and shows the window (client size; the position is the outer
    // window's). KV_FAIL when the platform refuses.
    KVResultEnum Create(int x, int y, int clientWidth, int clientHeight, bool windowed, const std::u16string& caption);
    // The frame around the client area: outer size minus client size (zero
    // until the window exists and the window system reports it).
    void GetFrameSize(int& width, int& height) const;
    // Switches between windowed (at the given outer position) and full screen
    // on the current display. Nothing happens when neither changes.
    KVResultEnum SetMode(int x, int y, int clientWidth, int clientHeight, bool windowed);
    void SetSize(int clientWidth, int clientHeight);

    // Starts the platform's video part (done by Create too); false on failure.
    static bool InitVideo();

    // Every display with its work area; the display holding the window (or the
    // first display before the window exists) is flagged current.
    std::vector<MonitorInfo> EnumerateMonitors() const;

    // Handles at most one event of this window; returns whether one was handled.
    bool ProcessOneEvent();

    // The pending Alt+Enter request; reading clears it.
    bool TakeScreenModeRequest();
    void RequestScreenMode() { mScreenModeRequest = true; }

    // The channel polled every update for a second instance's request to
    // restore and raise this window (not owned; null for none).
    void SetRestoreChannel(InstanceChannel* channel) { mRestoreChannel = channel; }
    // Un-minimises the window and brings it in front of the others.
    void Restore();

    // Queues a scripted event for this window as if it came from the system;
    // pointer events at client pixel (x, y). False when the key name is unknown
    // or the queue refused the event.
    bool PushScriptEvent(const input::InputScript::Event& event, float x, float y);

    void SetInput(input::InputSDL* input) { mInput = input; }
    input::InputSDL* GetInput() const { return mInput; }
    SDL_Window* GetHandle() const { return mWindow; }
    bool IsCreated() const { return mCreated; }
    bool IsActive() const { return mActive; }
    bool IsMinimized() const { return mMinimized; }
    bool IsWindowed() const { return mWindowed; }
    bool IsPointerInside() const { return mPointerInside; }
    int GetClientWidth() const { return mClientWidth; }
    int GetClientHeight() const { return mClientHeight; }
    void SetSystemCursor(bool shown);
    void SetIgnoreActivation(bool ignore) { mIgnoreActivation = ignore; }

private:
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void UpdateActivation();
    void PointerLeft();
    void ApplyCursor();
    bool IsOwnEvent(const SDL_Event& event) const;

    SDL_Window* mWindow = nullptr;
    uint32_t mWindowId = 0;
    std::u16string mCaption;
    bool mCreated = false;
    bool mAppActive = true;
    bool mMinimized = false;
    bool mActive = true;
    bool mWindowed = true;
    bool mIgnoreActivation = false;
    int mX = 0, mY = 0;
    int mClientWidth = 800, mClientHeight = 600;
    bool mCloseRequested = false;
    bool mDestroyed = false;
    bool mScreenModeRequest = false;
    bool mSystemCursor = true;
    bool mPointerInside = false;
    bool mAltDown = false;
    input::InputSDL* mInput = nullptr;
    InstanceChannel* mRestoreChannel = nullptr;
};

} // namespace app
