/*
 * The game's SDL window as a task. Create opens it, and each OnUpdate does one of three things: it
 * completes a pending close, answers a restore request from a second instance, or handles at most
 * one SDL event that belongs to this window. Events become calls on the attached input object,
 * with buttons, wheel notches and keys in the engine's numbering. Alt+Enter is held back as a
 * screen-mode request that TakeScreenModeRequest hands out. Focus and minimise events feed one
 * activation state, and losing it releases every held key. Scripted input is pushed as SDL events,
 * so it takes the same path.
 */
#include "Core/App/SDL/WindowSDL.h"

#include "Core/App/SDL/InstanceChannel.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Input/SDL/InputSDL.h"
#include "Core/Input/SDL/VirtualKeySDL.h"

#include <SDL.h>

#include <algorithm>

namespace app {

namespace {

// Mouse buttons as the engine numbers them; 0 for the ones it ignores.
int EngineButton(uint8_t button)
{
    // Middle and extra buttons map to 0, which HandleEvent drops.
    switch (button) {
    case SDL_BUTTON_LEFT: return input::ButtonLeft;
    case SDL_BUTTON_RIGHT: return input::ButtonRight;
    default: return 0;
    }
}

// One wheel notch is 120 units; positive turns away from the user.
constexpr int kWheelDelta = 120;

} // namespace

// Not owned, not auto-finishing, blocking, thread safe: the application runs
// as long as its window exists.
WindowSDL::WindowSDL() : base::Task(false, false, true, true) {}

bool WindowSDL::InitVideo()
{
    // Starts only the video subsystem, and only once; later calls find it already running.
    return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

WindowSDL::~WindowSDL()
{
    if (mWindow) SDL_DestroyWindow(mWindow);
}

KVResultEnum WindowSDL::Create(int x, int y, int clientWidth, int clientHeight, bool windowed,
                               const std::u16string& caption)
{
    if (!InitVideo()) {
        KV_LOG(u"video initialisation failed: %s\n") << SDL_GetError();
        return KV_FAIL;
    }
    mCaption = caption;
    mX = x;
    mY = y;
    mClientWidth = clientWidth;
    mClientHeight = clientHeight;
    mWindowed = windowed;
    // Full screen uses the desktop's current resolution instead of switching the display mode.
    const uint32_t flags = SDL_WINDOW_OPENGL | (windowed ? 0u : uint32_t(SDL_WINDOW_FULLSCREEN_DESKTOP));
    mWindow = SDL_CreateWindow(base::ConvertToNarrow(caption).c_str(), x, y, clientWidth, clientHeight, flags);
    if (!mWindow) {
        KV_LOG(u"window creation failed: %s\n") << SDL_GetError();
        return KV_FAIL;
    }
    mWindowId = SDL_GetWindowID(mWindow);
    // The window system may not grant the requested size, so the stored size is read back.
    SDL_GetWindowSize(mWindow, &mClientWidth, &mClientHeight);
    ApplyCursor();
    mCreated = true;
    OnCreated();
    return KV_OK;
}

void WindowSDL::GetFrameSize(int& width, int& height) const
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!mWindow || SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // The total border width and height: 1-pixel sides and a 30-pixel title bar with a 1-pixel
    // bottom give 2 by 31.
    width = left + right;
    height = top + bottom;
}

KVResultEnum WindowSDL::SetMode(int x, int y, int clientWidth, int clientHeight, bool windowed)
{
    if (!mWindow) return KV_FAIL;
    // Mode and size decide; when both match, the new position is not applied.
    if (windowed == mWindowed && clientWidth == mClientWidth && clientHeight == mClientHeight) return KV_OK;
    mWindowed = windowed;
    if (windowed) {
        if (SDL_SetWindowFullscreen(mWindow, 0) != 0) return KV_FAIL;
        SDL_SetWindowSize(mWindow, clientWidth, clientHeight);
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right);
        // The position given is the outer window's; the platform places the client area.
        SDL_SetWindowPosition(mWindow, x + left, y + top);
        mX = x;
        mY = y;
    } else if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return KV_FAIL;
    }
    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);
    // Read after showing, so the windowed size is what the window system granted.
    SDL_GetWindowSize(mWindow, &mClientWidth, &mClientHeight);
    if (!windowed) {
        // Full screen covers the display whatever the window system reports back at once.
        mClientWidth = clientWidth;
        mClientHeight = clientHeight;
    }
    return KV_OK;
}

void WindowSDL::SetSize(int clientWidth, int clientHeight)
{
    mClientWidth = clientWidth;
    mClientHeight = clientHeight;
    if (mWindow) SDL_SetWindowSize(mWindow, clientWidth, clientHeight);
}

