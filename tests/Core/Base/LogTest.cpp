/*
 * Tests the logging system. A LogEntry collects a printf-style format, streamed arguments and its
 * call site, and the formatted text reaches each output of its Log once the entry is destroyed.
 * RecordingOutput appends every Write, tagged with its output's name, to a shared Recorder, so
 * tests can check both the text and the order across outputs. FormatThroughLog runs one table case
 * through a Log with a single plain output, and the table pins flags, radix and floating styles
 * and argument handling. Other tests cover HTML decoration, the main log singleton and UTF-8 file
 * outputs.
 */
#include "Core/Base/Log.h"

#include "Core/Base/StringConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using base::Log;
using base::LogDecoration;
using base::LogEntry;

// Every write of every output, tagged with the output's name, in order.
struct Recorder {
    // Each item is "tag:text", with the text narrowed by ConvertToNarrow.
    std::vector<std::string> writes;
};

class RecordingOutput : public base::LogOutput {
public:
    RecordingOutput(Recorder& recorder, std::string tag) : mRecorder(recorder), mTag(std::move(tag)) {}
    // Called once per write; the tag tells outputs apart when several share one Recorder.
    void Write(const std::u16string& text) override
    {
        mRecorder.writes.push_back(mTag + ":" + base::ConvertToNarrow(text));
    }

private:
    Recorder& mRecorder;
    std::string mTag;
};

using Arg = std::variant<int, unsigned, int64_t, uint64_t, double, std::u16string, std::string>;

// One table row: the format, the arguments streamed in order, and the entry text expected.
struct FormatCase {
    const char16_t* format;
    std::vector<Arg> args;
    const char* expected;
};

// Returns the entry's text without its "p:" tag, or "<no entry>" when the output did not receive
// exactly two writes.
std::string FormatThroughLog(const FormatCase& c)
{
    Recorder recorder;
    Log log;
    log.AddPlainOutput(new RecordingOutput(recorder, "p"));
    {
        // Leaving this scope destroys the entry, which writes it; the Log is still alive, so no
        // closing text is recorded yet.
        LogEntry entry(log, c.format, __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__);
        // std::visit streams each argument with its own type, so the entry sees an int, unsigned,
        // 64-bit, double or string argument as such.
        for (const Arg& arg : c.args) std::visit([&](const auto& value) { entry << value; }, arg);
    }
    // writes: opening text, then the entry.
    return recorder.writes.size() == 2 ? recorder.writes[1].substr(2) : "<no entry>";
}

