#include "FixtureRoot.h"

#include "TD/Battle/TDSimCampaign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// The fixture's episode table has one episode of two normal levels and no
// hardcore level; only level_01_01 has a level file.
class SimCampaignTest : public FixtureRootTest {
protected:
    void SetUp() override
    {
        FixtureRootTest::SetUp();
        std::filesystem::create_directories(Plays());
        mWin = ReadFile(std::filesystem::path(KV_TEST_DIR) / "win.commands");
    }
    std::filesystem::path Plays() const { return mFolder / "plays"; }
    TDCampaignRun Run()
    {
        TDSimRoot root;
        return PlayReferencePlays(root, Root().string(), Plays().string());
    }

    std::string mWin;
};

// Sum of the positive gold deltas of a trace.
int TracedGoldGains(const std::string& trace)
{
    int earned = 0;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find("\"delta\":");
        if (line.find("\"event\":\"gold\"") == std::string::npos || at == std::string::npos) continue;
        earned += std::max(0, std::atoi(line.c_str() + at + 8));
    }
    return earned;
}

TEST_F(SimCampaignTest, PlaysEveryTableLevelWithAFileAndNamesEachFailure)
{
    WriteFile(Plays() / "level_01_01.txt", mWin + "# Expected summary: result: won, health left: 25, stars: 3\n");
    WriteFile(Plays() / "level_01_02.txt", mWin);            // no level file
    WriteFile(Plays() / "level_01_01_hardcore.txt", mWin);   // no hardcore level in the table

    TDCampaignRun run = Run();
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.plays.size(), 2u);
    EXPECT_TRUE(run.unplayed.empty());
    EXPECT_EQ(run.Failed(), 1);

    const TDReferencePlay& won = run.plays[0];
    EXPECT_EQ(won.name, "level_01_01");
    EXPECT_EQ(won.failure, "") << FormatSimSummary(won.result);
    EXPECT_TRUE(won.result.won);
    EXPECT_EQ(won.result.stars, 3);
    EXPECT_EQ(won.result.startGold, 300);
    // The gold offered is the budget and every gain, as the trace shows them.
    TDSimOptions traced;
    traced.dataRoot = Root().string();
    traced.commands = mWin;
    traced.trace = true;
    const TDSimResult alone = RunSimulation(traced);
    EXPECT_EQ(won.goldOffered, 300 + TracedGoldGains(alone.trace));
    EXPECT_EQ(won.result.gold, alone.gold);   // the shared data plays as a fresh run does
    const std::string line = FormatReferencePlay(won);
    EXPECT_EQ(line.rfind("level_01_01 ", 0), 0u) << line;
    EXPECT_NE(line.find("won"), std::string::npos) << line;
    EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;

    const TDReferencePlay& missing = run.plays[1];
    EXPECT_EQ(missing.name, "level_01_02");
    EXPECT_NE(missing.failure.find("level_01_02.xml does not exist"), std::string::npos) << missing.failure;
    EXPECT_NE(FormatReferencePlay(missing).find("FAILED: "), std::string::npos);

    // A play whose summary drifts from the one its file states fails, naming the line.
    WriteFile(Plays() / "level_01_01.txt", mWin + "# Expected summary: result: won, gold: 99999\n");
    std::filesystem::remove(Plays() / "level_01_02.txt");
    run = Run();
    ASSERT_EQ(run.plays.size(), 1u);
    EXPECT_EQ(run.unplayed, std::vector<std::string>{"level_01_02"});
    EXPECT_EQ(run.plays[0].mismatched, std::vector<std::string>{"gold: 99999"});
    EXPECT_EQ(run.plays[0].failure, "expected \"gold: 99999\"");

    // Without a stated summary the play cannot be checked.
    WriteFile(Plays() / "level_01_01.txt", mWin);
    EXPECT_EQ(Run().plays[0].failure, "the command file states no expected summary");
}

TEST_F(SimCampaignTest, WrongInputIsNamedAndNothingIsPlayed)
{
    EXPECT_NE(Run().error.find("no reference play in"), std::string::npos);
    std::filesystem::remove_all(Plays());
    EXPECT_NE(Run().error.find("no folder of reference plays at"), std::string::npos);
    std::filesystem::create_directories(Plays());
    WriteFile(Plays() / "level_01_01.txt", mWin);
    TDSimRoot root;
    const TDCampaignRun run = PlayReferencePlays(root, (mFolder / "nowhere").string(), Plays().string());
    EXPECT_NE(run.error.find("no data root at"), std::string::npos) << run.error;
    EXPECT_TRUE(run.plays.empty());
}

} // namespace
