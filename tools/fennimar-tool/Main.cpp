/*
 * Dispatches the first argument to the registered command of that name and passes it the remaining
 * arguments; commands add themselves to the registry from their static ToolCommand objects. With
 * no command or an unknown one, the usage of every command is printed and the status is 2.
 */
#include "ToolCommand.h"

#include <cstdio>
#include <cstring>

namespace {

// A function-local static is built on first use, so commands constructed during static
// initialisation in other files can register before main runs.
std::vector<const ToolCommand*>& Registry()
{
    static std::vector<const ToolCommand*> commands;
    return commands;
}

int PrintUsage()
{
    std::fprintf(stderr, "usage: fennimar-tool <command> [arguments]\n\ncommands:\n");
    for (const ToolCommand* command : ToolCommand::All())
        std::fprintf(stderr, "  %-8s %s\n", command->name, command->usage);
    return 2;
}

} // namespace

ToolCommand::ToolCommand(const char* name_, const char* usage_, Run run_) : name(name_), usage(usage_), run(run_)
{
    Registry().push_back(this);
}

const std::vector<const ToolCommand*>& ToolCommand::All()
{
    return Registry();
}

int UsageError(const char* command, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", command, message.c_str());
    // The usage line is printed only when `command` matches a registered name.
    for (const ToolCommand* known : ToolCommand::All())
        if (std::strcmp(known->name, command) == 0)
            std::fprintf(stderr, "usage: fennimar-tool %s %s\n", known->name, known->usage);
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 2) return PrintUsage();
    // Names are compared exactly; if two commands share a name, the first one registered wins.
    for (const ToolCommand* command : ToolCommand::All()) {
        if (std::strcmp(command->name, argv[1]) == 0)
            return command->run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "fennimar-tool: unknown command '%s'\n\n", argv[1]);
    return PrintUsage();
}
