/*
 * Gives each gtest case its own empty temporary folder for the profile store and deletes it
 * afterwards. The derived fixture points a file::Profiles store at that folder, loads it, and
 * builds a TDProfile over the store and the catalogue, so its SetUp must run the base SetUp first.
 */
#pragma once
#include "TD/Data/TDEpisodeTable.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// A fresh folder per test for the profile store.
class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test name go into the folder name, e.g. "kv_profiles_ProfilesTest_X", so
        // no two tests share files.
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("kv_profiles_") + info->test_suite_name() + "_" + info->name());
        // Clears leftovers from an earlier run that ended before TearDown.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::u16string Folder() const
    {
        const std::string text = mFolder.string() + "/";
        // Each byte becomes one char16_t.
        return std::u16string(text.begin(), text.end());
    }
    std::filesystem::path FilePath() const { return mFolder / "profiles.xml"; }

    std::string ReadFile(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) const { std::ofstream(FilePath(), std::ios::binary) << text; }

    size_t CountFiles() const
    {
        size_t count = 0;
        // Counts files and folders alike, without recursing.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mFolder)) ++count;
        return count;
    }

    std::filesystem::path mFolder;
};

// A loaded profile store in that folder (never saved at exit) with its
// current profile; the test fills the catalogue and episode table it needs.
class ProfileStoreTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        mStore.SetFolder(Folder());
        mStore.SetSaveAtExit(false);
        mStore.Load();
        // mProfile is declared last, so it is destroyed before the store and catalogue it uses.
        mProfile = std::make_unique<TDProfile>(mStore, &mCatalogue);
    }

    file::Profiles mStore;
    TDUpgrades mCatalogue;
    TDEpisodeTable mEpisodes;
    std::unique_ptr<TDProfile> mProfile;
};