TEST(LogFormatTest, DirectivesFlagsAndArgumentKinds)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Worked examples: "%=7s" on "ab" pads 5 spaces, 2 on the left and 3 on the right. "%x" of int
    // -1 prints the 32-bit pattern, while int64 -1 prints 16 digits. A double under "%d" prints
    // like "%g". A missing argument leaves the rest of the format, "%5.2f", as text, and surplus
    // arguments are dropped.
    const FormatCase cases[] = {
        // alignment and padding
        {u"%-5d|", {42}, "42   |"},
        {u"%=6s|", {u"ab"}, "  ab  |"},
        {u"%=7s|", {u"ab"}, "  ab   |"},
        {u"%5d|", {42}, "   42|"},
        {u"%05d", {-42}, "-0042"},
        {u"%-08d|", {42}, "42      |"},
        {u"%10d", {-7}, "        -7"},
        {u"%5s|", {u"abcdef"}, "abcdef|"},
        // signs
        {u"%+d %+d % d", {42, -3, 42}, "+42 -3  42"},
        // radix styles show the 32-bit pattern
        {u"%x %X %#x %08X", {255, 255, 255, 48879}, "ff FF 0xff 0000BEEF"},
        {u"%x", {-1}, "ffffffff"},
        {u"%o %#o %b %#b %010b", {8, 8, 5, 5, 5}, "10 010 101 0b101 0000000101"},
        // length letters ignored; c, s, p, n, u, i are the default style
        {u"%ld %hi %Lu %c %s %p %n", {1, 2, 3, 65, 42, 7, 8}, "1 2 3 65 42 7 8"},
        {u"%.3d", {7}, "007"},
        // unsigned and 64-bit arguments keep their value; radix styles their width
        {u"%u %x", {4000000000u, 4000000000u}, "4000000000 ee6b2800"},
        {u"%d %x", {int64_t{-5000000000}, int64_t{-1}}, "-5000000000 ffffffffffffffff"},
        {u"%d", {uint64_t{18446744073709551615u}}, "18446744073709551615"},
        // floating styles
        {u"%f %.2f", {1.5, 3.14159}, "1.500000 3.14"},
        {u"%8.3f|%08.3f", {-1.5, -1.5}, "  -1.500|-001.500"},
        {u"%e %E", {12345.678, 0.00015}, "1.234568e+04 1.500000E-04"},
        {u"%g %g %g %g", {0.0001, 0.00001, 100000.0, 1000000.0}, "0.0001 1e-05 100000 1e+06"},
        {u"%G %g %#g %.3g", {1e-10, 2.5, 2.5, 1234.5}, "1E-10 2.5 2.50000 1.23e+03"},
        {u"%#.0f %+.1f", {3.0, 0.25}, "3. +0.2"},
        {u"%g|%5.1f|%G", {inf, -inf, std::nan("")}, "inf| -inf|NAN"},
        // the argument's kind decides how a style applies
        {u"%d", {2.5}, "2.5"},
        {u"%f", {3}, "3.000000"},
        {u"%x|%.2s", {u"text", u"hello"}, "text|he"},
        {u"%s", {std::string("h\xc3\xa9llo")}, "h\xc3\xa9llo"},
        // literal percent signs
        {u"100%% %d", {5}, "100% 5"},
        {u"%q %d %", {5}, "%q 5 %"},
        // missing and surplus arguments
        {u"%d and %5.2f", {1}, "1 and %5.2f"},
        {u"%d", {1, 2}, "1"},
        {u"plain", {1}, "plain"},
        {u"(%g, %g)#%d!", {1.5, 2.0, 7}, "(1.5, 2)#7!"},
    };
    // The format is streamed into the failure message so a failing row can be identified.
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatThroughLog(c), c.expected) << base::ConvertToNarrow(c.format);
}

TEST(LogTest, EntryReachesHtmlOutputsDecoratedThenPlainOutputsBare)
{
    Recorder recorder;
    {
        Log log;
        log.AddHtmlOutput(new RecordingOutput(recorder, "h"));
        log.AddPlainOutput(new RecordingOutput(recorder, "p"));
        // Drops the opening text that each output received when it was added.
        recorder.writes.clear();

        // The temporary entry is written at the end of this statement. Class and Block wrap the
        // HTML text in nested divs, the first decoration outermost. Plain outputs get the bare
        // text, after the HTML ones.
        LogEntry(log, u"%s=%d\n", __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__)
            << LogDecoration::Class(u"x") << u"a" << LogDecoration::Block() << 3;
        ASSERT_EQ(recorder.writes.size(), 2u);
        EXPECT_EQ(recorder.writes[0], "h:<div class=\"x\"><div class=\"block\">a=3\n</div></div>");
        EXPECT_EQ(recorder.writes[1], "p:a=3\n");
        // Cleared so that only the closing text written when the Log is destroyed remains.
        recorder.writes.clear();
    }
    // Closing: HTML outputs first, then plain ones.
    ASSERT_EQ(recorder.writes.size(), 2u);
    EXPECT_EQ(recorder.writes[0], "h:</body></html>");
    EXPECT_EQ(recorder.writes[1], "p:log terminated\n");
}

TEST(LogTest, MainLogDropsStatementsBeforeAnyOutputAndClosesAtDestruction)
{
    // Resets all singletons so MainLog starts with no outputs; a statement made then is discarded.
    base::SingletoneBase::DestroyAll();
    KV_LOG(u"dropped %d\n") << 1; // no output yet: nothing, no error

    Recorder recorder;
    base::MainLog::Instance().AddPlainOutput(new RecordingOutput(recorder, "p"));
    // KV_LOG records __LINE__ of the line it is written on, which is the next one.
    const int line = __LINE__ + 1;
    // Site() returns what the macro captured: source file, function, line and compiler timestamp.
    const base::LogSite site = (KV_LOG(u"kept %d\n") << 2).Site();
    // Destroying the singletons closes the main log, which writes its closing text to the plain
    // output.
    base::SingletoneBase::DestroyAll();

    EXPECT_EQ(recorder.writes, (std::vector<std::string>{"p:log initialized\n", "p:kept 2\n", "p:log terminated\n"}));
    EXPECT_EQ(site.line, line);
    EXPECT_TRUE(site.sourceFile.ends_with("LogTest.cpp")) << site.sourceFile;
    EXPECT_NE(site.function.find("MainLogDropsStatementsBeforeAnyOutput"), std::string::npos) << site.function;
    EXPECT_EQ(site.sourceTimestamp.size(), 24u) << site.sourceTimestamp; // "Fri Jun  6 12:33:52 2014"
}

