// The end of a level with a real profile store in a temporary folder: stars,
// gems for new stars, the episode bonus, the best score and the stored record,
// and the gem balance that follows every change during the level.
#include "../Progress/ProfileTestSupport.h"
#include "BattleFixture.h"

#include "TD/Battle/TDBattleEvents.h"
#include "TD/Data/TDEpisodeTable.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"

#include <vector>

namespace {

std::string Quiet()
{
    return Battle::Track(Battle::Wave(1, 1, 10000));
}

class ResultTest : public ProfileStoreTest {
protected:
    void SetUp() override
    {
        ProfileStoreTest::SetUp();
        // Episode 0 has three normal levels; episode 5 is not in the table.
        mEpisodes.Parse("0;3;1;0;0\n");
    }

    // A battlefield on (mode, episode, level) connected to the profile.
    std::unique_ptr<Battle> Play(int mode, int episode, int level, const std::string& xml = Quiet())
    {
        TDBattleServices services;
        services.profile = mProfile.get();
        services.episodes = &mEpisodes;
        services.events = &mEvents;
        auto battle = std::make_unique<Battle>(mode, services);
        battle->map->episode = episode;
        battle->map->levelIndex = level;
        EXPECT_TRUE(battle->Start(xml));
        return battle;
    }

    // Wins (health > 0) or loses (health 0) at once with that health left.
    TDLevelOutcome Finish(int mode, int episode, int level, float health)
    {
        auto battle = Play(mode, episode, level);
        battle->map->health = health;
        battle->map->economy.killScore = 40;
        if (health > 0.0f)
            battle->map->Victory();
        else
            battle->map->Defeat();
        EXPECT_EQ(battle->map->economy.gems, mProfile->GetGems());
        return battle->map->outcome;
    }

    // The profile as the next start of the game reads it from disk.
    int StoredGems()
    {
        file::Profiles disk;
        disk.SetFolder(Folder());
        disk.SetSaveAtExit(false);
        disk.Load();
        return TDProfile(disk, &mCatalogue).GetGems();
    }

    struct Recorder : TDBattleEvents {
        void PlayMusic(const std::string& path) override { log.push_back("play " + path); }
        void StopMusic() override { log.push_back("stop"); }
        void PlaySound(const std::string& name) override
        {
            if (name == "winSound" || name == "loseSound") log.push_back(name);
        }
        std::vector<std::string> log;
    };

    Recorder mEvents;
};

TEST_F(ResultTest, StarsGemsAndBestScoreTable)
{
    // Episode 5 has no table row, so no episode bonus mixes in. Each case
    // plays its own level over a stored record (stars, best score).
    struct Case {
        float health;   // of 25; 0 is a defeat
        int storedStars, storedHigh;
        int stars, gems, keptStars, best;
    };
    const Case cases[] = {
        {25.0f, 0, 0, 3, 13, 3, 40 + 2500},     // full health
        {12.5f, 0, 0, 2, 8, 2, 40 + 1250},      // exactly half
        {12.0f, 0, 0, 1, 3, 1, 40 + 1200},
        {1.0f, 0, 0, 1, 3, 1, 40 + 100},        // one point of 25 left
        {25.0f, 2, 9000, 3, 5, 3, 9000},        // a 2-star level replayed for 3; the best score stays
        {13.0f, 2, 100, 2, 0, 2, 40 + 1300},    // replayed for 2 stars: nothing
        {12.0f, 2, 0, 1, 0, 2, 40 + 1200},      // fewer stars keep the stored ones
        {0.0f, 3, 500, 0, 0, 3, 500},           // a defeat stores 0 stars, which lowers nothing
    };
    mProfile->SetGems(50);
    int gems = 50;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int level = static_cast<int>(i);
        if (c.storedStars > 0 || c.storedHigh > 0)
            mProfile->StoreLevelResult(5, level, 1, {0, 0, c.storedHigh, c.storedStars, 0});
        const TDLevelOutcome out = Finish(1, 5, level, c.health);
        gems += c.gems;
        EXPECT_EQ(out.stars, c.stars) << i;
        EXPECT_EQ(out.previousStars, c.storedStars) << i;
        EXPECT_EQ(out.starGems, c.gems) << i;
        EXPECT_EQ(out.episodeBonus, 0) << i;
        EXPECT_EQ(out.bestScore, c.best) << i;
        EXPECT_TRUE(out.stored);
        const TDLevelResult stored = mProfile->GetLevelResult(5, level, 1);
        EXPECT_EQ(stored.stars, c.keptStars) << i;
        EXPECT_EQ(stored.high, std::max(c.storedHigh, 40 + static_cast<int>(c.health * 100))) << i;
        // The latest play's values are stored whatever the best.
        EXPECT_EQ(stored.kills, 40) << i;
        EXPECT_EQ(stored.healthBonus, static_cast<int>(c.health * 100)) << i;
        EXPECT_EQ(mProfile->GetGems(), gems) << i;
    }
    EXPECT_EQ(StoredGems(), gems);
    EXPECT_EQ(mProfile->GetLastEpisode(), 5);
}

TEST_F(ResultTest, ADefeatWithHealthLeftScoresAsNoHealth)
{
    auto battle = Play(1, 5, 0);
    battle->map->economy.killScore = 40;
    battle->map->Defeat();   // health is still full, as after the debugging key
    const TDLevelOutcome& out = battle->map->outcome;
    EXPECT_EQ(out.stars, 0);
    EXPECT_EQ(out.starGems, 0);
    EXPECT_EQ(out.bestScore, 40);
    EXPECT_EQ(mProfile->GetLevelResult(5, 0, 1).healthBonus, 0);
}

