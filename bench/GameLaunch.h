#pragma once
// Starting the real game for a benchmark: headless (offscreen video, no
// audio device), with a user-data folder of its own and an input script.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

// Starts `game` on the data root `data` with `script`, in the fresh
// user-data folder `home` (a `profiles` text becomes its "profiles.xml").
// The game's standard output goes to home/"stdout.txt". Returns the child's
// process id, or -1 when it could not be started.
inline pid_t LaunchGame(const std::filesystem::path& game, const std::filesystem::path& data,
                        const std::filesystem::path& home, const std::string& script, const std::string& profiles = {})
{
    namespace fs = std::filesystem;
    fs::remove_all(home);
    fs::create_directories(home / "Tallmere/Fennimar");
    std::ofstream(home / "script.txt") << script;
    if (!profiles.empty()) std::ofstream(home / "Tallmere/Fennimar/profiles.xml") << profiles;
    std::vector<std::string> env = {"XDG_DATA_HOME=" + home.string(), "KORVANE_INPUT_SCRIPT=" + (home / "script.txt").string(),
                                    "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_DATA_HOME=", 0) && entry.rfind("KORVANE_INPUT_SCRIPT=", 0) &&
            entry.rfind("SDL_VIDEODRIVER=", 0) && entry.rfind("SDL_AUDIODRIVER=", 0))
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = game.string(), flag = "--data_path", root = data.string();
    char* argv[] = {program.data(), flag.data(), root.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (home / "stdout.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

// Whether a finished child ended with exit status 0.
inline bool EndedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

} // namespace bench
