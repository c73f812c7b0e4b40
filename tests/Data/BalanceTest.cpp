// Balance check of the demo campaign: every level, normal and hardcore, is played headless
// with the battlefield code on the assembled data root (build/<preset>/data_root, sprite sets
// included, so animation lengths time the fight as in the game), all in one run that reads the
// data once, as `fennimar-tool sim --all` does. The level's reference command file (data/sim/)
// must win with at least one star while spending most of the gold the level hands out, every one
// of its commands must act, the summary must match the one the file states, and a play without
// towers must lose. No enemy of any wave may be skipped.
#include "TD/Battle/TDSimCampaign.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(KV_BINARY_DIR) / "data_root";
const fs::path kCommands = fs::path(KV_SOURCE_DIR) / "data/sim";

// Gold left at the end of a reference play may be at most this share of the gold the level
// offered (starting budget plus everything earned). A play that wins while sitting on more
// than this means the level does not ask the player to choose what to buy.
constexpr double kMaxUnspentShare = 0.2;

TEST(Balance, ReferencePlaysWinSpendingTheGoldAndNoTowersLose)
{
    TDSimRoot root;
    const TDCampaignRun run = PlayReferencePlays(root, kRoot.string(), kCommands.string());
    ASSERT_TRUE(run.error.empty()) << run.error;
    for (const std::string& level : run.unplayed) ADD_FAILURE() << level << ": every demo level needs a reference command file";

    for (const TDReferencePlay& play : run.plays) {
        SCOPED_TRACE(play.name);
        const TDSimResult& won = play.result;
        std::printf("%s\n", FormatReferencePlay(play).c_str());
        ASSERT_TRUE(won.loaded) << won.levelError;
        const std::string summary = FormatSimSummary(won);
        EXPECT_TRUE(won.errors.empty()) << won.errors.front();
        EXPECT_TRUE(won.finished && won.won) << summary;
        EXPECT_GE(won.stars, 1) << summary;
        ASSERT_GT(play.goldOffered, 0);
        EXPECT_LE(won.gold, kMaxUnspentShare * play.goldOffered)
            << "the reference play wins without spending the gold\n" << summary;
        EXPECT_EQ(won.commandsFailed, 0) << "commands of the reference play that do not act\n" << summary;
        EXPECT_EQ(won.skippedEnemies, 0) << summary;
        EXPECT_FALSE(play.expected.empty()) << "every reference play states its expected summary";
        for (const std::string& line : play.mismatched)
            ADD_FAILURE() << "the play's comment expects \"" << line << "\"\n" << summary;
        EXPECT_EQ(play.failure, "");

        TDSimOptions idle;
        idle.episode = play.episode;
        idle.level = play.level;
        idle.mode = play.mode;
        const TDSimResult lost = root.Play(idle);
        EXPECT_TRUE(lost.finished && !lost.won) << "a play without towers\n" << FormatSimSummary(lost);
        EXPECT_EQ(lost.skippedEnemies, 0) << FormatSimSummary(lost);
    }
    std::printf("%zu reference plays in %.3f s\n", run.plays.size(), run.seconds);
}

} // namespace