TEST_F(ResultTest, EpisodeBonusOnceEveryNormalLevelHasAStar)
{
    // Stars in easy do not complete the episode.
    for (int level = 0; level < 3; ++level) mProfile->StoreLevelResult(0, level, 0, {0, 0, 0, 3, 0});
    EXPECT_EQ(Finish(0, 0, 0, 25.0f).episodeBonus, 0);

    mProfile->StoreLevelResult(0, 0, 1, {0, 0, 0, 1, 0});
    mProfile->StoreLevelResult(0, 1, 1, {0, 0, 0, 2, 0});
    // The last missing level is won in normal mode: the check reads the
    // records stored before this play, so the bonus is not due yet.
    TDLevelOutcome last = Finish(1, 0, 2, 25.0f);
    EXPECT_EQ(last.episodeBonus, 0);
    EXPECT_FALSE(mProfile->IsEventSeen(1));

    // The next finished level of the episode, even a lost one, pays it once.
    const int before = mProfile->GetGems();
    const TDLevelOutcome bonus = Finish(1, 0, 1, 0.0f);
    EXPECT_EQ(bonus.episodeBonus, 100);
    EXPECT_EQ(mProfile->GetGems(), before + 100);
    EXPECT_TRUE(mProfile->IsEventSeen(1));
    EXPECT_EQ(Finish(1, 0, 0, 25.0f).episodeBonus, 0);
    EXPECT_EQ(StoredGems(), mProfile->GetGems());
}

TEST_F(ResultTest, VictoryScoresAndPaysLyingDrops)
{
    mProfile->StoreLevelResult(0, 1, 1, {0, 0, 0, 2, 0});
    mProfile->SetGems(0);
    auto battle = Play(1, 0, 1);
    battle->map->drops.push_back(std::make_unique<TDCrystal>(10.0f, 10.0f, true));
    battle->map->drops.push_back(std::make_unique<TDCrystal>(20.0f, 10.0f, true));
    battle->map->Victory();
    EXPECT_EQ(battle->map->ScreenState(), TDMap::Won);
    EXPECT_EQ(battle->map->stars, 3);
    EXPECT_EQ(battle->map->gemsAwarded, 5);
    EXPECT_EQ(battle->map->economy.gemsGained, 7);
    EXPECT_EQ(battle->map->gameSpeed, 0.0f);
    EXPECT_EQ(mProfile->GetGems(), 7);
    battle->map->Defeat();   // the result is final
    EXPECT_EQ(battle->map->ScreenState(), TDMap::Won);
    EXPECT_EQ(mProfile->GetGems(), 7);
}

TEST_F(ResultTest, GemsAndBoughtSpotsFollowTheProfileDuringTheLevel)
{
    mProfile->SetGems(10);
    const std::string level = Battle::Track(Battle::Wave(1, 1, 10000),
                                            "<param name='cost_gold' value='50'/><param name='cost_real' value='2'/>");
    auto battle = Play(1, 0, 0, level);
    TDMap& map = *battle->map;
    EXPECT_EQ(map.economy.gems, 10);   // the level starts with the balance
    EXPECT_FALSE(map.level.spots[1].available);
    ASSERT_TRUE(map.BuySpot(1));
    EXPECT_EQ(StoredGems(), 8);   // written at once
    EXPECT_TRUE(mProfile->IsSpotOwned("#1", 0, 0));

    // A crystal picked up mid-level is in the file before the level ends.
    battle->Spawn(2, 300, 300).health = 0;
    battle->Run(1.0f);
    ASSERT_EQ(map.drops.size(), 1u);
    float x = 0, y = 0;
    map.drops[0]->Position(x, y);
    ASSERT_TRUE(map.CollectDropAt(x, y));
    EXPECT_EQ(StoredGems(), 9);

    // A restart keeps the balance and the bought spot.
    ASSERT_TRUE(battle->Start(level));
    EXPECT_EQ(map.economy.gems, 9);
    EXPECT_TRUE(map.level.spots[1].available);
    EXPECT_FALSE(map.level.spots[0].available);
}

TEST_F(ResultTest, WithoutAProfileEveryStarIsNewAndNothingIsStored)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Quiet()));
    battle.map->economy.gems = 4;
    battle.map->Victory();
    EXPECT_EQ(battle.map->outcome.starGems, 13);
    EXPECT_FALSE(battle.map->outcome.stored);
    EXPECT_EQ(battle.map->economy.gems, 17);
}

TEST_F(ResultTest, AResultThatCannotBeWrittenIsNotReportedAsStored)
{
    std::filesystem::remove_all(mFolder);
    const TDLevelOutcome out = Finish(1, 5, 0, 25.0f);
    EXPECT_EQ(out.stars, 3);
    EXPECT_FALSE(out.stored);
}

TEST_F(ResultTest, MusicFromTheLevelStartToItsResult)
{
    std::string text = Quiet();
    TDBattleServices services;
    services.events = &mEvents;
    services.readFile = [&text](const std::u16string& path, std::string& out) {
        out = text;
        return path.ends_with(u".xml");   // no path cache
    };
    Battle battle(1, services);
    ASSERT_TRUE(battle.map->LoadLevel(1, 1, 0));
    battle.map->Defeat();
    ASSERT_TRUE(battle.map->LoadLevel(1, 9, 0));   // episodes beyond the seventh play the first track
    text = "not a level";
    EXPECT_FALSE(battle.map->StartLevel());   // a broken level still plays its music
    EXPECT_EQ(mEvents.log, (std::vector<std::string>{"play td/data/music/ingame2.ogg", "stop", "loseSound",
                                                      "play td/data/music/ingame1.ogg", "play td/data/music/ingame1.ogg"}));
}

} // namespace
