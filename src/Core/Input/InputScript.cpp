/*
 * Parses a line-based script into commands and plays them back one frame at a time. Parse drops
 * '#' comments, splits each line into words, checks the arguments and appends commands; click and
 * key each add two steps. Step is called once per frame. It runs non-waiting commands straight
 * through and stops at an unmet wait, or after handing out one event or screenshot. mWaited and
 * mFramesWaited belong to the current step and are zeroed whenever the cursor advances. A LogTap
 * shares mLogged with the script, so logged text becomes searchable by wait_log.
 */
#include "Core/Input/InputScript.h"

#include "Core/Base/StringConvert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace input {

namespace {

// The wait_state timeout used when no third word gives one.
constexpr float kDefaultStateTimeout = 30.0f;

// The whole word must be a number: "2.5" passes, while "2.5s", overflow, NaN and infinities fail.
// So does any magnitude of 1e6 or more.
bool ToFloat(const std::string& text, float& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !(value > -1e6 && value < 1e6)) return false;
    out = static_cast<float>(value);
    return true;
}

// Goes through ToFloat: "3", "3.0" and "1e3" are accepted, "3.5" is rejected.
bool ToInt(const std::string& text, int& out)
{
    float value = 0;
    if (!ToFloat(text, value) || value != static_cast<float>(static_cast<int>(value))) return false;
    out = static_cast<int>(value);
    return true;
}

// A missing button word succeeds and leaves `out` as it was (the event's default of 1). Any word
// after the button makes the line fail.
bool ToButton(const std::vector<std::string>& words, size_t index, int& out)
{
    if (words.size() <= index) return true;
    if (words[index] == "left") out = 1;
    else if (words[index] == "right") out = 3;
    else return false;
    return words.size() == index + 1;
}

// "frame times (line L): N frames, mean X ms, median Y ms, 99th percentile
// Z ms, slowest W ms" of the measured frame-to-frame times.
std::string SummariseFrameTimes(std::vector<float> times, int line)
{
    // Sorted for the percentiles. The vector is taken by value, so the caller's times keep their
    // order. Step calls this only with at least one time.
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (float t : times) sum += t;
    const size_t n = times.size();
    // Rounds to the nearest index: with 100 times, the median is times[50], the 99th percentile
    // times[98] and the slowest times[99], each shown in ms.
    auto at = [&](double share) { return 1000.0 * times[std::min(n - 1, static_cast<size_t>(share * (n - 1) + 0.5))]; };
    char text[200];
    std::snprintf(text, sizeof text,
                  "frame times (line %d): %zu frames, mean %.2f ms, median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms",
                  line, n, 1000.0 * sum / double(n), at(0.5), at(0.99), at(1.0));
    return text;
}

// Appends every plain log text to the script's record of what was logged.
class LogTap : public base::LogOutput {
public:
    explicit LogTap(std::shared_ptr<std::string> logged) : mLogged(std::move(logged)) {}
    // Each write is converted to narrow text and appended to the string that the script's wait_log
    // steps search.
    void Write(const std::u16string& text) override { *mLogged += base::ConvertToNarrow(text); }

private:
    std::shared_ptr<std::string> mLogged;
};

} // namespace

bool InputScript::FollowsLog() const
{
    return std::any_of(mSteps.begin(), mSteps.end(),
                       [](const Command& step) { return step.kind == Command::Kind::WaitLog; });
}

// Each call makes another tap that writes into the same record.
std::unique_ptr<base::LogOutput> InputScript::NewLogTap()
{
    return std::make_unique<LogTap>(mLogged);
}

bool InputScript::Load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the input script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::error_code code;
    // If the path cannot be made absolute, the error is ignored and mFolder ends up empty.
    // Screenshot paths are then used as written.
    mFolder = std::filesystem::absolute(std::filesystem::path(path), code).parent_path().string();
    return Parse(text.str(), error);
}

