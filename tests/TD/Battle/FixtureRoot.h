#pragma once
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh copy of the fixture data root (data/) with the unlock table and the
// upgrades catalogue of profile_data/, and a copy of the fixture profile
// store, in a temporary folder per test. The file manager's folder and mounts
// are put back afterwards.
class FixtureRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = fs::temp_directory_path() / (std::string("kv_battle_") + info->test_suite_name() + "_" + info->name());
        mSavedFolder = fs::current_path();
        fs::remove_all(mFolder);
        fs::create_directories(Root());
        const fs::path fixtures(KV_TEST_DIR);
        fs::copy(fixtures / "data", Root(), fs::copy_options::recursive);
        fs::copy(fixtures / "profile_data/td", Root() / "td",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(fixtures / "profile_data/profiles.xml", ProfilePath());
    }

    void TearDown() override
    {
        file::FileManager& files = file::FileManager::Instance();
        files.Unmount(u"td/");
        files.SetCurrentDirectory(base::ConvertToWide(mSavedFolder.string()));
        std::filesystem::remove_all(mFolder);
    }

    std::filesystem::path Root() const { return mFolder / "root"; }
    std::filesystem::path ProfilePath() const { return mFolder / "profiles.xml"; }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path mFolder;
    std::filesystem::path mSavedFolder;
};
