// Frame cost of the real game in a battle, with its HUD: starts the game
// headless with the demo data and a profile that has the first episode open,
// measures the main menu's frames as the baseline, then enters the episode's
// last level, switches the debugging keys on for gold, builds towers through
// the radial menus (each of the four kinds in turn), runs the battle at
// double speed calling the next waves early again and again, and measures
// its frames once the waves crowd the field. Prints both measurements and their ratio.
//
//   bench_frame [frames] [game binary] [data root]
// (defaults: 600, build/release/src/fennimar, build/release/data_root)
#include "../GameLaunch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevelFile = "td/levels_normal/level_01_08.xml";
// Towers built: enough for every kind and plenty of shots, few enough that
// the called waves crowd the roads.
constexpr size_t kTowers = 5;

// Three stars on every normal level of the first episode: its last level is open.
std::string Profiles()
{
    std::string levels;
    for (int n = 0; n < 8; ++n)
        levels += "<level n=\"" + std::to_string(n) + "\" episode=\"0\" mode=\"1\" stars=\"3\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles currentProfile=\"Bench\">"
           "<Profile name=\"Bench\" mode=\"1\"><levels>" + levels + "</levels></Profile></Profiles>\n";
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The level's build spots away from the screen's edges, where a build menu
// puts the four basic towers at fixed places around the spot.
std::vector<std::pair<int, int>> InnerSpots(const std::string& level)
{
    std::vector<std::pair<int, int>> spots;
    const std::regex spot("<spot x=\"(-?[0-9]+)\" y=\"(-?[0-9]+)\"");
    for (auto it = std::sregex_iterator(level.begin(), level.end(), spot); it != std::sregex_iterator(); ++it) {
        const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
        if (x > 150 && x < 874 && y > 150 && y < 650) spots.emplace_back(x, y);
    }
    return spots;
}

// Where the next-wave hints of the level's spawn points are pressed: the
// hint's picture (64 units square) lies from the point, kept on the screen.
std::vector<std::pair<int, int>> HintPresses(const std::string& level)
{
    std::vector<std::pair<int, int>> presses;
    const std::regex spawn("<point id=\"[0-9]+\" x=\"(-?[0-9]+)\" y=\"(-?[0-9]+)\"><param name=\"spawn\" value=\"1\"/>");
    for (auto it = std::sregex_iterator(level.begin(), level.end(), spawn); it != std::sregex_iterator(); ++it) {
        const int x = std::clamp(std::stoi((*it)[1]), 0, 1024 - 64), y = std::clamp(std::stoi((*it)[2]), 100, 668 - 64);
        presses.emplace_back(x + 32, y + 32);
    }
    return presses;
}

std::string Presses(const std::vector<std::pair<int, int>>& points)
{
    std::string text;
    for (const auto& [x, y] : points) text += "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.2\n";
    return text;
}

std::string Script(const std::vector<std::pair<int, int>>& spots, const std::vector<std::pair<int, int>>& hints,
                   int frames)
{
    std::ostringstream s;
    s << "wait_state 12 20\nwait 0.3\nclick 500 300\nclick 500 300\nclick 500 300\n"
         "wait_state 121 20\nwait 0.3\nclick 500 300\nwait_state 7 20\nwait 1\n"
      << "frame_times " << frames << "\n"
      << "click 650 205\nwait_state 5 20\nwait 0.5\n"   // play, the first episode
         "click 512 380\nwait_state 6 20\nwait 0.5\n"
         "click 616 165\nwait 0.5\n"                     // normal, its last level
         "click 135 400\nwait_state 0 60\nwait 1\n"
      << Presses(hints) <<
         // The debugging keys from the in-game menu's options, then gold.
         "click 980 36\nwait_state 4 20\nwait_frames 30\nwait 0.5\n"
         "click 512 605\nwait_frames 30\nwait 0.5\n"
         "click 642 542\nwait 0.3\nclick 642 645\nwait_frames 30\nwait 0.5\n"
         "click 512 260\nwait_state 0 20\nwait 0.3\n"
         "text m\nwait 0.1\ntext m\nwait 0.1\ntext m\nwait 0.1\ntext m\nwait 0.1\n";
    // Around an inner spot the basic towers sit left, above, below and right.
    const int offsets[4][2] = {{-80, 0}, {0, -80}, {0, 80}, {80, 0}};
    for (size_t i = 0; i < spots.size() && i < kTowers; ++i) {
        const auto [x, y] = spots[i];
        s << "click " << x << " " << y << "\nwait 0.4\n"
          << "click " << x + offsets[i % 4][0] << " " << y + offsets[i % 4][1] << "\nwait 0.3\n";
    }
    // Double speed, and the next waves called early, again and again, so
    // that several are on the field at once.
    s << "click 913 36\nwait 1\n";
    for (int round = 0; round < 40; ++round) {
        s << Presses(hints);
        // Health back to full now and then: the leaks never end the level.
        if (round % 5 == 4) s << "text h\nwait 0.1\n";
    }
    s << "frame_times " << frames << "\n"
      << "screenshot battle.png\nquit\n";
    return s.str();
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const fs::path game = fs::absolute(argc > 2 ? argv[2] : "build/release/src/fennimar");
    const fs::path data = fs::absolute(argc > 3 ? argv[3] : "build/release/data_root");
    const std::string level = ReadAll(data / kLevelFile);
    const std::vector<std::pair<int, int>> spots = InnerSpots(level);
    if (spots.empty()) {
        std::fprintf(stderr, "bench_frame: no build spots in %s\n", (data / kLevelFile).c_str());
        return 1;
    }
    const fs::path home = fs::temp_directory_path() / ("bench_frame_" + std::to_string(::getpid()));
    const pid_t child = bench::LaunchGame(game, data, home, Script(spots, HintPresses(level), frames), Profiles());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !bench::EndedWell(status)) {
        std::fprintf(stderr, "bench_frame: the game run failed (see %s)\n", (home / "Tallmere/Fennimar/log.html").c_str());
        return 1;
    }
    // The two summaries, in script order: the main menu's, then the battle's.
    std::vector<double> means;
    std::istringstream out(ReadAll(home / "stdout.txt"));
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("frame times", 0) != 0) continue;
        std::printf("%s\n", line.c_str());
        const size_t at = line.find("mean ");
        if (at != std::string::npos) means.push_back(std::atof(line.c_str() + at + 5));
    }
    if (means.size() != 2) {
        std::fprintf(stderr, "bench_frame: expected two measurements (see %s)\n", (home / "stdout.txt").c_str());
        return 1;
    }
    std::printf("main menu: mean %.2f ms a frame; battle (%zu towers, double speed, waves called early): mean %.2f ms, %.2fx the menu's\n",
                means[0], std::min(spots.size(), kTowers), means[1], means[1] / means[0]);
    std::printf("the battle's last frame: %s\n", (home / "battle.png").c_str());
    return 0;
}
