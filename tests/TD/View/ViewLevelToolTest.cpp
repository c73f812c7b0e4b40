// The tool's level view on the demo data root (build/<preset>/data_root):
// level 1-1 with its reference play, drawn at the start and after 20 seconds.
#include "../../Support/RunTool.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = test::ToolPath();
const fs::path kRoot = fs::path(KV_BINARY_DIR) / "data_root";
const fs::path kPlay = fs::path(KV_SOURCE_DIR) / "data/sim/level_01_01.txt";

SDL_Surface* Shot(float seconds, const fs::path& file, std::string& output)
{
    char time[32];
    std::snprintf(time, sizeof time, "%g", double(seconds));
    const int status = test::RunTool("view '" + kRoot.string() + "' level --episode 0 --level 0 --commands '" +
                                         kPlay.string() + "' --time " + time + " --screenshot '" + file.string() + "'",
                                     output, true);
    if (status != 0) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

uint32_t At(SDL_Surface* s, int x, int y)
{
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(ViewLevelToolTest, DemoLevelShowsTheFieldAndItsEnemies)
{
    if (!fs::exists(kTool) || !fs::exists(kRoot / "td/levels_normal/level_01_01.xml"))
        GTEST_SKIP() << "build the fennimar-tool and data_root targets first";
    char pattern[] = "/tmp/kvviewlevel_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;

    std::string startOutput, laterOutput;
    SDL_Surface* start = Shot(0, folder / "start.png", startOutput);
    ASSERT_NE(start, nullptr) << startOutput;
    SDL_Surface* later = Shot(20, folder / "later.png", laterOutput);
    ASSERT_NE(later, nullptr) << laterOutput;
    // The first wave enters at 12 seconds.
    EXPECT_NE(startOutput.find(": 0 enemies"), std::string::npos) << startOutput;
    EXPECT_EQ(laterOutput.find(": 0 enemies"), std::string::npos) << laterOutput;

    // The painted field: many colours, not a cleared frame.
    std::set<uint32_t> colours;
    for (int y = 0; y < later->h; y += 4)
        for (int x = 0; x < later->w; x += 4) colours.insert(At(later, x, y) & 0xF0F0F0);
    EXPECT_GT(colours.size(), 200u);

    // The enemies walk in from the left along the path; nothing else changes
    // there in the first 20 seconds (the first towers stand further right).
    int changed = 0;
    for (int y = 320; y < 420; ++y)
        for (int x = 0; x < 180; ++x) changed += At(start, x, y) != At(later, x, y);
    EXPECT_GT(changed, 500);

    SDL_FreeSurface(start);
    SDL_FreeSurface(later);
    std::error_code error;
    fs::remove_all(folder, error);
}

// A quit request (SIGTERM) ends the view during a long pre-play instead of
// waiting for it: the tool names the reason and fails.
TEST(ViewLevelToolTest, QuitRequestEndsThePrePlay)
{
    if (!fs::exists(kTool) || !fs::exists(kRoot / "td/levels_normal/level_01_01.xml"))
        GTEST_SKIP() << "build the fennimar-tool and data_root targets first";
    char pattern[] = "/tmp/kvviewquit_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const std::string log = (folder / "output.txt").string();
    const std::string shot = (folder / "shot.png").string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1); // a GL driver unloads at exit (see RunTool)
        std::freopen(log.c_str(), "w", stdout);
        ::dup2(::fileno(stdout), 2);
        ::execl(kTool.c_str(), kTool.c_str(), "view", kRoot.c_str(), "level", "--episode", "0", "--level", "0",
                "--time", "36000", "--screenshot", shot.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Once SIGTERM is caught (SDL turns it into a quit request), send it.
    auto catchesTerm = [child] {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return 0ull;
    };
    int status = 0;
    bool exited = false;
    for (int wait = 0; wait < 600 && !exited; ++wait) { // up to a minute for start-up under a sanitizer
        if (catchesTerm()) break;
        exited = ::waitpid(child, &status, WNOHANG) == child;
        ::usleep(100000);
    }
    ASSERT_FALSE(exited) << "the tool ended before it caught SIGTERM";
    ::kill(child, SIGTERM);
    for (int wait = 0; wait < 300 && !exited; ++wait) { // the data load may still be running
        exited = ::waitpid(child, &status, WNOHANG) == child;
        if (!exited) ::usleep(100000);
    }
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(exited) << "still running 30 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("view: quit requested during the pre-play"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(shot));
    std::error_code error;
    fs::remove_all(folder, error);
}

} // namespace

namespace {

SDL_Surface* ShotWith(const std::string& options, const fs::path& file, std::string& output, int* status = nullptr)
{
    const int code = test::RunTool("view '" + kRoot.string() + "' level --episode 0 --level 0 " + options +
                                       " --screenshot '" + file.string() + "'",
                                   output, true);
    if (status) *status = code;
    if (code != 0) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Pixels that differ inside a rectangle of the screen.
int Changed(SDL_Surface* a, SDL_Surface* b, int left, int top, int width, int height)
{
    int changed = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) changed += At(a, x, y) != At(b, x, y);
    return changed;
}

} // namespace

// The player's pointer in the view: a click on a build spot opens its radial
// menu around the spot; the level's announcement puts the unlock message in
// the middle of the screen. The field is otherwise the same at the same time.
TEST(ViewLevelToolTest, ClicksOpenMenusAndAnnouncementsShow)
{
    if (!fs::exists(kTool) || !fs::exists(kRoot / "td/levels_normal/level_01_01.xml"))
        GTEST_SKIP() << "build the fennimar-tool and data_root targets first";
    char pattern[] = "/tmp/kvviewclick_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;

    std::string output;
    SDL_Surface* plain = ShotWith("--time 3.25", folder / "plain.png", output);
    ASSERT_NE(plain, nullptr) << output;
    // The spot at (439, 367) of the design area, 171 pixels in from the screen's left edge.
    SDL_Surface* menu = ShotWith("--time 3 --click 439,367", folder / "menu.png", output);
    ASSERT_NE(menu, nullptr) << output;
    EXPECT_GT(Changed(plain, menu, 610 - 120, 367 - 120, 240, 240), 5000);
    // Far from the spot nothing changed.
    EXPECT_EQ(Changed(plain, menu, 1100, 500, 200, 200), 0);

    SDL_Surface* start = ShotWith("--time 0.5", folder / "start.png", output);
    ASSERT_NE(start, nullptr) << output;
    SDL_Surface* announced = ShotWith("--time 0.5 --announce 1", folder / "announced.png", output);
    ASSERT_NE(announced, nullptr) << output;
    EXPECT_GT(Changed(start, announced, 583, 284, 200, 200), 20000);

    int status = 0;
    EXPECT_EQ(ShotWith("--click 439", folder / "bad.png", output, &status), nullptr);
    EXPECT_EQ(status, 2) << output;

    for (SDL_Surface* s : {plain, menu, start, announced}) SDL_FreeSurface(s);
    std::error_code error;
    fs::remove_all(folder, error);
}
