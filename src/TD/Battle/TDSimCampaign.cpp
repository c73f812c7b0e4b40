/*
 * Runs every reference play of the campaign. For each row of the episode table and each of modes 1
 * and 3, PlayReferencePlays reads the command file named after the level and plays it through the
 * root. It then checks the expected summary items written in that file against the formatted
 * result summary, and records the first failure reason. ExpectedSummary parses the marker line,
 * Failure chooses the reason, and FormatReferencePlay renders one report line. The root must be
 * opened before the episode table is read.
 */
#include "TD/Battle/TDSimCampaign.h"

#include "Core/Base/StringConvert.h"
#include "TD/Battle/TDLevelReader.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// "level_01_03" from "td/levels_normal/level_01_03.xml"; hardcore adds "_hardcore".
std::string PlayName(int mode, int episode, int level)
{
    // The stem of the level file. Mode 3 adds a suffix so that the normal and hardcore plays of
    // the same level get different file names.
    const std::filesystem::path file = base::ConvertToNarrow(TDLevelReader::LevelPath(mode, episode, level));
    return file.stem().string() + (mode == 3 ? "_hardcore" : "");
}

std::string Failure(const TDReferencePlay& play)
{
    // Checks run in a fixed order and the first that applies is the reason; an empty string means
    // the play passed. A won play whose command file states no expected summary still fails.
    const TDSimResult& r = play.result;
    if (!r.setupError.empty()) return r.setupError;
    if (!r.loaded) return r.levelError;
    if (r.unplayable) return "no wave brings an enemy onto the field";
    if (r.skippedEnemies > 0) return std::to_string(r.skippedEnemies) + " enemies of the level were skipped";
    if (!r.errors.empty()) return "command file " + r.errors.front();
    if (!r.finished) return "unfinished (time limit reached)";
    if (!r.won) return "lost";
    if (play.expected.empty()) return "the command file states no expected summary";
    if (!play.mismatched.empty()) return "expected \"" + play.mismatched.front() + "\"";
    return {};
}

} // namespace

int TDCampaignRun::Failed() const
{
    int failed = 0;
    for (const TDReferencePlay& play : plays) failed += play.failure.empty() ? 0 : 1;
    return failed;
}

// Takes the text after the first marker up to the end of its line, splits it on commas and trims
// spaces, tabs and carriage returns; blank items are dropped. For example, "# Expected summary:
// won, stars 3\n" gives {"won", "stars 3"}.
std::vector<std::string> ExpectedSummary(const std::string& commands)
{
    static const std::string kMarker = "# Expected summary:";
    std::vector<std::string> items;
    const size_t at = commands.find(kMarker);
    if (at == std::string::npos) return items;
    const size_t end = commands.find('\n', at);
    // With no newline the length is npos, so the rest of the text is taken.
    std::istringstream list(commands.substr(at + kMarker.size(), end == std::string::npos ? end : end - at - kMarker.size()));
    std::string item;
    while (std::getline(list, item, ',')) {
        const size_t first = item.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        items.push_back(item.substr(first, item.find_last_not_of(" \t\r") - first + 1));
    }
    return items;
}

TDCampaignRun PlayReferencePlays(TDSimRoot& root, const std::string& dataRoot, const std::string& playsFolder, float dt)
{
    const auto started = std::chrono::steady_clock::now();
    TDCampaignRun run;
    // Absolute before the data root becomes the current folder.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(playsFolder, error);
    if (!root.Open(dataRoot)) {
        run.error = root.Error();
        return run;
    }
    // The error code is set but not read: a path that cannot be checked counts as not a folder.
    if (!std::filesystem::is_directory(folder, error)) {
        run.error = "no folder of reference plays at " + folder.string();
        return run;
    }
    // A copy: a level start reads the sheets again.
    const std::map<int, EpisodeSetup> table = root.Data().sheets.Episodes().Rows();
    for (const auto& [episode, row] : table)
        for (const int mode : {1, 3}) {
            const int count = mode == 3 ? row.hardcoreLevels : row.levels;
            for (int level = 0; level < count; ++level) {
                TDReferencePlay play;
                play.name = PlayName(mode, episode, level);
                TDSimOptions options;
                // A level without a command file is listed as unplayed. It is neither a failed
                // play nor part of the plays.
                if (!ReadSimFile((folder / (play.name + ".txt")).string(), options.commands)) {
                    run.unplayed.push_back(play.name);
                    continue;
                }
                play.episode = episode;
                play.level = level;
                play.mode = options.mode = mode;
                options.episode = episode;
                options.level = level;
                options.dt = dt;
                play.result = root.Play(options);
                // The gold offered is the base of the unspent percentage in the report line.
                play.goldOffered = play.result.startGold + play.result.goldEarned;
                play.expected = ExpectedSummary(options.commands);
                const std::string summary = FormatSimSummary(play.result);
                for (const std::string& item : play.expected)
                    if (summary.find(item + "\n") == std::string::npos) play.mismatched.push_back(item);
                play.failure = Failure(play);
                run.plays.push_back(std::move(play));
            }
        }
    // The run error is set only when no command file matched any level of the table.
    if (run.plays.empty())
        run.error = "no reference play in " + folder.string() + " names a level of the episode table";
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
}

std::string FormatReferencePlay(const TDReferencePlay& play)
{
    const TDSimResult& r = play.result;
    // The label is "lost" when the play finished but was not won, "unfinished" when it loaded but
    // did not finish, and "not played" otherwise.
    const char* result = r.won ? "won" : r.finished ? "lost" : r.loaded ? "unfinished" : "not played";
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-22s %-10s stars %d  health %3g  gold unspent %4d of %5d (%4.1f%%)  commands not acted %d  %.3f s",
                  play.name.c_str(), result, r.stars, static_cast<double>(r.health), r.gold, play.goldOffered,
                  play.goldOffered > 0 ? 100.0 * r.gold / play.goldOffered : 0.0, r.commandsFailed, r.realSeconds);
    std::string text = line;
    if (!play.failure.empty()) text += "  FAILED: " + play.failure;
    return text;
}

bool ReadSimFile(const std::string& path, std::string& out)
{
    // Opening fails and returns false when the file is missing. Binary mode keeps the bytes
    // unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}
