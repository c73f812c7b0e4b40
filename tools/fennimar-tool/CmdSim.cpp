/*
 * Runs levels of the game headless from the command line: either one level, with options parsed
 * from flag and value pairs into the options that RunSimulation takes, or with "--all" every
 * reference play of a folder through PlayReferencePlays. Both paths print results on standard
 * output and each failure on one standard error line, returning 0 on success, 1 on a failure and 2
 * through UsageError on a bad command line.
 */
#include "ToolCommand.h"

#include "TD/Battle/TDSimCampaign.h"
#include "TD/Battle/TDSimulation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Accepts only text that strtod consumes to its end, so "0.5" passes while "", "0.5s" and "abc"
// fail; `out` is written even when the text is rejected.
bool ParseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Every reference play of the campaign on one data root read once: one
// line per level, then the totals. Any failing level fails the run.
int RunSimAll(const std::vector<std::string>& args)
{
    // Here args[0] is "--all" itself, so args[1] is the data root and options start at index 2.
    if (args.size() < 2) {
        return UsageError("sim", "--all needs a data root");
    }
    std::string plays = "data/sim";
    double dt = 1.0 / 60.0;
    // Options come in flag and value pairs; for "--all root --dt 0.02" the loop sees one pair at i
    // = 2, and a trailing flag without a value is a usage error.
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return UsageError("sim", args[i] + " needs a value");
        }
        if (args[i] == "--plays") plays = args[i + 1];
        else if (args[i] != "--dt" || !ParseNumber(args[i + 1], dt) || dt <= 0 || dt > 1) {
            return UsageError("sim", "bad option " + args[i] + " " + args[i + 1] + " with --all");
        }
    }
    TDSimRoot root;
    const TDCampaignRun run = PlayReferencePlays(root, args[1], plays, static_cast<float>(dt));
    if (!run.error.empty()) {
        std::fprintf(stderr, "sim: %s\n", run.error.c_str());
        return 1;
    }
    for (const TDReferencePlay& play : run.plays) std::printf("%s\n", FormatReferencePlay(play).c_str());
    if (!run.unplayed.empty())
        std::printf("without a reference play: %zu level(s), the first %s\n", run.unplayed.size(), run.unplayed.front().c_str());
    std::printf("%zu levels played, %d failed, total %.3f s\n", run.plays.size(), run.Failed(), run.seconds);
    std::fflush(stdout);
    // The per-level lines and totals are printed and flushed before the failure line on stderr, so
    // both streams are complete when the status is 1.
    if (run.Failed() == 0) return 0;
    std::fprintf(stderr, "sim: %d of %zu levels failed\n", run.Failed(), run.plays.size());
    return 1;
}

int RunSim(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return UsageError("sim", "missing data root");
    }
    // The whole argument list is passed on, which is why RunSimAll reads its data root from
    // args[1].
    if (args[0] == "--all") return RunSimAll(args);
    TDSimOptions options;
    options.dataRoot = args[0];
    std::string commandsPath, tracePath;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // "--store" is the only flag without a value; every other flag consumes the next argument.
        if (flag == "--store") {
            options.store = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return UsageError("sim", flag + " needs a value");
        }
        // The pre-increment consumes the value, so the loop's own increment moves on to the next
        // flag.
        const std::string& value = args[++i];
        double number = 0.0;
        const bool numeric = ParseNumber(value, number);
        // A numeric flag whose value fails to parse, or is out of range, falls through to the
        // usage error; int casts truncate, so "--level 2.7" plays level 2.
        if (flag == "--episode" && numeric) options.episode = static_cast<int>(number);
        else if (flag == "--level" && numeric) options.level = static_cast<int>(number);
        else if (flag == "--mode" && numeric && number >= 0 && number <= 3) options.mode = static_cast<int>(number);
        else if (flag == "--dt" && numeric && number > 0 && number <= 1) options.dt = static_cast<float>(number);
        else if (flag == "--max-time" && numeric && number > 0) options.maxTime = static_cast<float>(number);
        else if (flag == "--commands") commandsPath = value;
        else if (flag == "--trace") tracePath = value;
        else if (flag == "--profile") options.profilePath = value;
        else {
            return UsageError("sim", "bad option " + flag + " " + value);
        }
    }
    // Checked after the loop because "--store" may come before or after "--profile".
    if (options.store && options.profilePath.empty()) {
        return UsageError("sim", "--store needs --profile FILE");
    }
    if (!commandsPath.empty() && !ReadSimFile(commandsPath, options.commands)) {
        std::fprintf(stderr, "sim: cannot read the command file %s\n", commandsPath.c_str());
        return 1;
    }
    options.trace = !tracePath.empty();
    // Opened before the run: the simulation moves into the data root, and a
    // relative trace path names a file in the caller's folder.
    std::ofstream trace;
    if (options.trace) {
        trace.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "sim: cannot write the trace %s\n", tracePath.c_str());
            return 1;
        }
    }

    // A setup error means nothing was played, so no summary or trace is written.
    const TDSimResult result = RunSimulation(options);
    if (!result.setupError.empty()) {
        std::fprintf(stderr, "sim: %s\n", result.setupError.c_str());
        return 1;
    }
    std::fputs(FormatSimSummary(result).c_str(), stdout);
    if (options.trace) {
        trace << result.trace;
        trace.flush();
        if (!trace) {
            std::fprintf(stderr, "sim: cannot write the trace %s\n", tracePath.c_str());
            return 1;
        }
    }
    // A played level is a success only when nothing of it or of the command
    // file had to be left out; every failure is named on one line.
    std::string failure;
    // The checks run in this order and only the first reason found is reported, so a level that
    // failed to load hides any command file errors.
    if (!result.loaded)
        failure = result.levelError;
    else if (result.unplayable)
        failure = "the level has no wave that brings an enemy onto the field";
    else if (result.skippedEnemies > 0)
        failure = std::to_string(result.skippedEnemies) + " enemies of the level were skipped (see the summary)";
    else if (!result.errors.empty())
        failure = std::to_string(result.errors.size()) + " lines of the command file could not be read";
    else if (!result.storeError.empty())
        failure = result.storeError;
    if (failure.empty()) return 0;
    std::fprintf(stderr, "sim: %s\n", failure.c_str());
    return 1;
}

const ToolCommand kSim("sim",
                       "<data root> --episode E --level L --mode M [--commands FILE] [--dt S] [--max-time S] "
                       "[--trace FILE] [--profile FILE [--store]]  play a level headless;  "
                       "sim --all <data root> [--plays FOLDER] [--dt S]  play every reference play of FOLDER "
                       "(default data/sim) in one run",
                       RunSim);

} // namespace
