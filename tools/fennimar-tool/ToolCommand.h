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
