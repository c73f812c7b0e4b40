/*
 * Drives the tool's pack and list commands against a throwaway data root that holds two small
 * files below td/. SetUp makes a fresh temporary folder for each test, and TearDown deletes it.
 * The tests call the local RunTool wrapper, which returns the exit status and the captured output
 * together. The first test checks the progress lines and the sizes and offsets that list prints.
 * The second test checks that failures exit with 1 and leave an earlier data.dat in place with no
 * temporary file.
 */
#include "../Support/RunTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = test::ToolPath();

struct Outcome {
    int status;
    std::string output;
};

// Status starts at -1 and is then replaced by whatever test::RunTool returns, so a caller reads
// both results from one value.
Outcome RunTool(const std::string& arguments)
{
    Outcome outcome{-1, {}};
    outcome.status = test::RunTool(arguments, outcome.output);
    return outcome;
}

class PackToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here still runs TearDown; mRoot is still empty then, so the check in TearDown
        // removes nothing.
        if (!fs::exists(kTool)) GTEST_SKIP() << "build the fennimar-tool target first";
        char pattern[] = "/tmp/kvpacktool_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mRoot = pattern;
        fs::create_directories(mRoot / "td/sub");
        std::ofstream(mRoot / "td/a.txt") << "hello";
        std::ofstream(mRoot / "td/sub/b.txt") << "x";
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!mRoot.empty()) fs::remove_all(mRoot, ignored);
    }
    fs::path mRoot;
};

TEST_F(PackToolTest, PacksTheDataRootAndListsTheEntries)
{
    const Outcome pack = RunTool("pack '" + mRoot.string() + "'");
    EXPECT_EQ(pack.status, 0) << pack.output;
    // Entries are numbered from 1 and named relative to td/, a.txt before sub/b.txt.
    EXPECT_NE(pack.output.find("[1/2] a.txt\n[2/2] sub/b.txt\n"), std::string::npos) << pack.output;
    ASSERT_TRUE(fs::exists(mRoot / "data.dat"));

    // Directory: 14 + (17 + 10) + (17 + 18) = 76 bytes, then "hello", then "x".
    const Outcome list = RunTool("list '" + (mRoot / "data.dat").string() + "'");
    EXPECT_EQ(list.status, 0) << list.output;
    // "hello" sits right after the 76-byte directory, at offset 76; b.txt follows at 76 + 5 = 81.
    EXPECT_NE(list.output.find("         5         76  a.txt\n"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("         1         81  sub/b.txt\n"), std::string::npos) << list.output;
}

TEST_F(PackToolTest, FailuresExitNonZeroAndKeepTheOldPack)
{
    ASSERT_EQ(RunTool("pack '" + mRoot.string() + "'").status, 0);
    const auto oldSize = fs::file_size(mRoot / "data.dat");
    // A sparse file too large for the pack's offsets.
    std::ofstream(mRoot / "td/huge.bin").close();
    // 0x80000000 is 2147483648 bytes; resize_file grows the empty file without writing its
    // contents.
    fs::resize_file(mRoot / "td/huge.bin", 0x80000000ull);
    const Outcome failed = RunTool("pack '" + mRoot.string() + "'");
    EXPECT_EQ(failed.status, 1) << failed.output;
    // A failed build must leave the earlier pack at its old size and remove its temporary file.
    EXPECT_EQ(fs::file_size(mRoot / "data.dat"), oldSize);
    EXPECT_FALSE(fs::exists(mRoot / "data.dat.tmp"));

    // A missing folder and a folder without td/ both fail, and the second must not get a data.dat
    // written into it.
    EXPECT_EQ(RunTool("pack '" + (mRoot / "missing").string() + "'").status, 1);
    fs::create_directories(mRoot / "not_a_root");
    EXPECT_EQ(RunTool("pack '" + (mRoot / "not_a_root").string() + "'").status, 1);
    EXPECT_FALSE(fs::exists(mRoot / "not_a_root/data.dat"));

    // The explicit length of 14 keeps the embedded zero bytes, which building the string from the
    // literal alone would cut off at the first zero.
    std::ofstream(mRoot / "bad.dat", std::ios::binary) << std::string("\x06\0\0\0kvpack\x05\0\0\0", 14);
    const Outcome bad = RunTool("list '" + (mRoot / "bad.dat").string() + "'");
    EXPECT_EQ(bad.status, 1) << bad.output;
    // Nothing but the fault: no header, no entry count.
    EXPECT_EQ(bad.output.find("entries"), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("offset"), std::string::npos) << bad.output;
    // The one line printed still names the pack's file.
    EXPECT_NE(bad.output.find("bad.dat"), std::string::npos) << bad.output;
}

} // namespace
