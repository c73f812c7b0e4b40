#pragma once
#include "Core/Base/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace input {

// A scripted session for tests and demos: timed pointer, wheel, key and text
// events, waits for a time, a screen state or a logged text, screenshots and
// the quit request, read from a text file (docs/input-script.md). The application
// runs it only when the environment variable KORVANE_INPUT_SCRIPT names one.
class InputScript {
public:
    // One event for the window's event queue. Positions are design-area units.
    struct Event {
        enum class Kind { Move, Press, Release, Wheel, KeyDown, KeyUp, Text, Quit };
        Kind kind = Kind::Move;
        float x = 0, y = 0;
        int button = 1;          // 1 left, 3 right
        int wheel = 0;
        std::string key;         // a key name ("Return", "Escape", "a", "F1")
        bool alt = false;        // held with the key
        std::string text;        // UTF-8
    };

    // What one frame of the script asks for.
    struct Frame {
        std::vector<Event> events;
        std::string screenshot;  // save this frame's picture to this file
        std::string report;      // a measurement finished this frame: its summary line
        bool failed = false;     // a wait ran out: the session fails
        std::string failure;
    };

    // Parses the script; false with `error` (naming the line) on a bad line.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // Advances by one frame of `dt` seconds with the current screen state.
    // Every frame gets at most one event, so a press and its release arrive
    // in different frames, as they do from a hand.
    Frame Step(float dt, int screenState);
    bool Finished() const { return mNext >= mSteps.size(); }

    // The time step the program gives this frame: the clock's `dt` unless a
    // `fixed_frame_time` command set one, so that a scripted play goes the
    // same way however fast the machine draws.
    float FrameTime(float dt) const { return mFixedFrameTime > 0 ? mFixedFrameTime : dt; }

    // True when a command waits for a logged text: the program then adds the
    // script's log tap to its log.
    bool FollowsLog() const;
    // A plain log output that hands every logged text to this script's
    // `wait_log` commands; the log that takes it owns it.
    std::unique_ptr<base::LogOutput> NewLogTap();

private:
    struct Command {
        enum class Kind { Event, Wait, WaitFrames, WaitState, WaitLog, Screenshot, FrameTimes, FixedFrameTime } kind =
            Kind::Event;
        Event event;
        float seconds = 0;
        int frames = 0;
        int state = 0;
        std::string file;        // a screenshot's file; the text a wait_log waits for
        int line = 0;
    };

    std::vector<Command> mSteps;
    size_t mNext = 0;
    float mWaited = 0;   // in the current wait
    int mFramesWaited = 0;
    std::vector<float> mFrameTimes;   // of the current measurement
    std::string mFolder; // relative screenshot paths start here
    float mFixedFrameTime = 0;   // 0: the clock's
    // What the program logged since the text the last wait_log found.
    std::shared_ptr<std::string> mLogged = std::make_shared<std::string>();
};

} // namespace input
