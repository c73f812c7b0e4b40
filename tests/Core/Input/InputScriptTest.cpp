/*
 * Tests input::InputScript, which parses a text script and is stepped once per frame with the
 * frame's seconds and a state number. Each Step returns a Frame that holds the events for that
 * frame, a screenshot name, a report line, or a failure with its message. Commands run one after
 * another. Some commands wait on time, on the state number or on logged text, and when a wait ends
 * the next command runs in the same frame. Parse and Load report bad input with the line number or
 * the file path.
 */
#include "Core/Input/InputScript.h"

#include <gtest/gtest.h>

namespace {

using input::InputScript;
using Kind = InputScript::Event::Kind;

// Comments, blank lines and trailing "#" remarks are skipped. A click yields a press and then a
// release, and a key yields a down and then an up, each in its own frame.
TEST(InputScriptTest, OneEventAFrameWaitsAndScreenshots)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a session\n"
                             "wait 0.1\n"
                             "click 10 20 right   # press, release\n"
                             "\n"
                             "key alt+Return\n"
                             "text Hello world \r\n"
                             "screenshot shot.png\n"
                             "wheel -2\n"
                             "quit\n",
                             error))
        << error;
    EXPECT_TRUE(script.Step(0.05f, 0).events.empty());   // 0.05 of 0.1 s
    // The second 0.05 s completes the 0.1 s wait, so the click's press comes out in this same
    // frame rather than the next one.
    InputScript::Frame frame = script.Step(0.05f, 0);
    ASSERT_EQ(frame.events.size(), 1u);
    EXPECT_EQ(frame.events[0].kind, Kind::Press);
    // The "right" button in the script arrives as button 3.
    EXPECT_EQ(frame.events[0].button, 3);
    EXPECT_FLOAT_EQ(frame.events[0].y, 20.0f);
    EXPECT_EQ(script.Step(0.016f, 0).events[0].kind, Kind::Release);
    frame = script.Step(0.016f, 0);
    EXPECT_EQ(frame.events[0].kind, Kind::KeyDown);
    EXPECT_EQ(frame.events[0].key, "Return");
    EXPECT_TRUE(frame.events[0].alt);
    EXPECT_EQ(script.Step(0.016f, 0).events[0].kind, Kind::KeyUp);
    // The trailing space and "\r" after the text are dropped, but the inner space is kept.
    EXPECT_EQ(script.Step(0.016f, 0).events[0].text, "Hello world");
    frame = script.Step(0.016f, 0);
    // A screenshot frame carries only the file name and no events.
    EXPECT_TRUE(frame.events.empty());
    EXPECT_EQ(frame.screenshot, "shot.png");
    EXPECT_EQ(script.Step(0.016f, 0).events[0].wheel, -2);
    EXPECT_EQ(script.Step(0.016f, 0).events[0].kind, Kind::Quit);
    EXPECT_TRUE(script.Finished());
}

// "wait_state N T" waits until Step is given state N and fails once more than T seconds have
// passed.
TEST(InputScriptTest, StateWaitsPassOrFail)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("wait_state 7 1\nmove 1 2\nwait_state 5 0.5\nmove 3 4\n", error)) << error;
    EXPECT_TRUE(script.Step(0.4f, 12).events.empty());
    // This is 0.8 s into a 1 s timeout, with state 7 now matching.
    const InputScript::Frame reached = script.Step(0.4f, 7);   // the next command runs in the same frame
    ASSERT_EQ(reached.events.size(), 1u);
    EXPECT_FALSE(reached.failed);
    // Only 0.3 s of the 0.5 s timeout has been used, so this frame still passes.
    EXPECT_FALSE(script.Step(0.3f, 7).failed);
    const InputScript::Frame late = script.Step(0.3f, 7);
    // The total is now 0.6 s, which is past the 0.5 s timeout. The message names the script line
    // of the wait, and afterwards Finished() holds.
    EXPECT_TRUE(late.failed);
    EXPECT_NE(late.failure.find("line 3"), std::string::npos) << late.failure;
    EXPECT_TRUE(script.Finished());
}

