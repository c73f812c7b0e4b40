/*
 * Tests the headless level simulation end to end. FixtureOptions points RunSimulation at the test
 * data, the winning command file and a JSON-lines trace, and each test copies and changes those
 * options. The checks cover the play's result, byte-identical repeat runs, command parsing and
 * refusals, and the frame clock. SimRootTest points the options at Root() and optionally at
 * ProfilePath(). It then checks profile upgrades and stored results, setup and level errors that
 * name the path, unplayable levels, and a root served only from a pack.
 */
#include "FixtureRoot.h"

#include "Core/File/PackBuilder.h"
#include "TD/Battle/TDEconomy.h"
#include "TD/Battle/TDSimulation.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Data/TDUpgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file in binary mode so the text keeps its line endings as written; a path that
// cannot be opened gives an empty string rather than an error.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Tracing is on here so tests can search the trace for exact event lines; tests that only need the
// result switch it off.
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

// Two runs with identical options must match byte for byte, so the simulation may not draw on time
// or any other outside state.
TEST(SimTest, TwoRunsGiveByteIdenticalTraces)
{
    const TDSimResult first = RunSimulation(FixtureOptions());
    const TDSimResult second = RunSimulation(FixtureOptions());
    EXPECT_GT(first.trace.size(), 1000u);
    EXPECT_EQ(first.trace, second.trace);

    // Without commands nobody defends: every enemy leaks, again identically.
    TDSimOptions idle = FixtureOptions();
    // With no commands no tower is built: all 8 enemies leak for 12 health in total, leaving 13 of
    // 25. That is above half, which scores 2 stars as in the ResultTest table.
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
    // The fixture data has no file for this level index, so the run stops before play.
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
    // The cast at 0.5 s was written after the build at 1 s but runs first, because parsing sorts
    // the commands by time.
    EXPECT_EQ(commands[0].kind, TDSimCommand::Cast);   // sorted by time
    EXPECT_EQ(commands[0].x, 10.0f);
    EXPECT_EQ(commands[1].kind, TDSimCommand::Build);
    EXPECT_EQ(commands[1].b, 10000);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].rfind("line 2:", 0), 0u);
}

TEST(SimTest, FrameClockCountsFramesAtAnyStep)
{
    // Paused from the start, the level runs until the time limit: a float sum
    // of 0.001 s steps overshoots 40 s by eleven frames.
    for (const float dt : {0.001f, 1.0f / 60.0f, 0.05f}) {
        SCOPED_TRACE(dt);
        TDSimOptions options = FixtureOptions();
        options.commands = "0 speed 0\n";
        options.trace = false;
        options.dt = dt;
        options.maxTime = 40.0f;
        const TDSimResult result = RunSimulation(options);
        ASSERT_TRUE(result.loaded);
        EXPECT_FALSE(result.finished);
        // The expected count comes from the step alone: 40 / 0.001 = 40000, 40 / (1/60) = 2400, 40
        // / 0.05 = 800. The clock therefore has to count frames, not add up float steps.
        EXPECT_EQ(result.frames, static_cast<int>(std::lround(40.0 / dt)));
        EXPECT_NEAR(result.frameTime, 40.0, 1e-4);
    }
}

TEST(SimTest, RefusedCommandsSayWhy)
{
    TDSimOptions options = FixtureOptions();
    options.commands = "0 build 7 10000\n"      // no such spot
                       "0 build 0 424242\n"     // no such tower type
                       "0 build 1 10000\n"      // the spot is not bought yet
                       "0 update 0\n"           // no tower there
                       "0 build 0 10000\n"
                       "0 build 0 10000\n"      // taken now
                       "0 update 0\n";          // the cannon has no updates
    const TDSimResult result = RunSimulation(options);
    const std::vector<std::string> expected = {
        "line 1: no spot 7", "line 2: no tower type 424242", "line 3: spot 1 is not bought",
        "line 4: no tower on spot 0", "line 6: spot 0 holds a tower", "line 7: no update of the tier is left to buy"};
    EXPECT_EQ(result.refusals, expected);
    EXPECT_EQ(result.commandsFailed, 6);
    // Each refusal also appears in the trace with its line, a false "ok" and the same reason text.
    EXPECT_NE(result.trace.find("\"line\":1,\"ok\":false,\"why\":\"no spot 7\""), std::string::npos);
    const std::string summary = FormatSimSummary(result);
    EXPECT_NE(summary.find("  line 3: spot 1 is not bought\n"), std::string::npos) << summary;
}

