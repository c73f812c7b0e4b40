#include "ProfileTestSupport.h"

#include "Core/Base/StringConvert.h"

#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"

#include <tinyxml2.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char kPlaceholder[] = "Player01234567890123456789";

class ProfilesTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        mStore = std::make_unique<file::Profiles>();
        mStore->SetFolder(Folder());
        mStore->SetSaveAtExit(false);
    }
    void TearDown() override
    {
        mStore.reset();
        ProfileFolderTest::TearDown();
    }
    // A second store reading what the first one saved.
    std::unique_ptr<file::Profiles> Reload() const
    {
        auto store = std::make_unique<file::Profiles>();
        store->SetFolder(Folder());
        store->SetSaveAtExit(false);
        store->Load();
        return store;
    }

    std::unique_ptr<file::Profiles> mStore;
};

TEST_F(ProfilesTest, FirstStartWritesTheExactFile)
{
    ASSERT_EQ(mStore->Load(), KV_OK);
    EXPECT_FALSE(mStore->IsProfileCorrupt());
    EXPECT_FALSE(std::filesystem::exists(FilePath())); // nothing is written before the first save
    TDProfile profile(*mStore, nullptr);
    EXPECT_EQ(profile.GetMode(), 0);
    EXPECT_EQ(profile.GetGems(), 0);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(ReadFile(FilePath()), std::string("<Profiles currentProfile=\"") + kPlaceholder + "\">\n"
                                    "    <Profile name=\"" + kPlaceholder + "\" version=\"4\">\n"
                                    "        <levels/>\n"
                                    "        <towers/>\n"
                                    "        <mode v=\"0\"/>\n"
                                    "        <gems amount=\"0\"/>\n"
                                    "    </Profile>\n"
                                    "</Profiles>\n");
    EXPECT_EQ(CountFiles(), 1u); // the temporary file was renamed, not left behind
    EXPECT_TRUE(profile.GetProfileNames().empty());
    EXPECT_EQ(profile.GetSelectedProfileName(), u"");
}

TEST_F(ProfilesTest, FirstSaveOfAFreshStoreHoldsModeAndGems)
{
    ASSERT_EQ(mStore->Load(), KV_OK);
    TDProfile profile(*mStore, nullptr);
    profile.SwitchProfile(u"Player01234567890123456789");   // what start-up does first
    const std::string text = ReadFile(FilePath());
    EXPECT_NE(text.find("<mode v=\"0\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<gems amount=\"0\"/>"), std::string::npos) << text;
}

TEST_F(ProfilesTest, PlaceholderStaysFirstAndKeepsItsName)
{
    ASSERT_EQ(mStore->Load(), KV_OK);
    TDProfile profile(*mStore, nullptr);
    // Renaming the placeholder would hide it as a named profile that is never listed.
    EXPECT_FALSE(profile.RenameProfile(u"Anna"));
    EXPECT_EQ(mStore->GetCurrentProfileName(), u"Player01234567890123456789");
    profile.CreateProfile(u"Anna");
    EXPECT_FALSE(profile.RenameProfile(u"Player01234567890123456789"));
    EXPECT_EQ(profile.GetProfileNames(), std::vector<std::u16string>{u"Anna"});

    // A file without the placeholder gets it back in the first place; every named profile stays listed.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", "<Profiles currentProfile=\"Bo\"><Profile name=\"Bo\"><gems amount=\"7\"/></Profile>"
                    "<Profile name=\"Cy\"/></Profiles>"},
        {"not first", std::string("<Profiles currentProfile=\"Bo\"><Profile name=\"Bo\"><gems amount=\"7\"/></Profile>"
                                  "<Profile name=\"") + kPlaceholder + "\"/><Profile name=\"Cy\"/></Profiles>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.file);
        const auto store = Reload();
        EXPECT_FALSE(store->IsProfileCorrupt());
        EXPECT_EQ(store->GetProfileNames(),
                  (std::vector<std::u16string>{u"Player01234567890123456789", u"Bo", u"Cy"}));
        TDProfile reread(*store, nullptr);
        EXPECT_EQ(reread.GetProfileNames(), (std::vector<std::u16string>{u"Bo", u"Cy"}));
        EXPECT_EQ(reread.GetSelectedProfileName(), u"Bo");
        EXPECT_EQ(reread.GetGems(), 7);
    }
}

