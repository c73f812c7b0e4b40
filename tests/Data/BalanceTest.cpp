// Balance check of the demo campaign: every level, normal and hardcore, is played headless
// with the battlefield code on the assembled data root (build/<preset>/data_root, sprite sets
// included, so animation lengths time the fight as in the game). The level's reference command
// file (data/sim/) must win with at least one star while spending most of the gold the level
// hands out, every one of its commands must act, the summary must match the one the file
// states, and a play without towers must lose. No enemy of any wave may be skipped.
#include "TD/Battle/TDSimulation.h"
#include "TD/Data/TDSheets.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(KV_BINARY_DIR) / "data_root";
const fs::path kCommands = fs::path(KV_SOURCE_DIR) / "data/sim";

// Gold left at the end of a reference play may be at most this share of the gold the level
// offered (starting budget plus everything earned). A play that wins while sitting on more
// than this means the level does not ask the player to choose what to buy.
constexpr double kMaxUnspentShare = 0.2;

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct LevelCase {
    int episode, level;
    bool hardcore;
    std::string name; // "level_01_03" or "level_01_03_hardcore"
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

std::vector<LevelCase> DemoLevels()
{
    std::vector<LevelCase> levels;
    TDSheets sheets;
    sheets.BuildFromTexts(ReadFile(kRoot / "td/units_sheet.csv"), ReadFile(kRoot / "td/towers_sheet.csv"),
                          ReadFile(kRoot / "td/ammo_sheet.csv"), ReadFile(kRoot / "td/setup_sheet.csv"));
    for (int e = 0; e < sheets.Episodes().Count(); ++e)
        for (bool hardcore : {false, true}) {
            const int count = hardcore ? sheets.EpisodeHardcoreLevels(e) : sheets.EpisodeLevels(e);
            for (int l = 0; l < count; ++l) {
                char name[64];
                std::snprintf(name, sizeof name, "level_%02d_%02d%s", e + 1, l + 1, hardcore ? "_hardcore" : "");
                levels.push_back({e, l, hardcore, name});
            }
        }
    return levels;
}

int LevelBudget(const LevelCase& c)
{
    const fs::path file = kRoot / "td" / (c.hardcore ? "levels_hardcore" : "levels_normal") /
                          (c.name.substr(0, 11) + ".xml");
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.string().c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return -1;
    const tinyxml2::XMLElement* budget = doc.RootElement()->FirstChildElement("budget");
    return budget ? std::atoi(budget->GetText() ? budget->GetText() : "") : -1;
}

// Sum of the gold gains in a trace (kills, combos, wave wipes, early calls, income, refunds).
int GoldEarned(const std::string& trace)
{
    int earned = 0;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("\"event\":\"gold\"") == std::string::npos) continue;
        const size_t at = line.find("\"delta\":");
        if (at == std::string::npos) continue;
        const int delta = std::atoi(line.c_str() + at + 8);
        if (delta > 0) earned += delta;
    }
    return earned;
}

// The "key: value" pairs of the file's "# Expected summary:" comment, which
// name lines of the sim summary ("result: won, health left: 11, gold: 75").
std::vector<std::string> ExpectedSummaryLines(const std::string& commands)
{
    static const std::string kMarker = "# Expected summary:";
    std::vector<std::string> lines;
    const size_t at = commands.find(kMarker);
    if (at == std::string::npos) return lines;
    std::string list = commands.substr(at + kMarker.size(), commands.find('\n', at) - at - kMarker.size());
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t first = item.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        lines.push_back(item.substr(first, item.find_last_not_of(" \t\r") - first + 1));
    }
    return lines;
}

TDSimResult Play(const LevelCase& c, const std::string& commands, bool trace)
{
    TDSimOptions options;
    options.dataRoot = kRoot.string();
    options.episode = c.episode;
    options.level = c.level;
    options.mode = c.hardcore ? 3 : 1;
    options.commands = commands;
    options.trace = trace;
    return RunSimulation(options);
}

class Balance : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Balance, ReferencePlayWinsSpendingTheGoldAndNoTowersLose)
{
    const LevelCase& c = GetParam();
    const fs::path file = kCommands / (c.name + ".txt");
    ASSERT_TRUE(fs::exists(file)) << "every demo level needs a reference command file";
    const std::string commands = ReadFile(file);
    std::vector<std::string> errors;
    ParseSimCommands(commands, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();

    const TDSimResult won = Play(c, commands, true);
    ASSERT_TRUE(won.loaded);
    const std::string summary = FormatSimSummary(won);
    EXPECT_TRUE(won.finished && won.won) << summary;
    EXPECT_GE(won.stars, 1) << summary;
    const int offered = LevelBudget(c) + GoldEarned(won.trace);
    ASSERT_GT(offered, 0);
    std::printf("%s: %d stars, %d of %d gold unspent (%.0f%%)\n", c.name.c_str(), won.stars, won.gold, offered,
                100.0 * won.gold / offered);
    EXPECT_LE(won.gold, kMaxUnspentShare * offered) << "the reference play wins without spending the gold\n" << summary;
    EXPECT_EQ(won.commandsFailed, 0) << "commands of the reference play that do not act\n" << summary;
    EXPECT_EQ(won.skippedEnemies, 0) << summary;

    const std::vector<std::string> expected = ExpectedSummaryLines(commands);
    EXPECT_FALSE(expected.empty()) << "every reference play states its expected summary";
    for (const std::string& line : expected)
        EXPECT_NE(summary.find(line + "\n"), std::string::npos)
            << "the play's comment expects \"" << line << "\"\n" << summary;

    const TDSimResult idle = Play(c, "", false);
    EXPECT_TRUE(idle.finished && !idle.won) << FormatSimSummary(idle);
    EXPECT_EQ(idle.skippedEnemies, 0) << FormatSimSummary(idle);
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, Balance, ::testing::ValuesIn(DemoLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

} // namespace