class SimRootTest : public FixtureRootTest {
protected:
    // withProfile adds the profile file; store decides whether the finished result is written back
    // into it.
    TDSimOptions Options(bool withProfile, bool store) const
    {
        TDSimOptions options = FixtureOptions();
        options.dataRoot = Root().string();
        if (withProfile) options.profilePath = ProfilePath().string();
        options.store = store;
        return options;
    }

    // The stored profile as the game reads it at its next start.
    TDLevelResult StoredResult(int& gems) const
    {
        file::Profiles disk;
        disk.SetFolder(base::ConvertToWide(mFolder.string() + "/"));
        disk.SetSaveAtExit(false);
        disk.Load();
        TDUpgrades catalogue;
        TDProfile profile(disk, &catalogue);
        gems = profile.GetGems();
        return profile.GetLevelResult(0, 0, 1);
    }
};

TEST_F(SimRootTest, ProfileUpgradesUnlocksAndStoredResultRoundTrip)
{
    const std::string original = ReadFile(ProfilePath());
    const TDSimResult plain = RunSimulation(Options(false, false));
    EXPECT_EQ(plain.commandsFailed, 0);   // without a profile everything is offered

    // A dry run with the profile: its upgrades and the unlock table apply
    // (the homing tower is locked on this level), the file stays as it was.
    const TDSimResult dry = RunSimulation(Options(true, false));
    ASSERT_TRUE(dry.loaded && dry.profileUsed) << dry.setupError;
    EXPECT_EQ(dry.profileName, "Tess");
    EXPECT_EQ(dry.commandsFailed, 2);   // "build 1 10100" and its "update 1"
    EXPECT_NE(dry.trace, plain.trace);
    EXPECT_FALSE(dry.stored);
    EXPECT_EQ(ReadFile(ProfilePath()), original);
    const std::string summary = FormatSimSummary(dry);
    EXPECT_NE(summary.find("profile: Tess\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("profile stored: no\n"), std::string::npos) << summary;

    // Stored: the same play, now written into the file, named relative to
    // the caller's folder.
    TDSimOptions relative = Options(true, true);
    // A path relative to the current directory must resolve to the same file as the absolute one.
    relative.profilePath = std::filesystem::relative(ProfilePath()).string();
    ASSERT_NE(relative.profilePath.front(), '/');
    const TDSimResult first = RunSimulation(relative);
    ASSERT_TRUE(first.finished && first.stored);
    EXPECT_EQ(first.trace, dry.trace);
    // The profile starts with 20 gems, and the play's own gems are added on top.
    EXPECT_EQ(first.profileGems, 20 + first.gems);
    int gems = 0;
    TDLevelResult stored = StoredResult(gems);
    EXPECT_EQ(gems, first.profileGems);
    EXPECT_EQ(stored.stars, first.stars);
    EXPECT_EQ(stored.high, first.score);
    EXPECT_EQ(first.bestScore, first.score);

    // Played again: the stars are no longer new, only the crystals pay.
    const TDSimResult second = RunSimulation(Options(true, true));
    ASSERT_TRUE(second.stored);
    // A replay with the same stars earns no star gems. For the fixture win, 15 gems are 2 crystals
    // plus GemsForStars(0, 3) = 13, so only the crystals would remain.
    EXPECT_EQ(second.gems, first.gems - TDScoring::GemsForStars(0, first.stars));
    stored = StoredResult(gems);
    EXPECT_EQ(gems, first.profileGems + second.gems);
    EXPECT_EQ(stored.stars, first.stars);
}

TEST_F(SimRootTest, UnusableProfileIsNeitherPlayedNorTouched)
{
    TDSimOptions missing = Options(true, true);
    // A misspelt path is a setup error, and the run must not create a file under that name.
    missing.profilePath += ".typo";
    EXPECT_FALSE(RunSimulation(missing).setupError.empty());
    EXPECT_FALSE(std::filesystem::exists(missing.profilePath));

    // Truncated XML cannot be parsed as a profile, so the play is refused and the file keeps its
    // exact bytes.
    WriteFile(ProfilePath(), "<Profiles currentProfile=\"Tess\"><Profile name=");
    const TDSimResult result = RunSimulation(Options(true, true));
    EXPECT_FALSE(result.loaded);
    EXPECT_FALSE(result.setupError.empty());
    EXPECT_EQ(ReadFile(ProfilePath()), "<Profiles currentProfile=\"Tess\"><Profile name=");
    size_t files = 0;
    // Every entry in the folder is counted, so a stray backup or temporary file would raise the
    // total.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mFolder)) ++files;
    EXPECT_EQ(files, 2u);   // the root and the profile file: no backup, no temporary
}

TEST_F(SimRootTest, StoreThatCannotWriteSaysWhy)
{
    // The store writes a temporary file beside the profile file first: with a
    // name of 250 characters, that temporary name is too long for the folder.
    const std::filesystem::path longName = mFolder / std::string(250, 'p');
    std::filesystem::copy_file(ProfilePath(), longName);
    TDSimOptions options = Options(true, true);
    options.profilePath = longName.string();
    const TDSimResult result = RunSimulation(options);
    ASSERT_TRUE(result.finished) << result.setupError;
    EXPECT_FALSE(result.stored);
    // The store error names the profile path and the failing step, so the caller can see which
    // file could not be written.
    EXPECT_NE(result.storeError.find(longName.string()), std::string::npos) << result.storeError;
    EXPECT_NE(result.storeError.find("cannot create"), std::string::npos) << result.storeError;
}

TEST_F(SimRootTest, BrokenRootsAreNamed)
{
    TDSimOptions options = Options(false, false);
    options.dataRoot = (mFolder / "nowhere").string();
    const TDSimResult noRoot = RunSimulation(options);
    // The message repeats the data root as given, so a wrong path shows up in the error.
    EXPECT_NE(noRoot.setupError.find("no data root at " + options.dataRoot), std::string::npos) << noRoot.setupError;

    options = Options(false, false);
    options.level = 6;
    const TDSimResult noLevel = RunSimulation(options);
    EXPECT_NE(noLevel.levelError.find("td/levels_normal/level_01_07.xml does not exist"), std::string::npos)
        << noLevel.levelError;
    EXPECT_NE(FormatSimSummary(noLevel).find(noLevel.levelError), std::string::npos);

    // An unclosed XML fragment exists but does not parse, which is reported apart from a missing
    // file.
    WriteFile(Root() / "td/levels_normal/level_01_02.xml", "<map><points>");
    options.level = 1;
    EXPECT_NE(RunSimulation(options).levelError.find("level_01_02.xml is not a level"), std::string::npos);

    // A data.dat that is not a pack fails setup even though the loose td/ files are still present.
    WriteFile(Root() / "data.dat", "not a pack at all");
    const TDSimResult damaged = RunSimulation(Options(false, false));
    EXPECT_NE(damaged.setupError.find("data.dat is not a pack"), std::string::npos) << damaged.setupError;
}

TEST_F(SimRootTest, UnplayableLevelIsReportedNotWon)
{
    // Every enemy names a unit the sheet lacks: the waves end with nobody having entered the field.
    std::string level = ReadFile(Root() / "td/levels_normal/level_01_01.xml");
    // Overwrites the first character of each unit id with '9'. The search resumes one past the
    // match, so every occurrence is changed once.
    for (size_t at = level.find("unit id=\""); at != std::string::npos; at = level.find("unit id=\"", at + 1))
        level.replace(at + 9, 1, "9");
    WriteFile(Root() / "td/levels_normal/level_01_01.xml", level);
    const TDSimResult result = RunSimulation(Options(false, false));
    ASSERT_TRUE(result.loaded);
    EXPECT_FALSE(result.won);
    EXPECT_TRUE(result.unplayable);
    EXPECT_EQ(result.skippedEnemies, 8);
    // The run ends when the last wave is done rather than running on, since no enemy entered the
    // field.
    EXPECT_LT(result.frameTime, 60.0);   // stopped when the waves ended, not at the time limit
    const std::string summary = FormatSimSummary(result);
    EXPECT_NE(summary.find("result: not playable"), std::string::npos) << summary;
    EXPECT_NE(summary.find("enemies skipped: 8"), std::string::npos) << summary;
}

TEST_F(SimRootTest, PackOnlyRootPlaysLikeTheLooseFiles)
{
    const TDSimResult loose = RunSimulation(Options(false, false));
    ASSERT_TRUE(loose.loaded);
    EXPECT_FALSE(loose.packed);

    file::FileManager& files = file::FileManager::Instance();
    ASSERT_EQ(files.SetCurrentDirectory(base::ConvertToWide(Root().string())), 0);
    files.Unmount(u"td/");
    // Packs the td/ folder into data.dat. Removing the folder afterwards leaves the pack as the
    // only source of level and sheet data.
    ASSERT_EQ(file::PackBuilder().BuildPack(u"td/", u"data.dat"), 0);
    std::filesystem::remove_all(Root() / "td");

    const TDSimResult packed = RunSimulation(Options(false, false));
    ASSERT_TRUE(packed.loaded);
    EXPECT_TRUE(packed.packed);
    EXPECT_TRUE(packed.won);
    // The packed root must give the same trace as the loose files, so reading from the pack
    // changes nothing in play.
    EXPECT_EQ(packed.trace, loose.trace);
}

} // namespace
