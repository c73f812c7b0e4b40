#pragma once
#include <string>
#include <vector>

// fennimar-tool is one program with several commands; each command lives in
// its own source file and registers itself with a static ToolCommand.
struct ToolCommand {
    using Run = int (*)(const std::vector<std::string>& args);

    ToolCommand(const char* name, const char* usage, Run run);

    const char* name;
    const char* usage;
    Run run;

    static const std::vector<const ToolCommand*>& All();
};

// Exit statuses of every command: 0 success, 1 a failure (named on one
// stderr line), 2 a usage error. UsageError prints "<command>: <message>"
// and the command's usage, and returns 2.
int UsageError(const char* command, const std::string& message);
