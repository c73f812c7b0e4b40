// Start-up time of the real game: launches it headless N times with the demo
// data, skips the logos and the intro through the input driver, and measures
// from the launch to the first drawn frame of the main menu (the moment the
// driver's screenshot of that frame appears on disk). Prints the median and
// the spread.
//
//   bench_startup [runs] [game binary] [data root]
// (defaults: 10, build/release/src/fennimar, build/release/data_root)
#include "../GameLaunch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Clicks through the logos and the intro, then pictures the first main-menu frame.
constexpr const char* kScript = "wait_state 12 20\n"
                                "click 500 300\nclick 500 300\nclick 500 300\n"
                                "wait_state 121 20\n"
                                "click 500 300\n"
                                "wait_state 7 20\n"
                                "screenshot menu.png\n"
                                "quit\n";

// Seconds to the main menu's first frame, or a negative value when the run failed.
double RunOnce(const fs::path& game, const fs::path& data, const fs::path& home)
{
    const fs::path shot = home / "menu.png";
    const Clock::time_point start = Clock::now();
    const pid_t child = bench::LaunchGame(game, data, home, kScript);
    if (child < 0) return -1;
    double seconds = -1;
    int status = 0;
    while (true) {
        if (seconds < 0 && fs::exists(shot)) seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (waitpid(child, &status, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (seconds < 0 && fs::exists(shot)) seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!bench::EndedWell(status)) return -1;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path game = argc > 2 ? argv[2] : "build/release/src/fennimar";
    const fs::path data = argc > 3 ? argv[3] : "build/release/data_root";
    const fs::path home = fs::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid()));
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t = RunOnce(fs::absolute(game), fs::absolute(data), home);
        if (t < 0) {
            std::fprintf(stderr, "run %d failed (see %s)\n", i + 1, (home / "Tallmere/Fennimar/log.html").c_str());
            return 1;
        }
        times.push_back(t);
    }
    fs::remove_all(home);
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("start-up to the main menu's first frame, %d runs: median %.3f s, min %.3f s, max %.3f s\n", runs, median,
                times.front(), times.back());
    return 0;
}