// The frames after the command's own are measured; the summary comes with
// the last one and the script goes on in that frame.
// A logged text is found once, even when it was logged before its wait began;
// a text never logged fails the session at its timeout.
TEST(InputScriptTest, LogWaitsFindEachTextOnceOrFail)
{
    InputScript script;
    std::string error;
    // The double space inside the text is part of the text that is searched for. The trailing
    // space is not, as the failure message below shows.
    ASSERT_TRUE(script.Parse("move 1 1\nwait_log 1 step 5  completes \nmove 2 2\nwait_log 0.5 step 5  completes\n", error))
        << error;
    // FollowsLog holds because the script contains wait_log, and NewLogTap gives the output that
    // feeds logged lines to the script.
    ASSERT_TRUE(script.FollowsLog());
    const std::unique_ptr<base::LogOutput> tap = script.NewLogTap();
    tap->Write(u"Tutorial: step 5  completes\n");   // logged while the first move is under way
    EXPECT_EQ(script.Step(0.1f, 0).events.size(), 1u);
    // The first move takes the first frame. The wait then finds the line that was logged earlier,
    // and "move 2 2" runs in the same frame.
    EXPECT_EQ(script.Step(0.1f, 0).events[0].x, 2.0f);   // found at once
    EXPECT_TRUE(script.Step(0.3f, 0).events.empty());    // the same text again: already taken
    const InputScript::Frame late = script.Step(0.3f, 0);
    EXPECT_TRUE(late.failed);
    EXPECT_NE(late.failure.find("line 4: \"step 5  completes\" not logged"), std::string::npos) << late.failure;
}

// FrameTime returns the clock time that is passed in until fixed_frame_time sets a value, and it
// does so again once the value is set to 0.
TEST(InputScriptTest, AFixedFrameTimeReplacesTheClocksUntilCleared)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("fixed_frame_time 0.25\nwait 1\nfixed_frame_time 0\n", error)) << error;
    EXPECT_FLOAT_EQ(script.FrameTime(0.3f), 0.3f);
    script.Step(0.3f, 0);   // this frame's clock time counts in the wait
    EXPECT_FLOAT_EQ(script.FrameTime(0.3f), 0.25f);
    // 0.3 plus 2 × 0.25 gives 0.8 s. The next 0.25 reaches 1.05 s, which ends the wait, and the
    // clearing command then runs in that frame.
    for (int frame = 0; frame < 2; ++frame) script.Step(script.FrameTime(0.3f), 0);   // 0.8 s of the 1 s wait
    EXPECT_FLOAT_EQ(script.FrameTime(0.3f), 0.25f);
    script.Step(script.FrameTime(0.3f), 0);
    EXPECT_FLOAT_EQ(script.FrameTime(0.3f), 0.3f);
}

// Four frames of 10, 30, 20 and 40 ms give a mean of 25. Sorted they are 10, 20, 30, 40, and the
// median is reported as 30, the upper of the two middle values.
TEST(InputScriptTest, FrameTimesSummariseTheNextFrames)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("frame_times 4\nquit\n", error)) << error;
    EXPECT_TRUE(script.Step(5.0f, 0).report.empty());   // the frame before: not measured
    for (float dt : {0.010f, 0.030f, 0.020f}) EXPECT_TRUE(script.Step(dt, 0).report.empty());
    const InputScript::Frame last = script.Step(0.040f, 0);
    EXPECT_EQ(last.report, "frame times (line 1): 4 frames, mean 25.00 ms, median 30.00 ms, "
                           "99th percentile 40.00 ms, slowest 40.00 ms");
    ASSERT_EQ(last.events.size(), 1u);
    EXPECT_EQ(last.events[0].kind, Kind::Quit);
}

TEST(InputScriptTest, BadLinesNameTheLine)
{
    const char* const bad[] = {"jump 1 2", "move 1", "move 1 2 left", "click 1 2 middle", "wait -1",
                               "wait x",   "key",    "text",          "wait_state", "wait_frames 1.5",
                               "quit now", "move 1e9 2", "frame_times 0", "frame_times",
                               "wait_log 5", "wait_log x step", "wait_log 0 step",
                               "fixed_frame_time", "fixed_frame_time -0.1", "fixed_frame_time 2"};
    for (const char* line : bad) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string("wait 1\n") + line + "\n", error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    InputScript script;
    std::string error;
    // A missing file fails, and the error holds its path.
    EXPECT_FALSE(script.Load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

} // namespace
