/*
 * Runs the tool with bad arguments and checks the exit status and the message for each case. The
 * test builds a temporary base with three roots: an empty data root (td/ without levels, a text
 * file and a fake video), a root whose data.dat is plain text, and a path that is never created.
 * Each case lists its arguments, the expected status and a piece of text that must appear in the
 * output. For every case, "usage:" must appear exactly when the status is 2.
 */
#include "../Support/RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every command answers bad input with one convention: 1 and one line naming
// the failure, 2 and the usage for a usage error, and nothing that reads as
// success.
TEST(ToolErrorsTest, FailuresAreNamedAndUsageOnlyForUsageErrors)
{
    if (!fs::exists(test::ToolPath())) GTEST_SKIP() << "build the fennimar-tool target first";
    char pattern[] = "/tmp/kvtoolerrors_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path base = pattern;
    // missing is never created, so every case that points there gets the no-data-root error.
    const fs::path empty = base / "empty", packed = base / "packed", missing = base / "missing";
    fs::create_directories(empty / "td");
    fs::create_directories(packed);
    std::ofstream(packed / "data.dat") << "not a pack at all";
    std::ofstream(empty / "notes.txt") << "a file no viewer knows";
    std::ofstream(empty / "td/broken.ogv") << "not a video";
    const std::string shot = " --screenshot '" + (base / "shot.png").string() + "'";
    auto quoted = [](const fs::path& p) { return "'" + p.string() + "'"; };

    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"sim", 2, "usage: fennimar-tool sim"},
        {"sim " + quoted(empty) + " --bogus 1", 2, "bad option --bogus"},
        {"sim " + quoted(missing) + " --episode 0 --level 0", 1, "no data root at " + missing.string()},
        {"sim " + quoted(empty) + " --episode 0 --level 0", 1, "td/levels_normal/level_01_01.xml does not exist"},
        {"sim " + quoted(packed) + " --episode 0 --level 0", 1, "data.dat is not a pack"},
        {"sim --all", 2, "--all needs a data root"},
        {"sim --all " + quoted(empty) + " --dt fast", 2, "bad option --dt fast"},
        {"sim --all " + quoted(missing), 1, "no data root at " + missing.string()},
        {"sim --all " + quoted(empty) + " --plays " + quoted(missing), 1, "no folder of reference plays at"},
        {"sim --all " + quoted(empty) + " --plays " + quoted(base), 1, "no reference play in " + base.string()},
        {"sheets " + quoted(packed), 1, "data.dat is not a pack"},
        {"sheets", 2, "usage: fennimar-tool sheets"},
        {"list", 2, "usage: fennimar-tool list"},
        {"view " + quoted(empty) + " td/nothing.png" + shot, 1, "no asset td/nothing.png"},
        {"view " + quoted(empty) + " notes.txt" + shot, 1, "no viewer knows notes.txt"},
        {"view " + quoted(empty) + " td/x --mode nosuch" + shot, 2, "unknown mode nosuch"},
        {"view " + quoted(empty) + " td/broken.ogv" + shot, 1, "cannot play the video td/broken.ogv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(test::RunTool(c.arguments, output, true), c.status) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        // Checked both ways: status 2 must print the usage, and any other status must not.
        EXPECT_EQ(output.find("usage:") != std::string::npos, c.status == 2) << output;
    }
    std::error_code ignored;
    // The error_code form keeps a failed cleanup from throwing at the end of the test.
    fs::remove_all(base, ignored);
}

} // namespace
