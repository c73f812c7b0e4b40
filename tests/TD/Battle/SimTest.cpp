#include "TD/Battle/TDSimulation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TDSimOptions FixtureOptions()
{
    TDSimOptions options;
    options.dataRoot = std::string(KV_TEST_DIR) + "/data";
    options.commands = ReadText(std::string(KV_TEST_DIR) + "/win.commands");
    options.trace = true;
    return options;
}

TEST(SimTest, FixtureLevelIsWonWithTheCommandFile)
{
    const TDSimResult result = RunSimulation(FixtureOptions());
    ASSERT_TRUE(result.loaded);
    EXPECT_TRUE(result.finished);
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.health, 25.0f);
    EXPECT_EQ(result.kills, 8);
    EXPECT_EQ(result.leaks, 0);
    EXPECT_EQ(result.stars, 3);
    EXPECT_EQ(result.score, 72 + 2500);   // kill score + health bonus
    EXPECT_EQ(result.gems, 15);   // two crystals and 13 for three new stars
    EXPECT_EQ(result.commandsFailed, 0);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_NE(result.trace.find("\"event\":\"level_result\",\"won\":true"), std::string::npos);
    EXPECT_NE(result.trace.find("\"event\":\"tower_built\",\"tower\":10100,\"spot\":1"), std::string::npos);
}

TEST(SimTest, TwoRunsGiveByteIdenticalTraces)
{
    const TDSimResult first = RunSimulation(FixtureOptions());
    const TDSimResult second = RunSimulation(FixtureOptions());
    EXPECT_GT(first.trace.size(), 1000u);
    EXPECT_EQ(first.trace, second.trace);

    // Without commands nobody defends: every enemy leaks, again identically.
    TDSimOptions idle = FixtureOptions();
    idle.commands.clear();
    const TDSimResult once = RunSimulation(idle);
    const TDSimResult twice = RunSimulation(idle);
    EXPECT_TRUE(once.won);
    EXPECT_EQ(once.leaks, 8);
    EXPECT_EQ(once.health, 25.0f - 12.0f);
    EXPECT_EQ(once.stars, 2);
    EXPECT_EQ(once.trace, twice.trace);
}

TEST(SimTest, MissingLevelAndBadCommandLines)
{
    TDSimOptions options = FixtureOptions();
    options.level = 7;
    const TDSimResult missing = RunSimulation(options);
    EXPECT_FALSE(missing.loaded);
    EXPECT_FALSE(missing.won);

    std::vector<std::string> errors;
    const auto commands = ParseSimCommands("1 build 0 10000\n"
                                           "x build 0 1\n"
                                           "2 fly 3\n"
                                           "3 cast 0 10\n"
                                           "0.5 cast 0 10 20 # comment\n"
                                           "4 force\n"
                                           "5 collect 1 2\n"
                                           "6 speed two\n",
                                           errors);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, TDSimCommand::Cast);   // sorted by time
    EXPECT_EQ(commands[0].x, 10.0f);
    EXPECT_EQ(commands[1].kind, TDSimCommand::Build);
    EXPECT_EQ(commands[1].b, 10000);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].rfind("line 2:", 0), 0u);
}

} // namespace