bool InputScript::Parse(const std::string& text, std::string& error)
{
    // A new parse replaces the steps and restarts at the first one.
    mSteps.clear();
    mNext = 0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t hash = line.find('#');
        // Everything from the first '#' on is dropped, so text and wait_log arguments cannot
        // contain '#'.
        std::string body = line.substr(0, hash);
        std::istringstream wordStream(body);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;

        const std::string& verb = words[0];
        // Sets `error` and returns false. Steps parsed before the bad line stay in mSteps.
        auto bad = [&](const char* why) {
            error = "input script line " + std::to_string(number) + ": " + why + ": " + line;
            return false;
        };
        // Defaults to an Event step, so verbs that make events only need to set event.kind.
        Command step;
        step.line = number;
        Event& event = step.event;
        if (verb == "wait" || verb == "wait_frames") {
            if (words.size() != 2) return bad("expects one number");
            if (verb == "wait") {
                if (!ToFloat(words[1], step.seconds) || step.seconds < 0) return bad("bad seconds");
                step.kind = Command::Kind::Wait;
            } else {
                if (!ToInt(words[1], step.frames) || step.frames < 0) return bad("bad frame count");
                step.kind = Command::Kind::WaitFrames;
            }
        } else if (verb == "fixed_frame_time") {
            if (words.size() != 2 || !ToFloat(words[1], step.seconds) || step.seconds < 0 || step.seconds > 1)
                return bad("expects seconds from 0 to 1");
            step.kind = Command::Kind::FixedFrameTime;
        } else if (verb == "frame_times") {
            if (words.size() != 2 || !ToInt(words[1], step.frames) || step.frames <= 0)
                return bad("expects a frame count");
            step.kind = Command::Kind::FrameTimes;
        } else if (verb == "wait_state") {
            step.kind = Command::Kind::WaitState;
            step.seconds = kDefaultStateTimeout;
            if (words.size() < 2 || words.size() > 3 || !ToInt(words[1], step.state)) return bad("expects a state");
            if (words.size() == 3 && (!ToFloat(words[2], step.seconds) || step.seconds <= 0))
                return bad("bad timeout");
        } else if (verb == "wait_log") {
            // wait_log T TEXT: the text is the rest of the line, spaces included.
            step.kind = Command::Kind::WaitLog;
            if (words.size() < 3 || !ToFloat(words[1], step.seconds) || step.seconds <= 0)
                return bad("expects a timeout and a text");
            // Finds the timeout word after the verb, then the first non-blank after it. "wait_log
            // 5 level  loaded " yields "level  loaded", with inner spaces kept.
            const size_t first = body.find_first_not_of(" \t", body.find(words[1], body.find("wait_log") + 8) + words[1].size());
            step.file = body.substr(first, body.find_last_not_of(" \t") - first + 1);
        } else if (verb == "move" || verb == "press" || verb == "release" || verb == "click") {
            if (words.size() < 3 || !ToFloat(words[1], event.x) || !ToFloat(words[2], event.y))
                return bad("expects x and y");
            // move takes exactly three words. press, release and click may add "left" or "right":
            // "click 10 20 right" gives button 3.
            if (verb == "move" ? words.size() != 3 : !ToButton(words, 3, event.button)) return bad("bad button");
            event.kind = verb == "move" ? Event::Kind::Move : verb == "release" ? Event::Kind::Release
                                                                               : Event::Kind::Press;
            // The press is stored now and the release at the end of the branch chain; Step hands
            // them out in successive frames.
            if (verb == "click") {
                mSteps.push_back(step);
                event.kind = Event::Kind::Release;
            }
        } else if (verb == "wheel") {
            if (words.size() != 2 || !ToInt(words[1], event.wheel)) return bad("expects a whole number");
            event.kind = Event::Kind::Wheel;
        } else if (verb == "key") {
            if (words.size() != 2) return bad("expects a key name");
            std::string name = words[1];
            // "alt+Return" sets alt and keeps "Return"; "alt+" alone is rejected.
            if (name.rfind("alt+", 0) == 0) {
                event.alt = true;
                name = name.substr(4);
            }
            if (name.empty()) return bad("expects a key name");
            event.key = name;
            event.kind = Event::Kind::KeyDown;
            mSteps.push_back(step);
            event.kind = Event::Kind::KeyUp;
        } else if (verb == "text") {
            // The text is the rest of the line after the verb, trimmed at both ends.
            const size_t start = body.find("text") + 4;
            const size_t first = body.find_first_not_of(" \t", start);
            if (first == std::string::npos) return bad("expects text");
            const size_t last = body.find_last_not_of(" \t");
            event.text = body.substr(first, last - first + 1);
            event.kind = Event::Kind::Text;
        } else if (verb == "screenshot") {
            if (words.size() != 2) return bad("expects a file");
            step.kind = Command::Kind::Screenshot;
            step.file = words[1];
        } else if (verb == "quit") {
            if (words.size() != 1) return bad("takes nothing");
            event.kind = Event::Kind::Quit;
        } else {
            return bad("unknown command");
        }
        mSteps.push_back(step);
    }
    return true;
}

