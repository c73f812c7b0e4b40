#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace test {

// The fennimar-tool of this build tree.
inline std::filesystem::path ToolPath() { return std::filesystem::path(KV_BINARY_DIR) / "tools/fennimar-tool"; }

// Runs a program of this build tree (the tool: RunTool) with stdout captured (so it is not a terminal) and stderr
// merged into `output`; returns its exit status, or -1 when it did not exit.
// A tool that opens a GL window exits through Mesa's driver unload, after
// which LeakSanitizer can no longer scan the driver's memory and reports it
// as leaked: `opensWindow` turns leak checks off for that child (the drawing
// code's own leaks are checked in-process by the render and view tests).
inline int RunProgram(const std::filesystem::path& program, const std::string& arguments, std::string& output,
                      bool opensWindow = false)
{
    const std::string command = std::string(opensWindow ? "ASAN_OPTIONS=detect_leaks=0 " : "") + "'" +
                                program.string() + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int raw = ::pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline int RunTool(const std::string& arguments, std::string& output, bool opensWindow = false)
{
    return RunProgram(ToolPath(), arguments, output, opensWindow);
}

} // namespace test