std::vector<MonitorInfo> WindowSDL::EnumerateMonitors() const
{
    std::vector<MonitorInfo> monitors;
    if (!InitVideo()) return monitors;
    const int count = SDL_GetNumVideoDisplays();
    // SDL reports -1 when the display is unknown; that case counts as display 0 below.
    const int current = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds, usable;
        // A display that cannot be read ends the list, so later displays are not reported.
        if (SDL_GetDisplayBounds(i, &bounds) != 0) break;
        // Without a usable area the whole display counts as the work area.
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        MonitorInfo monitor;
        monitor.x = bounds.x;
        monitor.y = bounds.y;
        monitor.width = bounds.w;
        monitor.height = bounds.h;
        monitor.workX = usable.x;
        monitor.workY = usable.y;
        monitor.workWidth = usable.w;
        monitor.workHeight = usable.h;
        // The display at the desktop origin counts as primary.
        monitor.primary = bounds.x == 0 && bounds.y == 0;
        monitor.current = i == (current < 0 ? 0 : current);
        monitors.push_back(monitor);
    }
    return monitors;
}

KVResultEnum WindowSDL::OnUpdate(float)
{
    // Before Create, or once the task is done, nothing is handled.
    if (!mCreated || IsDone()) return KV_OK;
    if (mCloseRequested && !mDestroyed) {
        // The window disappears now; the platform object goes with this task, so
        // that a renderer drawing into it can still release its device first.
        mDestroyed = true;
        SDL_HideWindow(mWindow);
        SetDone(true);
        return KV_OK;
    }
    // Restore requests are polled only when a channel has been attached.
    if (mRestoreChannel && mRestoreChannel->TakeRestoreRequest()) {
        KV_LOG(u"Another instance was started; this window comes to the front\n");
        Restore();
    }
    // At most one event of this window per frame; a burst of input is spread over several frames,
    // with consecutive motions merged.
    ProcessOneEvent();
    return KV_OK;
}

void WindowSDL::Restore()
{
    if (!mWindow) return;
    SDL_ShowWindow(mWindow);
    SDL_RestoreWindow(mWindow);
    SDL_RaiseWindow(mWindow);
}

bool WindowSDL::PushScriptEvent(const input::InputScript::Event& scripted, float x, float y)
{
    using Kind = input::InputScript::Event::Kind;
    SDL_Event event;
    SDL_zero(event);
    // Script coordinates are truncated toward zero: 10.9 becomes 10.
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    switch (scripted.kind) {
    case Kind::Move:
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = mWindowId;
        event.motion.x = px;
        event.motion.y = py;
        break;
    case Kind::Press:
    case Kind::Release:
        event.type = scripted.kind == Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = mWindowId;
        // Button 3 is the right button; any other number presses the left.
        event.button.button = scripted.button == 3 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        event.button.state = scripted.kind == Kind::Press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = px;
        event.button.y = py;
        break;
    case Kind::Wheel:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = mWindowId;
        event.wheel.y = scripted.wheel;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    case Kind::KeyDown:
    case Kind::KeyUp: {
        // Keys are looked up by SDL scancode name such as 'Return'; an unknown name pushes nothing
        // and returns false.
        const SDL_Scancode scancode = SDL_GetScancodeFromName(scripted.key.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN) return false;
        event.type = scripted.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = mWindowId;
        event.key.state = scripted.kind == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = scripted.alt ? KMOD_LALT : KMOD_NONE;
        break;
    }
    case Kind::Text:
        // The event was zeroed, so text shorter than the buffer stays null-terminated; text that
        // would fill it is refused.
        if (scripted.text.size() >= sizeof event.text.text) return false;
        event.type = SDL_TEXTINPUT;
        event.text.windowID = mWindowId;
        std::copy(scripted.text.begin(), scripted.text.end(), event.text.text);
        break;
    case Kind::Quit: event.type = SDL_QUIT; break;
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error.
    return SDL_PushEvent(&event) == 1;
}

bool WindowSDL::IsOwnEvent(const SDL_Event& event) const
{
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID == mWindowId;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID == mWindowId;
    case SDL_TEXTINPUT: return event.text.windowID == mWindowId;
    case SDL_MOUSEMOTION: return event.motion.windowID == mWindowId;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID == mWindowId;
    case SDL_MOUSEWHEEL: return event.wheel.windowID == mWindowId;
    // A quit request carries no window id and always counts as this window's.
    case SDL_QUIT: return true;
    // Other event types are skipped by ProcessOneEvent without using up the frame.
    default: return false;
    }
}

bool WindowSDL::ProcessOneEvent()
{
    if (!mWindow || mDestroyed) return false;
    SDL_Event event;
    // Events that concern no window of ours (another window's, driver
    // notifications) do not use up the frame's event. A poll also ends at the
    // marker of the previous pump; the second attempt pumps again, so events
    // that arrived since are not left for a later frame.
    int attempts = 2;
    for (;;) {
        // Example: with an empty queue the first poll fails, the second pumps again, and if that
        // also finds nothing the frame handles no event.
        if (!SDL_PollEvent(&event)) {
            if (--attempts == 0) return false;
            continue;
        }
        if (IsOwnEvent(event)) break;
    }
    if (event.type == SDL_MOUSEMOTION) {
        // Only the latest of consecutive motions matters.
        SDL_Event next;
        // Peeks at the head of the queue without removing it; while that is a motion for the same
        // window, it replaces the current event.
        while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
               next.type == SDL_MOUSEMOTION && next.motion.windowID == event.motion.windowID)
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
    }
    HandleEvent(event);
    return true;
}

