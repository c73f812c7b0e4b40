/*
 * Checks that the data classes load a real data root from disk. Each test copies the fixture
 * folder next to this file into a temp directory and makes it the file manager's current
 * directory. The sheets, unlock table, upgrade catalogue and strings then load through their
 * relative paths. SetUp must finish before any loader runs. TearDown puts the old directory back
 * before deleting the copy.
 */
#include "Core/File/FileManager.h"
#include "TD/Data/LocalStrings.h"
#include "TD/Data/TDDataJson.h"
#include "TD/Data/TDSheets.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs each test inside a copy of the small data root next to this file.
class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldFolder = std::filesystem::current_path();
        // The test name goes into the folder name, so each test gets its own copy of the root.
        mRoot = std::filesystem::temp_directory_path() /
                (std::string("kv_dataroot_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted run is cleared first, because the recursive copy below
        // does not overwrite existing files.
        std::filesystem::remove_all(mRoot);
        std::filesystem::copy(std::filesystem::path(KV_TEST_DIR) / "fixture_root", mRoot,
                              std::filesystem::copy_options::recursive);
        const std::string root = mRoot.string();
        // The loaders open relative paths such as td/upgrades.xml, so they depend on this call. A
        // nonzero result stops the test before its body runs.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
    }
    void TearDown() override
    {
        const std::string old = mOldFolder.string();
        // Restored before the removal, so the process never keeps a deleted folder as its current
        // directory.
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(old.begin(), old.end()));
        std::filesystem::remove_all(mRoot);
    }

    // Reads relative to mRoot in binary mode, so "\r\n" endings compare byte for byte.
    std::string Read(const char* path) const
    {
        std::ifstream in(mRoot / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path mOldFolder;
    std::filesystem::path mRoot;
};

TEST_F(DataRootTest, LoadsEveryTableOfTheDataRoot)
{
    TDSheets sheets;
    const auto warnings = sheets.LoadSheets();
    ASSERT_EQ(sheets.Protos().Records().size(), 4u); // units 1 and 3, tower 100, ammo 2001
    ASSERT_EQ(warnings.size(), 1u);                  // unit 3 has one field too many
    EXPECT_NE(warnings[0].find("units_sheet.csv line 4"), std::string::npos);
    const TDProto* child = sheets.FindProto(2);
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->speed, 40.5f);
    EXPECT_EQ(child->fillColor, 0u);
    EXPECT_TRUE(sheets.FindProto(3)->air);
    EXPECT_FLOAT_EQ(sheets.FindProto(101)->cooldown, 1.4f);
    EXPECT_EQ(sheets.EpisodeLevels(1), 2);
    EXPECT_EQ(sheets.EpisodeStarsRequired(1), 6);

    TDUnlockTable unlocks;
    EXPECT_EQ(unlocks.Load().size(), 0u);
    EXPECT_TRUE(unlocks.IsAvailable(100, 0, 2));

    TDUpgrades upgrades;
    // An empty warning list means a clean load. A missing catalogue gives exactly one warning and
    // leaves no entries.
    EXPECT_TRUE(upgrades.LoadCatalogue(u"td/upgrades.xml").empty());
    EXPECT_EQ(upgrades.Entries().size(), 2u);
    TDUpgrades none;
    EXPECT_EQ(none.LoadCatalogue(u"td/missing.xml").size(), 1u);
    EXPECT_TRUE(none.Entries().empty());

    const std::string json = DescribeDataAsJson(sheets, unlocks, upgrades);
    for (const char* expected : {"\"protos\": [", "\"children\": [", "\"speed\": 40.5", "\"fillColor\": \"ff808080\"",
                                 "\"addonList\": [\n        \"dot\",\n        \"splash\"\n      ]",
                                 "\"episodes\": [", "\"unlocks\": [", "\"available\": [", "\"upgrades\": [",
                                 "\"maxHP\": 5"})
        EXPECT_NE(json.find(expected), std::string::npos) << expected;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

TEST_F(DataRootTest, StringsComeFromTheDataRootAndMissingKeysGoToItsFile)
{
    LocalStrings strings;
    EXPECT_EQ(strings.Get(u"title"), u"Fennimar");
    EXPECT_EQ(strings.Get(u"greeting"), u"Hello\nthere");
    EXPECT_EQ(strings.Get(u"new_key"), u"new_key");
    EXPECT_EQ(Read("td/strings_en.csv"), "title;Fennimar\r\ngreeting;Hello\\nthere\r\nnew_key;???\r\n");
}

} // namespace
