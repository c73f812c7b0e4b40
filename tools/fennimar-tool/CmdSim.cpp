#include "ToolCommand.h"

#include "TD/Battle/TDSimulation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool ReadText(const std::string& path, std::string& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}

bool ParseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

int RunSim(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "sim: missing data root\n");
        return 2;
    }
    TDSimOptions options;
    options.dataRoot = args[0];
    std::string commandsPath, tracePath;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--store") {
            options.store = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "sim: %s needs a value\n", flag.c_str());
            return 2;
        }
        const std::string& value = args[++i];
        double number = 0.0;
        const bool numeric = ParseNumber(value, number);
        if (flag == "--episode" && numeric) options.episode = static_cast<int>(number);
        else if (flag == "--level" && numeric) options.level = static_cast<int>(number);
        else if (flag == "--mode" && numeric && number >= 0 && number <= 3) options.mode = static_cast<int>(number);
        else if (flag == "--dt" && numeric && number > 0 && number <= 1) options.dt = static_cast<float>(number);
        else if (flag == "--max-time" && numeric && number > 0) options.maxTime = static_cast<float>(number);
        else if (flag == "--commands") commandsPath = value;
        else if (flag == "--trace") tracePath = value;
        else if (flag == "--profile") options.profilePath = value;
        else {
            std::fprintf(stderr, "sim: bad option %s %s\n", flag.c_str(), value.c_str());
            return 2;
        }
    }
    if (options.store && options.profilePath.empty()) {
        std::fprintf(stderr, "sim: --store needs --profile FILE\n");
        return 2;
    }
    if (!commandsPath.empty() && !ReadText(commandsPath, options.commands)) {
        std::fprintf(stderr, "sim: cannot read the command file %s\n", commandsPath.c_str());
        return 2;
    }
    options.trace = !tracePath.empty();
    // Opened before the run: the simulation moves into the data root, and a
    // relative trace path names a file in the caller's folder.
    std::ofstream trace;
    if (options.trace) {
        trace.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "sim: cannot write the trace %s\n", tracePath.c_str());
            return 2;
        }
    }

    const TDSimResult result = RunSimulation(options);
    if (!result.setupError.empty()) {
        std::fprintf(stderr, "sim: %s\n", result.setupError.c_str());
        return 2;
    }
    std::fputs(FormatSimSummary(result).c_str(), stdout);
    if (options.trace) {
        trace << result.trace;
        trace.flush();
        if (!trace) {
            std::fprintf(stderr, "sim: cannot write the trace %s\n", tracePath.c_str());
            return 2;
        }
    }
    if (!result.loaded) return 1;
    return result.errors.empty() ? 0 : 3;
}

const ToolCommand kSim("sim",
                       "<data root> --episode E --level L --mode M [--commands FILE] [--dt S] [--max-time S] "
                       "[--trace FILE] [--profile FILE [--store]]  play a level headless",
                       RunSim);

} // namespace
