#pragma once
// Running the real game binary headless through input scripts: one player's
// machine per test (a user-data folder of its own) and the demo data root.
#include "../../Support/RunTool.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace gametest {

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// ARGB of a pixel of a PNG file; 0 when it cannot be read.
inline uint32_t PixelOf(const std::filesystem::path& png, int x, int y)
{
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return 0;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return 0;
    uint32_t pixel = 0;
    if (x < surface->w && y < surface->h)
        pixel = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
    SDL_FreeSurface(surface);
    return pixel;
}

inline bool IsBlack(uint32_t argb) { return (argb & 0xffffff) == 0; }

// One player's machine: a user-data folder of its own, the demo data root.
class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvgame_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        userFolder = home / "Tallmere/Fennimar";
        dataRoot = std::filesystem::path(KV_BINARY_DIR) / "data_root";
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // Runs the game with a script (empty: none) and the given arguments.
    // `launcher` runs the game under another program (a virtual display).
    int Run(const std::string& script, const std::string& arguments, std::string& output,
            const std::string& launcher = {})
    {
        std::string environment = "XDG_DATA_HOME='" + home.string() + "'";
        if (!script.empty()) {
            const std::filesystem::path path = home / "script.txt";
            std::ofstream(path) << script;
            environment += " KORVANE_INPUT_SCRIPT='" + path.string() + "'";
        }
        return test::RunProgram(test::GamePath(), arguments, output, true, environment + " " + launcher);
    }
    int Play(const std::string& script, std::string& output, const std::string& launcher = {})
    {
        return Run(script, "--data_path '" + dataRoot.string() + "'", output, launcher);
    }
    std::string Log() const { return ReadAll(userFolder / "log.html"); }

    std::filesystem::path home, userFolder, dataRoot;
};

// Clicks through the three logos and skips the intro with a click: the main menu follows.
// From the main menu of a named player: "play", then the first episode's level list.
constexpr const char* kMenuToFirstLevelList = "click 650 205\n"
                                              "wait_state 5 5\n"
                                              "wait 0.5\n"
                                              "click 512 380\n"
                                              "wait_state 6 5\n"
                                              "wait 0.5\n";

// While playing: the in-game menu, its options, "Debug keys", OK and resume.
// Dialogs take no clicks while they open, so each waits frames as well as time.
constexpr const char* kDebugKeysOn = "click 980 36\nwait_state 4 5\nwait_frames 30\nwait 0.5\n"
                                     "click 512 605\nwait_frames 30\nwait 0.5\n"
                                     "click 642 542\nwait 0.3\nclick 642 645\nwait_frames 30\nwait 0.5\n"
                                     "click 512 260\nwait_state 0 5\nwait 0.3\n";

constexpr const char* kSkipToMainMenu = "wait_state 12 10\n"
                                        "wait 0.3\n"
                                        "click 500 300\n"
                                        "click 500 300\n"
                                        "click 500 300\n"
                                        "wait_state 121 5\n"
                                        "wait 0.3\n"
                                        "click 500 300\n"
                                        "wait_state 7 5\n";

} // namespace gametest
