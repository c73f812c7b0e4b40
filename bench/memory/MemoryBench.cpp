// Peak memory of the busiest demo level played to its end in the level view
// (offscreen GL), split into what the GL driver takes for a context with
// nothing loaded and what the game adds on top. Each is measured in a child
// process of its own (its peak resident set, from wait4):
//   - the driver: this program with --driver-only opens the game's window
//     and GL context the way the game does, presents one empty frame and exits;
//   - the game: `fennimar-tool view <root> level` plays the level's
//     reference play for as long as `sim` says it lasts, then draws a frame.
// Usage: bench_memory [data root] [episode level] (defaults: the build's
// data root, the last level of the last episode, the longest of the demo).

#include "Core/Render/GL/RenderGL.h"

#include <SDL.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int DriverOnly()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    render::RenderGL::SetWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("bench_memory", 0, 0, 1366, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return 1;
    int status = 1;
    {
        render::RenderGL gl;
        render::RenderInitParams params;
        params.width = 1366;
        params.height = 768;
        if (gl.InitRender(window, params) == KV_OK) {
            gl.DoPresent();
            status = 0;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

// Runs a program with its output in `output`; returns its peak resident set
// in KiB, or -1 when it failed.
long PeakKiB(const std::vector<std::string>& args, std::string& output)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--driver-only") return DriverOnly();
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path build = self.parent_path().parent_path();
    const fs::path root = argc > 1 ? fs::path(argv[1]) : build / "data_root";
    const int episode = argc > 3 ? std::atoi(argv[2]) : 2, level = argc > 3 ? std::atoi(argv[3]) : 7;
    const fs::path tool = build / "tools/fennimar-tool";
    char name[64];
    std::snprintf(name, sizeof name, "level_%02d_%02d.txt", episode + 1, level + 1);
    const fs::path commands = build.parent_path().parent_path() / "data/sim" / name;
    if (!fs::exists(root) || !fs::exists(tool) || !fs::exists(commands)) {
        std::fprintf(stderr, "bench_memory: needs %s, %s and %s\n", root.c_str(), tool.c_str(), commands.c_str());
        return 1;
    }

    // How long the reference play lasts, in frame time.
    std::string summary;
    const std::vector<std::string> sim = {tool.string(), "sim", root.string(), "--episode", std::to_string(episode),
                                          "--level", std::to_string(level), "--commands", commands.string()};
    if (PeakKiB(sim, summary) < 0) {
        std::fprintf(stderr, "bench_memory: the sim of %s failed\n%s", name, summary.c_str());
        return 1;
    }
    const size_t at = summary.find(" frames, ");
    const double seconds = at == std::string::npos ? 0.0 : std::atof(summary.c_str() + at + 9);

    std::string ignored;
    const long driver = PeakKiB({self.string(), "--driver-only"}, ignored);
    const std::string shot = (fs::temp_directory_path() / "bench_memory.png").string();
    std::string viewOutput;
    const long game = PeakKiB({tool.string(), "view", root.string(), "level", "--episode", std::to_string(episode),
                               "--level", std::to_string(level), "--commands", commands.string(), "--time",
                               std::to_string(seconds), "--screenshot", shot},
                              viewOutput);
    if (driver < 0 || game < 0) {
        std::fprintf(stderr, "bench_memory: a run failed (driver %ld, view %ld)\n%s", driver, game, viewOutput.c_str());
        return 1;
    }
    std::printf("level view of %s played %.1f s to its end: %s", name, seconds, viewOutput.c_str());
    std::printf("peak resident set: GL driver alone %.1f MB, level view %.1f MB, the game adds %.1f MB\n",
                driver / 1024.0, game / 1024.0, (game - driver) / 1024.0);
    return 0;
}