void WindowSDL::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // CanClose may refuse, and the window then stays open.
        if (CanClose()) Finish();
        break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_TEXTINPUT:
        if (mInput) mInput->Text(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        mPointerInside = true;
        if (mInput) mInput->MouseMove({float(event.motion.x), float(event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = EngineButton(event.button.button);
        if (!button || !mInput) break;
        const input::Point position{float(event.button.x), float(event.button.y)};
        if (event.type == SDL_MOUSEBUTTONUP)
            mInput->MouseUp(position, button);
        else if (event.button.clicks >= 2 && event.button.clicks % 2 == 0)
            mInput->MouseDoubleClick(position, button);
        else
            mInput->MouseDown(position, button);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!mInput) break;
        int notches = event.wheel.y;
        // Flipped scrolling is undone, so positive still means away from the user.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // The position is the current mouse state; two notches give 240 units.
        mInput->MouseWheel({float(x), float(y)}, notches * kWheelDelta);
        break;
    }
    default: break;
    }
}

void WindowSDL::HandleKey(const SDL_KeyboardEvent& event)
{
    // Scancodes with no virtual key give 0, which reaches no input handler.
    const int key = input::VirtualKeyForScancode(event.keysym.scancode);
    const bool isAlt = key == input::VkLeftAlt || key == input::VkRightAlt;
    if (event.type == SDL_KEYDOWN) {
        if (isAlt) mAltDown = true;
        // Either the tracked Alt key or SDL's modifier flags qualify as Alt held.
        if (key == input::VkReturn && (mAltDown || (event.keysym.mod & KMOD_ALT))) {
            // Alt+Enter switches the screen mode at the next frame and reaches nobody else.
            mScreenModeRequest = true;
            return;
        }
        if (mInput && key) mInput->KeyDown(key);
    } else {
        if (isAlt) mAltDown = false;
        if (mInput && key) mInput->KeyUp(key);
    }
}

void WindowSDL::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (CanClose()) Finish();
        break;
    case SDL_WINDOWEVENT_MOVED:
        // A full-screen or minimised position never overwrites the last windowed one.
        if (mWindowed && !mMinimized) {
            mX = event.data1;
            mY = event.data2;
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        mMinimized = true;
        UpdateActivation();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        mMinimized = false;
        UpdateActivation();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        mAppActive = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // With mIgnoreActivation set, focus is still recorded but does not change activation until
        // the next minimise or restore.
        if (!mIgnoreActivation) UpdateActivation();
        break;
    case SDL_WINDOWEVENT_ENTER:
        mPointerInside = true;
        ApplyCursor();
        break;
    case SDL_WINDOWEVENT_LEAVE: PointerLeft(); break;
    default: break;
    }
}

void WindowSDL::UpdateActivation()
{
    // Active means focused and not minimised; each change calls OnActivate or OnDeactivate exactly
    // once.
    const bool active = mAppActive && !mMinimized;
    if (active == mActive) return;
    mActive = active;
    if (active) {
        OnActivate();
        return;
    }
    OnDeactivate();
    // Mouse capture is released so that other windows get the pointer.
    SDL_CaptureMouse(SDL_FALSE);
    // Keys released while another window has the focus never reach us.
    mAltDown = false;
    if (mInput) mInput->ReleaseAllKeys();
}

void WindowSDL::PointerLeft()
{
    // The leave is reported once, however many leave events arrive.
    if (!mPointerInside) return;
    mPointerInside = false;
    if (mInput) {
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        if (mWindow) SDL_GetWindowPosition(mWindow, &windowX, &windowY);
        // Global position minus window position gives window coordinates: a pointer at 900,300
        // with the window at 800,200 gives 100,100.
        const input::Point position{float(globalX - windowX), float(globalY - windowY)};
        mInput->MouseMove(position);
        mInput->MouseLeave(position);
    }
    ApplyCursor();
}

void WindowSDL::SetSystemCursor(bool shown)
{
    mSystemCursor = shown;
    ApplyCursor();
}

void WindowSDL::ApplyCursor()
{
    // The platform shows its own cursor outside the window; inside, the game may draw its own.
    SDL_ShowCursor(mSystemCursor || (!mPointerInside && mWindowed) ? SDL_ENABLE : SDL_DISABLE);
}

bool WindowSDL::TakeScreenModeRequest()
{
    // Reading clears the request, so each Alt+Enter is acted on once.
    const bool requested = mScreenModeRequest;
    mScreenModeRequest = false;
    return requested;
}

} // namespace app
