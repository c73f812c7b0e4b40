#include "ProfileTestSupport.h"

#include "TD/Data/TDEpisodeTable.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Progress/TDProgress.h"

namespace {

using namespace tdprogress;

class ProgressTest : public ProfileStoreTest {
protected:
    void SetUp() override
    {
        ProfileStoreTest::SetUp();
        // Episode 0: 10 levels, 2 hardcore, open from the start; episode 1: 3 levels, 20 stars;
        // episode 2: no hardcore set, open from the start.
        mEpisodes.Parse("0;10;2;0;0\n1;3;1;20;0\n2;2;0;0;0\n");
    }

    void Win(int episode, int level, int mode, int stars)
    {
        mProfile->StoreLevelResult(episode, level, mode, {10, 0, 0, stars, 0});
    }
};

TEST_F(ProgressTest, FreshProfile)
{
    EXPECT_TRUE(IsEpisodeOpen(mEpisodes, *mProfile, 0));
    EXPECT_TRUE(IsEpisodeOpen(mEpisodes, *mProfile, 2));
    EXPECT_FALSE(IsEpisodeOpen(mEpisodes, *mProfile, 1));
    EXPECT_FALSE(IsEpisodeOpen(mEpisodes, *mProfile, 3)); // not in the table: "comingSoon"
    EXPECT_EQ(Frontier(mEpisodes, *mProfile, 0, 1), 0);
    EXPECT_TRUE(IsLevelOpen(mEpisodes, *mProfile, 0, 1, 0));
    EXPECT_FALSE(IsLevelOpen(mEpisodes, *mProfile, 0, 1, 1));

    const LevelPlate first = GetLevelPlate(mEpisodes, *mProfile, 0, 1, 0);
    EXPECT_EQ(first.image, PlateImage::Incomplete);
    EXPECT_TRUE(first.active);
    EXPECT_TRUE(first.showNew);
    EXPECT_EQ(GetLevelPlate(mEpisodes, *mProfile, 0, 1, 1).image, PlateImage::Locked);
    EXPECT_TRUE(IsEpisodeNew(mEpisodes, *mProfile, 0));
    EXPECT_FALSE(IsEpisodeNew(mEpisodes, *mProfile, 1)); // closed episodes show no marker
}

TEST_F(ProgressTest, StarsOpenLevelsEpisodesAndHardcore)
{
    // Easy stars open levels of the easy list only, but count for episodes and hardcore.
    for (int level = 0; level < 7; ++level) Win(0, level, 0, 3);
    EXPECT_EQ(Frontier(mEpisodes, *mProfile, 0, 0), 7);
    EXPECT_EQ(Frontier(mEpisodes, *mProfile, 0, 1), 0);
    EXPECT_TRUE(IsEpisodeOpen(mEpisodes, *mProfile, 1)); // 21 stars >= 20
    EXPECT_FALSE(IsHardcoreOpen(mEpisodes, *mProfile, 0)); // 21 < 30
    Win(0, 0, 1, 3);
    Win(0, 1, 1, 3);
    EXPECT_FALSE(IsHardcoreOpen(mEpisodes, *mProfile, 0)); // 27
    Win(0, 2, 2, 3);
    EXPECT_TRUE(IsHardcoreOpen(mEpisodes, *mProfile, 0)); // 30 from three difficulties
    EXPECT_FALSE(HasHardcoreSet(mEpisodes, 2));
    for (int level = 0; level < 2; ++level) Win(2, level, 0, 3);
    EXPECT_FALSE(IsHardcoreOpen(mEpisodes, *mProfile, 2));

    // A level won and later lost keeps its stars.
    Win(0, 3, 0, 0);
    EXPECT_EQ(GetLevelPlate(mEpisodes, *mProfile, 0, 0, 3).image, PlateImage::Super);
    Win(0, 7, 0, 1);
    const LevelPlate complete = GetLevelPlate(mEpisodes, *mProfile, 0, 0, 7);
    EXPECT_EQ(complete.image, PlateImage::Complete);
    EXPECT_EQ(complete.stars, 1);
    EXPECT_FALSE(complete.active);

    // All levels with stars: the frontier is the last level and nothing is active.
    for (int level = 8; level < 10; ++level) Win(0, level, 0, 2);
    EXPECT_EQ(Frontier(mEpisodes, *mProfile, 0, 0), 9);
    for (int level = 0; level < 10; ++level)
        EXPECT_FALSE(GetLevelPlate(mEpisodes, *mProfile, 0, 0, level).active) << level;
}

TEST_F(ProgressTest, NewMarkersFollowTheVisitCounters)
{
    OnLevelListOpened(mEpisodes, *mProfile, 0, 1);
    EXPECT_FALSE(GetLevelPlate(mEpisodes, *mProfile, 0, 1, 0).showNew);
    EXPECT_FALSE(GetLevelPlate(mEpisodes, *mProfile, 0, 0, 0).showNew); // shared by the three difficulties
    EXPECT_TRUE(IsEpisodeNew(mEpisodes, *mProfile, 0)); // the hardcore counter is still behind
    EXPECT_TRUE(IsHardcoreButtonNew(mEpisodes, *mProfile, 0));
    OnHardcoreButtonPressed(mEpisodes, *mProfile, 0);
    EXPECT_FALSE(IsHardcoreButtonNew(mEpisodes, *mProfile, 0));
    EXPECT_FALSE(IsEpisodeNew(mEpisodes, *mProfile, 0));

    // The episode gains levels: markers come back for the new ones only.
    mEpisodes.Parse("0;12;2;0;0\n");
    EXPECT_TRUE(IsEpisodeNew(mEpisodes, *mProfile, 0));
    for (int level = 0; level < 11; ++level) Win(0, level, 1, 1);
    EXPECT_FALSE(GetLevelPlate(mEpisodes, *mProfile, 0, 1, 9).showNew);
    EXPECT_TRUE(GetLevelPlate(mEpisodes, *mProfile, 0, 1, 10).showNew);

    EXPECT_TRUE(TakeHardcoreExplanation(*mProfile));
    EXPECT_FALSE(TakeHardcoreExplanation(*mProfile));
}

TEST_F(ProgressTest, NextLevelAndFurthestProgress)
{
    const NextStep inside = Next(mEpisodes, *mProfile, 0, 3, 1);
    EXPECT_TRUE(inside.startLevel);
    EXPECT_EQ(inside.level, 4);
    EXPECT_FALSE(Next(mEpisodes, *mProfile, 0, 9, 1).startLevel);

    mProfile->SetMode(2);
    const NextStep hardcoreEnd = Next(mEpisodes, *mProfile, 0, 1, 3);
    EXPECT_FALSE(hardcoreEnd.startLevel);
    EXPECT_EQ(hardcoreEnd.mode, 2); // back to the stored difficulty
    EXPECT_TRUE(Next(mEpisodes, *mProfile, 0, 0, 3).startLevel);

    TDUnlockTable unlocks;
    unlocks.Parse("0;0;100\n0;1;200\n0;2;300\n2;0;400\n2;1;500\n");
    EXPECT_EQ(FurthestProgress(mEpisodes, *mProfile, 1).episode, 2); // episode 2 is open from the start
    EXPECT_EQ(FurthestProgress(mEpisodes, *mProfile, 1).level, 0);
    EXPECT_TRUE(IsAvailableAtProgress(unlocks, mEpisodes, *mProfile, 1, 400));
    EXPECT_FALSE(IsAvailableAtProgress(unlocks, mEpisodes, *mProfile, 1, 500));
    Win(2, 1, 1, 1);
    EXPECT_TRUE(IsAvailableAtProgress(unlocks, mEpisodes, *mProfile, 1, 500));
    EXPECT_FALSE(IsAvailableAtProgress(unlocks, mEpisodes, *mProfile, 0, 500)); // other mode, no stars
}

TEST_F(ProgressTest, BuyingAndResettingUpgrades)
{
    mCatalogue.Parse("<upgrades>"
                     "<upgrade id=\"1\"><targets><target id=\"-1\"/></targets><steps>"
                     "<step cost_r=\"5\"/><step cost_r=\"7\"/></steps></upgrade>"
                     "<upgrade id=\"2\"><targets><target id=\"-1\"/></targets><steps>"
                     "<step cost_r=\"3\"/></steps></upgrade></upgrades>");
    mProfile->SetGems(11);
    EXPECT_TRUE(BuyNextUpgradeStep(mCatalogue, *mProfile, 1));
    EXPECT_FALSE(BuyNextUpgradeStep(mCatalogue, *mProfile, 1)); // 6 gems < 7
    EXPECT_TRUE(BuyNextUpgradeStep(mCatalogue, *mProfile, 2));
    EXPECT_FALSE(BuyNextUpgradeStep(mCatalogue, *mProfile, 2)); // no further step
    EXPECT_FALSE(BuyNextUpgradeStep(mCatalogue, *mProfile, 99));
    EXPECT_EQ(mProfile->GetGems(), 3);
    EXPECT_EQ(mProfile->GetUpgradeLevel(1), 0);

    // The profile claims steps that do not exist: only existing ones are refunded.
    mProfile->SetUpgradeLevel(1, 40);
    EXPECT_EQ(ResetUpgrades(mCatalogue, *mProfile), 12 + 3);
    EXPECT_EQ(mProfile->GetGems(), 18);
    EXPECT_EQ(mProfile->GetUpgradeLevel(1), -1);
    EXPECT_EQ(mProfile->GetUpgradeLevel(2), -1);
    EXPECT_EQ(ResetUpgrades(mCatalogue, *mProfile), 0);
}

TEST_F(ProgressTest, BuyingAndResettingWhileTheBattleModeIsHardcore)
{
    mCatalogue.Parse("<upgrades><upgrade id=\"1\"><targets><target id=\"-1\"/></targets><steps>"
                     "<step cost_r=\"5\"/><step cost_r=\"7\"/><step cost_r=\"9\"/></steps></upgrade></upgrades>");
    int mode = 1;
    TDProfileHooks hooks;
    hooks.battleMode = [&mode] { return mode; };
    TDProfile profile(mStore, &mCatalogue, hooks);
    profile.SetGems(30);
    ASSERT_TRUE(BuyNextUpgradeStep(mCatalogue, profile, 1));
    ASSERT_TRUE(BuyNextUpgradeStep(mCatalogue, profile, 1));

    mode = 3;
    EXPECT_EQ(profile.GetUpgradeLevel(1), -1);   // bought upgrades do not apply to hardcore
    EXPECT_EQ(profile.GetStoredUpgradeLevel(1), 1);
    // The next step is the third one, at its price; nothing bought is overwritten.
    EXPECT_TRUE(BuyNextUpgradeStep(mCatalogue, profile, 1));
    EXPECT_EQ(profile.GetStoredUpgradeLevel(1), 2);
    EXPECT_EQ(profile.GetGems(), 30 - 5 - 7 - 9);
    EXPECT_FALSE(BuyNextUpgradeStep(mCatalogue, profile, 1));   // no fourth step

    EXPECT_EQ(ResetUpgrades(mCatalogue, profile), 5 + 7 + 9);
    EXPECT_EQ(profile.GetGems(), 30);
    mode = 1;
    EXPECT_EQ(profile.GetUpgradeLevel(1), -1);
}

} // namespace
