#pragma once
#include "Core/File/FileManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace filetest {

// A fresh temporary folder that is the current folder for the test's
// duration (file manager paths are relative to it). Mounts are cleared.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvfiles_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = std::filesystem::current_path();
        ClearMounts();
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(Wide(mRoot.string())), 0);
    }

    void TearDown() override
    {
        ClearMounts();
        file::FileManager::Instance().SetCurrentDirectory(Wide(mOldCwd.string()));
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    static void ClearMounts()
    {
        auto& manager = file::FileManager::Instance();
        while (!manager.GetMounts().empty()) manager.Unmount(manager.GetMounts().begin()->first);
        manager.DropPackCache();
    }

    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

    // Writes a file below the temporary folder, creating its parents.
    void Write(const std::string& relative, const std::string& bytes)
    {
        const std::filesystem::path path = mRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(mRoot / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(mRoot / relative); }

    std::filesystem::path mRoot;
    std::filesystem::path mOldCwd;
};

// Little-endian pack bytes built by hand, independently of the writer.
struct PackBytes {
    std::string bytes;

    PackBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes += char(uint8_t(v >> (8 * i)));
        return *this;
    }
    PackBytes& U8(uint8_t v)
    {
        bytes += char(v);
        return *this;
    }
    PackBytes& Raw(const std::string& raw)
    {
        bytes += raw;
        return *this;
    }
    PackBytes& Magic() { return U32(6).Raw("kvpack"); }
    // Name length, UTF-16LE name (ASCII here), size, offset, reserved fields.
    PackBytes& Entry(const std::string& name, uint32_t size, uint32_t offset)
    {
        U32(uint32_t(name.size()));
        for (char c : name) bytes += std::string{c, '\0'};
        return U32(size).U32(offset).U8(0).U32(0);
    }
};

} // namespace filetest