InputScript::Frame InputScript::Step(float dt, int screenState)
{
    Frame frame;
    while (mNext < mSteps.size()) {
        const Command& step = mSteps[mNext];
        switch (step.kind) {
        case Command::Kind::Wait:
            // Time accumulates across frames. For "wait 1" with dt 0.4, the totals are 0.4 and 0.8
            // (return), then 1.2, which moves on to the next step in the same call.
            mWaited += dt;
            if (mWaited < step.seconds) return frame;
            break;
        case Command::Kind::WaitFrames:
            // For "wait_frames 2", the counter reads 0 and then 1 (return); on the third frame it
            // reads 2 and the step passes. "wait_frames 0" passes at once.
            if (mFramesWaited++ < step.frames) return frame;
            break;
        case Command::Kind::FrameTimes:
            // The frame that starts the measurement counts from the next one.
            if (mFramesWaited++ > 0) mFrameTimes.push_back(dt);
            // For "frame_times 3", call 1 records nothing and calls 2 to 4 record; call 4 produces
            // the report.
            if (static_cast<int>(mFrameTimes.size()) < step.frames) return frame;
            frame.report = SummariseFrameTimes(mFrameTimes, step.line);
            mFrameTimes.clear();
            break;
        case Command::Kind::WaitState:
            if (screenState != step.state) {
                mWaited += dt;
                if (mWaited < step.seconds) return frame;
                frame.failed = true;
                frame.failure = "input script line " + std::to_string(step.line) + ": screen state " +
                                std::to_string(step.state) + " not reached (still " + std::to_string(screenState) + ")";
                // A timeout jumps the cursor to the end, so Finished() turns true and later calls
                // return empty frames.
                mNext = mSteps.size();
                return frame;
            }
            break;
        case Command::Kind::FixedFrameTime:
            mFixedFrameTime = step.seconds;
            break;
        case Command::Kind::WaitLog: {
            // Texts logged before the wait began count, but each is found once.
            const size_t found = mLogged->find(step.file);
            if (found == std::string::npos) {
                mWaited += dt;
                if (mWaited < step.seconds) return frame;
                frame.failed = true;
                frame.failure = "input script line " + std::to_string(step.line) + ": \"" + step.file +
                                "\" not logged";
                mNext = mSteps.size();
                return frame;
            }
            // Erases through the end of the match, so the same occurrence cannot satisfy a later
            // wait_log.
            mLogged->erase(0, found + step.file.size());
            break;
        }
        case Command::Kind::Screenshot: {
            const std::filesystem::path file(step.file);
            // Relative paths are resolved against the script's folder.
            frame.screenshot = file.is_absolute() || mFolder.empty() ? step.file
                                                                      : (std::filesystem::path(mFolder) / file).string();
            // A screenshot ends the frame just as an event does, so the next step runs in the
            // following frame.
            ++mNext;
            mWaited = 0;
            mFramesWaited = 0;
            return frame;
        }
        case Command::Kind::Event:
            frame.events.push_back(step.event);
            ++mNext;
            mWaited = 0;
            mFramesWaited = 0;
            return frame;
        }
        // Commands that do not return advance here, and the loop runs the next step in the same
        // call.
        ++mNext;
        mWaited = 0;
        mFramesWaited = 0;
    }
    return frame;
}

} // namespace input