TEST(LogTest, HtmlFileOfARun)
{
    // The file is written below KV_BINARY_DIR, in a folder of this test's own.
    const std::filesystem::path dir = std::filesystem::path(KV_BINARY_DIR) / "test_output" / "LogTest";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "log.html";
    std::filesystem::remove(path);
    {
        // A stale file with other text checks that opening the log truncates it rather than
        // appending.
        std::ofstream stale(path);
        stale << "an older run's text that must be truncated away\n";
    }
    {
        Log log;
        // The output is handed to the log by raw pointer and the test never deletes it.
        auto* file = new base::LogUtf8File(base::ConvertToWide(path.string()));
        ASSERT_TRUE(file->IsOpen());
        log.AddHtmlOutput(file);
        // The float arguments go through "%g" as 1.5 and 2; an empty Class still wraps the text in
        // a div with an empty class attribute.
        LogEntry(log, u"new td point (%g, %g)#%d!\n", __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__)
            << LogDecoration::Class(u"") << 1.5f << 2.0f << 7;
    }
    // Read after the Log's scope has ended, so the file holds the header, the entry and the
    // closing tags.
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    const std::string expected =
        "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
        "<meta http-equiv=Content-Language content=ru><style>\n"
        "body {font-family:verdana;}\n"
        "hr { size:1px;color:000000 }\n"
        "div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
        "background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
        "span.info { color:000000; }\n"
        "div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;margin-bottom:5px; }\n"
        "div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;background:#DDDDDD;}\n"
        "</style></head>\n"
        "<body>\n"
        "<div class=\"\">new td point (1.5, 2)#7!\n</div>"
        "</body></html>";
    EXPECT_EQ(contents.str(), expected);
}

// A symbolic link in the log's place is replaced by the log, so the file it
// names is never overwritten; a dangling link is not followed either.
TEST(LogTest, LinkInTheLogsPlaceIsNotFollowed)
{
    const std::filesystem::path dir = std::filesystem::path(KV_BINARY_DIR) / "test_output" / "LogLinkTest";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path victim = dir / "victim.txt";
    { std::ofstream(victim) << "keep"; }
    // Runs once with a link to an existing file and once with a link to a file that does not
    // exist.
    for (const std::filesystem::path& target : {victim, dir / "absent.txt"}) {
        const std::filesystem::path path = dir / "log.html";
        std::filesystem::remove(path);
        // The log path is a symbolic link before the log file is opened.
        std::filesystem::create_symlink(target, path);
        {
            Log log;
            auto* file = new base::LogUtf8File(base::ConvertToWide(path.string()));
            ASSERT_TRUE(file->IsOpen());
            log.AddPlainOutput(file);
            LogEntry(log, u"logged\n", __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__);
        }
        // After logging, the path is a regular file that holds the entry.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        std::stringstream logged;
        logged << std::ifstream(path).rdbuf();
        EXPECT_NE(logged.str().find("logged"), std::string::npos);
    }
    std::stringstream kept;
    kept << std::ifstream(victim).rdbuf();
    EXPECT_EQ(kept.str(), "keep");
    // The dangling link's target was not created either.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.txt"));
}

TEST(LogTest, UnopenableFileIsIgnored)
{
    Log log;
    // The folder does not exist, so the file cannot be opened.
    auto* file = new base::LogUtf8File(u"/nonexistent-folder/log.html");
    EXPECT_FALSE(file->IsOpen());
    log.AddHtmlOutput(file);
    // Logging through a Log whose only output failed to open must neither crash nor raise an
    // error.
    LogEntry(log, u"still fine\n", __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__);
}

} // namespace
