/*
 * Drives app::WindowSDL with SDL events pushed by hand. An input::InputSDL device forwards what
 * the window passes it to a RecordingListener. Because each Frame() handles at most one event, the
 * tests count frames to know how far the queue has got. The tests cover motion merging, buttons
 * and the wheel, Alt+Enter, activation on focus and minimise, leaving, and closing.
 */
#include "Core/App/SDL/WindowSDL.h"
#include "Core/Input/SDL/InputSDL.h"
#include "RecordingListener.h"

#include <SDL.h>
#include <gtest/gtest.h>

using Events = std::vector<std::string>;

namespace {

// Counts the window's activation and deactivation calls.
class TestWindow : public app::WindowSDL {
public:
    int activations = 0, deactivations = 0;
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { ++deactivations; }
};

class WindowEventsTest : public ::testing::Test {
protected:
    // The input device is attached before Create. Events from creating the window are flushed and
    // the recorded lines cleared, and the window id is stored so that pushed events name this
    // window.
    void SetUp() override
    {
        window.SetInput(&device);
        ASSERT_EQ(window.Create(0, 0, 640, 480, true, u"window test"), KV_OK);
        // Whatever the window system said about the new window is not under test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        listener.events.clear();
        id = SDL_GetWindowID(window.GetHandle());
    }

    void PushMotion(int x, int y)
    {
        // Each event is zero-filled and then given only the fields under test.
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    void PushButton(uint32_t type, uint8_t button, uint8_t clicks, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id;
        event.button.button = button;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void PushKey(uint32_t type, SDL_Scancode scancode, uint16_t mod = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = id;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(uint8_t kind)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = kind;
        SDL_PushEvent(&event);
    }
    // One frame's worth of window work: at most one event.
    void Frame() { window.Update(0.016f); }

    RecordingListener listener;
    input::InputSDL device{&listener, nullptr};
    TestWindow window;
    uint32_t id = 0;
};

} // namespace

// Three motions in a row merge into one move at the last point, 30,25. The button press takes the
// second frame. The two motions after it, with the button down, merge into one drag at 50,30.
TEST_F(WindowEventsTest, ConsecutiveMotionsCountAsOneEvent)
{
    PushMotion(10, 10);
    PushMotion(20, 15);
    PushMotion(30, 25);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 30, 25);
    PushMotion(40, 25);
    PushMotion(50, 30);
    Frame();
    EXPECT_EQ(listener.events, (Events{"move 30,25"}));
    Frame();
    Frame();
    EXPECT_EQ(listener.events, (Events{"move 30,25", "down 30,25 1", "drag 50,30"}));
}

// The right button with two clicks gives a double as button 3. The middle press gives no line,
// since only three lines come from four events. A wheel of -2 is reported as -240.
TEST_F(WindowEventsTest, ButtonsWheelAndDoubleClick)
{
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 5, 6);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    wheel.wheel.y = -2; // towards the user
    SDL_PushEvent(&wheel);
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0], "up 5,6 1");
    EXPECT_EQ(listener.events[1], "double 5,6 3");
    EXPECT_EQ(listener.events[2].substr(0, 6), "wheel ");
    EXPECT_EQ(listener.events[2].substr(listener.events[2].size() - 5), " -240");
}

TEST_F(WindowEventsTest, AltEnterRequestsScreenModeOnly)
{
    // Alt alone becomes key code 0. Return with Alt is not passed on as a key down but raises the
    // screen-mode request, while its release still reaches the listener as 271.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    for (int i = 0; i < 5; ++i) Frame();
    // The request is returned once and then cleared.
    EXPECT_TRUE(window.TakeScreenModeRequest());
    EXPECT_FALSE(window.TakeScreenModeRequest());
    // The return key alone reaches the listener; with Alt held it did not.
    // Alt alone has no key code of its own.
    EXPECT_EQ(listener.events, (Events{"keydown 0", "keyup 271", "keyup 0", "keydown 271", "char 13"}));
}

TEST_F(WindowEventsTest, ActivationLeavingAndClosing)
{
    // Virtual key 'A' reaches the listener as engine code 97.
    device.KeyDown('A');
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // This frame handles only the focus loss, which deactivates the window once.
    Frame();
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(window.deactivations, 1);
    device.Update(); // the key held when the focus went counts as released
    EXPECT_NE(device.GetKeyState('A'), input::KeyStateHeld);
    // These two frames handle minimise and focus gain. The window stays inactive until the restore
    // in the frame after them.
    Frame();
    Frame();
    EXPECT_FALSE(window.IsActive()); // still minimised
    Frame();
    EXPECT_TRUE(window.IsActive());
    EXPECT_EQ(window.activations, 1);

    PushMotion(3, 4);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    // The events are one motion and two leaves, one per frame.
    for (int i = 0; i < 3; ++i) Frame();
    // Leaving gives one move and one leave, at the same place; a second leave nothing.
    ASSERT_EQ(listener.events.size(), 4u);
    EXPECT_EQ(listener.events[0], "keydown 97");
    EXPECT_EQ(listener.events[1], "move 3,4");
    EXPECT_EQ(listener.events[2].substr(0, 5), "move ");
    EXPECT_EQ(listener.events[3], "leave " + listener.events[2].substr(5));
    listener.events.clear();
    Frame();
    EXPECT_TRUE(listener.events.empty()) << listener.events[0];

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The first frame after closing marks the window finished but not done. The next frame
    // completes it and hides the window, and after that no more events are processed.
    Frame();
    EXPECT_TRUE(window.IsFinished());
    EXPECT_FALSE(window.IsDone());
    Frame();
    EXPECT_TRUE(window.IsDone());
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(window.ProcessOneEvent());
}

namespace {

// Shuts the video part down once every test has run, so that what the
// window system allocated is released before the leak check.
class VideoShutdown : public ::testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};

// gtest takes ownership of the environment and runs its TearDown after all tests have finished.
const auto* const kVideoShutdown = ::testing::AddGlobalTestEnvironment(new VideoShutdown);

} // namespace