TEST_F(ProfilesTest, CreateRenameAndDeleteProfiles)
{
    mStore->Load();
    std::vector<std::pair<int, int>> switches;
    TDProfileHooks hooks;
    hooks.profileSwitched = [&](int gems, int mode) { switches.emplace_back(gems, mode); };
    TDProfile profile(*mStore, nullptr, hooks);

    profile.CreateProfile(u"Anna");
    EXPECT_EQ(mStore->GetProfileNames().size(), 2u);
    EXPECT_EQ(profile.GetProfileNames(), std::vector<std::u16string>{u"Anna"});
    EXPECT_EQ(profile.GetSelectedProfileName(), u"Anna");
    EXPECT_EQ(Reload()->GetCurrentProfileName(), u"Anna");
    ASSERT_EQ(switches.size(), 1u);

    // Deleting the only named profile returns to the placeholder.
    profile.DeleteSelectedProfile();
    EXPECT_EQ(mStore->GetCurrentProfileName(), u"Player01234567890123456789");
    EXPECT_EQ(profile.GetSelectedProfileName(), u"");
    EXPECT_TRUE(profile.GetProfileNames().empty());

    // With three named profiles, deleting one switches to the first named one.
    profile.CreateProfile(u"A");
    profile.SetGems(42);
    profile.CreateProfile(u"B");
    profile.CreateProfile(u"C");
    profile.SwitchProfile(u"B");
    profile.DeleteSelectedProfile();
    EXPECT_EQ(profile.GetSelectedProfileName(), u"A");
    EXPECT_EQ(profile.GetProfileNames(), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(switches.back(), std::make_pair(42, 0));

    // A rename to a name another profile has is refused; the own name is fine.
    EXPECT_FALSE(profile.RenameProfile(u"C"));
    EXPECT_FALSE(profile.RenameProfile(u"Player01234567890123456789"));
    EXPECT_EQ(profile.GetProfileNames(), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_TRUE(profile.RenameProfile(u"A"));
    EXPECT_TRUE(profile.RenameProfile(u"Zoe"));
    EXPECT_EQ(profile.GetProfileNames(), (std::vector<std::u16string>{u"Zoe", u"C"}));
    const auto saved = Reload();
    EXPECT_EQ(saved->GetCurrentProfileName(), u"Zoe");
    EXPECT_EQ(saved->GetProfileNames().size(), 3u);

    // A reset starts the profile afresh under its name.
    profile.ResetCurrentProfile();
    EXPECT_EQ(profile.GetSelectedProfileName(), u"Zoe");
    EXPECT_EQ(profile.GetGems(), 0);
    EXPECT_EQ(Reload()->GetProfileNames().size(), 3u);
}

TEST_F(ProfilesTest, LevelResultsKeepTheBestAndAddEveryPlaysGems)
{
    mStore->Load();
    TDProfile profile(*mStore, nullptr);
    profile.SetGems(5);
    profile.StoreLevelResult(0, 1, 1, {/*kills*/ 100, /*combo*/ 3, /*healthBonus*/ 20, /*stars*/ 2, /*gems*/ 4});
    profile.StoreLevelResult(0, 1, 1, {90, 7, 10, 1, 6});
    const TDLevelResult result = profile.GetLevelResult(0, 1, 1);
    EXPECT_EQ(result.stars, 2);
    EXPECT_EQ(result.high, 120);
    EXPECT_EQ(result.kills, 90);
    EXPECT_EQ(result.combo, 7);
    EXPECT_EQ(result.healthBonus, 10);
    EXPECT_EQ(result.gems, 6);
    EXPECT_EQ(profile.GetGems(), 15);
    EXPECT_EQ(profile.GetLastEpisode(), 0);

    profile.StoreLevelResult(0, 0, 0, {1, 0, 0, 3, 0});
    profile.StoreLevelResult(0, 0, 3, {1, 0, 0, 1, 0});
    profile.StoreLevelResult(2, 0, 2, {1, 0, 0, 3, 0});
    EXPECT_EQ(profile.GetLastEpisode(), 2);
    EXPECT_EQ(profile.GetTotalStars(-1), 9);
    EXPECT_EQ(profile.GetTotalStars(0), 6);
    EXPECT_EQ(profile.GetTotalStars(2), 3);
    EXPECT_EQ(profile.GetTotalStars(1), 0);

    // What was stored is on disk.
    const auto saved = Reload();
    TDProfile reread(*saved, nullptr);
    EXPECT_EQ(reread.GetLevelResult(0, 1, 1).high, 120);
    EXPECT_EQ(reread.GetGems(), 15);
}

TEST_F(ProfilesTest, HardcoreIgnoresUpgradesAndKeepsItsOwnSpots)
{
    TDUpgrades catalogue;
    catalogue.Parse("<upgrades><upgrade id=\"7\"><targets><target id=\"-1\"/></targets></upgrade>"
                    "<upgrade id=\"9\"><targets><target id=\"-1\"/></targets></upgrade></upgrades>");
    mStore->Load();
    int mode = 1;
    TDProfileHooks hooks;
    hooks.battleMode = [&] { return mode; };
    TDProfile profile(*mStore, &catalogue, hooks);

    EXPECT_EQ(profile.GetUpgradeLevel(7), -1);
    // The first lookup lists every catalogue entry as not bought.
    EXPECT_NE(ReadFile(FilePath()).find("<upgrade id=\"9\" level=\"-1\"/>"), std::string::npos);
    profile.SetUpgradeLevel(7, 1);
    EXPECT_EQ(profile.GetUpgradeLevel(7), 1);
    mode = 3;
    EXPECT_EQ(profile.GetUpgradeLevel(7), -1);
    mode = 0;
    EXPECT_EQ(TDProfile(*Reload(), &catalogue).GetUpgradeLevel(7), 1);

    mode = 1;
    profile.AddOwnedSpot("spot_a", 0, 2);
    for (int other : {0, 1, 2}) {
        mode = other;
        EXPECT_TRUE(profile.IsSpotOwned("spot_a", 0, 2)) << other;
    }
    mode = 3;
    EXPECT_FALSE(profile.IsSpotOwned("spot_a", 0, 2));
    profile.AddOwnedSpot("spot_a", 0, 2);
    EXPECT_TRUE(profile.IsSpotOwned("spot_a", 0, 2));
    EXPECT_FALSE(profile.IsSpotOwned("spot_a", 0, 3));
    EXPECT_FALSE(profile.IsSpotOwned("spot_b", 0, 2));
}

TEST_F(ProfilesTest, SettingsCountersAndTutorialItems)
{
    mStore->Load();
    bool windowed = false;
    TDProfileHooks hooks;
    hooks.isWindowed = [&] { return windowed; };
    TDProfile profile(*mStore, nullptr, hooks);

    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 1.0f);
    profile.SetSoundVolume(0.5f);
    EXPECT_TRUE(profile.GetFullscreen()); // default: the opposite of the windowed flag
    profile.SetFullscreen(false);
    EXPECT_TRUE(profile.IsTutorialEnabled()); // no element yet
    EXPECT_EQ(profile.GetTutorialParam("towers"), 0);
    profile.SetTutorialParam("towers", 3);
    profile.SetTutorialStepState(12, 2);
    EXPECT_EQ(profile.GetTutorialStepState(12), 2);
    EXPECT_EQ(profile.GetTutorialStepState(13), 0);
    profile.SetEpisodeVisited(1, 2, 8);
    profile.SetEpisodeVisited(1, 3, 4);
    EXPECT_FALSE(profile.IsEventSeen(2));
    profile.MarkEventSeen(2);
    profile.SetMode(2);

    const std::string text = ReadFile(FilePath());
    for (const char* expected : {"<music v=\"1.000000\"/>", "<sound v=\"0.500000\"/>", "<fs v=\"0\"/>",
                                 "<tutorial avail=\"1\">", "<param name=\"towers\" v=\"3\"/>",
                                 "<step id=\"12\" state=\"2\"/>", "episode1n=\"8\"", "episode1h=\"4\"",
                                 "event2=\"1\"", "<mode v=\"2\"/>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    const auto saved = Reload();
    TDProfile reread(*saved, nullptr);
    EXPECT_FLOAT_EQ(reread.GetSoundVolume(), 0.5f);
    EXPECT_FALSE(reread.GetFullscreen());
    EXPECT_EQ(reread.GetTutorialParam("towers"), 3);
    EXPECT_EQ(reread.GetEpisodeVisited(1, 0), 8); // one counter for the three difficulties
    EXPECT_EQ(reread.GetEpisodeVisited(1, 3), 4);
    EXPECT_TRUE(reread.IsEventSeen(2));
    EXPECT_EQ(reread.GetMode(), 2);
    EXPECT_FALSE(TDProfile::StartupFullscreen(*saved));
}

TEST_F(ProfilesTest, ReadsFlagsAndNumbersLeniently)
{
    WriteFile("\xEF\xBB\xBF<Profiles currentProfile=\"B\"><Profile name=\"A\"/>"
              "<Profile name=\"B\"><fs v=\"true\"/><gems amount=\"lots\"/><music v=\"0.25\"/></Profile>"
              "<Other/></Profiles>");
    ASSERT_EQ(mStore->Load(), KV_OK);
    EXPECT_FALSE(mStore->IsProfileCorrupt());
    EXPECT_TRUE(TDProfile::StartupFullscreen(*mStore));
    TDProfile profile(*mStore, nullptr);
    EXPECT_EQ(profile.GetSelectedProfileName(), u"B");
    EXPECT_EQ(profile.GetGems(), 0);
    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 0.25f);
    EXPECT_TRUE(profile.GetFullscreen());
    profile.Save();
    EXPECT_NE(ReadFile(FilePath()).find("<Other/>"), std::string::npos); // unknown children are kept
}

TEST_F(ProfilesTest, UnusableFilesAreKeptAsBackups)
{
    const std::string good = "<Profiles currentProfile=\"Anna\"><Profile name=\"Anna\"><gems amount=\"99\"/>";
    const std::string cases[] = {good,                                   // truncated in an element
                                 "",                                     // empty
                                 "<Other/>",                             // no Profiles element
                                 "<Profiles><Profile name=\"Anna\"/></Profiles>"}; // no currentProfile
    for (const std::string& broken : cases) {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        WriteFile(broken);
        mStore = std::make_unique<file::Profiles>();
        mStore->SetFolder(Folder());
        mStore->SetSaveAtExit(false);
        ASSERT_EQ(mStore->Load(), KV_OK);
        EXPECT_TRUE(mStore->IsProfileCorrupt()) << broken;
        EXPECT_EQ(mStore->GetCurrentProfileName(), u"Player01234567890123456789");
        EXPECT_EQ(ReadFile(FilePath()), broken); // untouched until a save

        TDProfile profile(*mStore, nullptr);
        profile.SetGems(1);
        const std::string fresh = ReadFile(FilePath());
        EXPECT_NE(fresh.find(kPlaceholder), std::string::npos);
        EXPECT_EQ(fresh.find("Anna"), std::string::npos);
        ASSERT_FALSE(mStore->GetBackupPath().empty()) << broken;
        const std::string backupName(mStore->GetBackupPath().begin(), mStore->GetBackupPath().end());
        EXPECT_NE(backupName.find("profiles.xml.corrupt-"), std::string::npos);
        EXPECT_EQ(ReadFile(backupName), broken);

        // Later saves leave the backup alone and make no further copies.
        profile.SetGems(2);
        EXPECT_EQ(CountFiles(), 2u);
        EXPECT_EQ(ReadFile(backupName), broken);
        mStore->ClearProfileCorrupt();
        EXPECT_FALSE(mStore->IsProfileCorrupt());
    }
}

TEST_F(ProfilesTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    mStore->Load();
    TDProfile profile(*mStore, nullptr);
    profile.SetGems(3);
    const std::string before = ReadFile(FilePath());
    // A save into a folder that is gone fails and reports it.
    mStore->SetFolder(Folder() + u"missing/");
    EXPECT_FALSE(profile.Save());
    mStore->SetFolder(Folder());
    EXPECT_EQ(ReadFile(FilePath()), before);
    // A directory in the file's place cannot be replaced: the temporary file is removed again.
    std::filesystem::remove(FilePath());
    std::filesystem::create_directories(FilePath() / "x");
    EXPECT_FALSE(profile.Save());
    EXPECT_EQ(CountFiles(), 1u);
}

// A store kept as a symbolic link (say, into a synchronised folder) is
// written through to the file it names, which keeps its permissions; the
// link stays a link and no file is left beside either.
TEST_F(ProfilesTest, StoreThatIsALinkIsWrittenThroughAndKeepsItsMode)
{
    const std::filesystem::path kept = mFolder / "kept";
    std::filesystem::create_directories(kept);
    {
        file::Profiles first;
        first.SetFolder(base::ConvertToWide((kept / "").string()));
        first.SetSaveAtExit(false);
        first.Load();
        TDProfile(first, nullptr).SetGems(5);
    }
    ::chmod((kept / "profiles.xml").c_str(), 0640);
    std::filesystem::create_symlink("kept/profiles.xml", FilePath()); // relative to the link's folder

    mStore->Load();
    TDProfile profile(*mStore, nullptr);
    EXPECT_EQ(profile.GetGems(), 5);
    profile.SetGems(6);
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
    EXPECT_EQ(Reload()->GetCurrentProfileName(), mStore->GetCurrentProfileName());
    EXPECT_NE(ReadFile(kept / "profiles.xml").find("<gems amount=\"6\"/>"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((kept / "profiles.xml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(CountFiles(), 2u); // the link and the folder
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept), std::filesystem::directory_iterator()), 1);
}

// A save killed at any moment leaves a store that loads and holds either the
// progress before or after it, and whatever the kill left behind goes with
// the next load. Each child process saves one more gem; the parent kills it
// after a random delay within the time a whole save takes.
TEST_F(ProfilesTest, SaveKilledAtAnyMomentKeepsTheOldOrTheNewStore)
{
    // A store of some size, so that writing it takes a while.
    mStore->Load();
    for (int i = 0; i < 400; ++i) mStore->SelectProfile(u"filler" + base::ConvertToWide(std::to_string(i)));
    mStore->SelectProfile(u"Anna");
    TDProfile(*mStore, nullptr).SetGems(0);
    const size_t profiles = mStore->GetProfileNames().size();

    auto saveOneMore = [this](int gems) {
        const pid_t child = ::fork();
        if (child == 0) {
            file::Profiles store;
            store.SetFolder(Folder());
            store.SetSaveAtExit(false);
            store.Load();
            TDProfile(store, nullptr).SetGems(gems);
            ::_exit(0);
        }
        return child;
    };
    // How long one child takes from start to finish.
    const auto start = std::chrono::steady_clock::now();
    const pid_t timed = saveOneMore(1);
    ASSERT_GT(timed, 0);
    int status = 0;
    ::waitpid(timed, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    std::mt19937 random(1234);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);
    int gems = 1;
    int interrupted = 0;
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = saveOneMore(gems + 1);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++interrupted;

        auto store = Reload();
        ASSERT_FALSE(store->IsProfileCorrupt()) << "kill " << kill;
        ASSERT_EQ(store->GetCurrentProfileName(), u"Anna") << "kill " << kill;
        EXPECT_EQ(store->GetProfileNames().size(), profiles) << "kill " << kill;
        const int now = TDProfile(*store, nullptr).GetGems();
        ASSERT_TRUE(now == gems || now == gems + 1) << "kill " << kill << ": " << now << " after " << gems;
        gems = now;
        EXPECT_EQ(CountFiles(), 1u) << "kill " << kill; // nothing left beside the store after a load
    }
    EXPECT_GT(interrupted, 0); // some kills did land before the child finished
}

// Tools name the store file and may play with it without writing it.
TEST_F(ProfilesTest, NamedFileAndDryRun)
{
    mStore->SetFileName(u"other.xml");
    mStore->Load();
    TDProfile profile(*mStore, nullptr);
    profile.SetGems(5);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    const std::string saved = ReadFile(mFolder / "other.xml");
    EXPECT_NE(saved.find("<gems amount=\"5\"/>"), std::string::npos) << saved;

    mStore->SetDryRun(true);
    profile.SetGems(9);
    EXPECT_TRUE(profile.Save());
    EXPECT_EQ(profile.GetGems(), 9);
    EXPECT_EQ(ReadFile(mFolder / "other.xml"), saved);
    EXPECT_EQ(CountFiles(), 1u);
}

// A file the lenient parser accepts although it has stray nodes beside the
// store element: what the store saves must read back as a sound store.
TEST_F(ProfilesTest, SavedStoreReadsBackAfterStrayTopLevelNodes)
{
    WriteFile(ReadFile(std::filesystem::path(KV_TEST_DIR) / "fuzz_regressions/stray_top_level_nodes.xml"));
    mStore->Load();
    ASSERT_FALSE(mStore->IsProfileCorrupt());
    const std::u16string current = mStore->GetCurrentProfileName();
    ASSERT_EQ(mStore->Save(), KV_OK);
    const auto saved = Reload();
    EXPECT_FALSE(saved->IsProfileCorrupt());
    EXPECT_EQ(saved->GetCurrentProfileName(), current);
}

} // namespace
