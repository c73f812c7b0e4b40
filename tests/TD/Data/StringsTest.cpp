/*
 * Tests how LocalStrings reads "key;value" lines and how it appends keys it cannot find to its
 * strings file. The constructor takes the file's text and the path that missing keys are written
 * to. The helpers read and write in binary mode, so the "\r\n" endings checked below are exact
 * bytes. Each test works in a temp folder of its own, which TearDown removes.
 */
#include "TD/Data/LocalStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next read.
    std::ofstream(path, std::ios::binary) << text;
}

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Naming the folder by random seed and test name keeps concurrent or repeated runs apart.
        mFolder = std::filesystem::temp_directory_path() /
                  ("kv_strings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mPath = mFolder / "strings_en.csv";
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::filesystem::path mFolder;
    std::filesystem::path mPath;
};

TEST_F(StringsTest, LoadRules)
{
    // The cases cover the line rules: padding around the key and the value's leading spaces are
    // dropped, extra fields and repeated keys are handled, lines without a separator are kept, and
    // a blank line is skipped.
    LocalStrings strings("   hello ;  Hi there  \r\n"
                         "multi;one\\ntwo\r\n"
                         "slash;\\\r\n"
                         "tail;end\\\r\n"
                         "dup;first\n"
                         "dup;second\n"
                         "three;b;c\n"
                         "lonely\n"
                         "  \t \r\n"
                         "cr\r\n",
                         "");
    // Only the value's leading spaces go; the two trailing spaces stay.
    EXPECT_EQ(strings.table.at(u"hello"), u"Hi there  ");
    // The escape is resolved by Get, not at load.
    EXPECT_EQ(strings.table.at(u"multi"), u"one\\ntwo"); // the table keeps the backslash
    EXPECT_EQ(strings.Get(u"multi"), u"one\ntwo");
    EXPECT_EQ(strings.Get(u"slash"), u"\\");
    EXPECT_EQ(strings.Get(u"tail"), u"end\\");
    // The later of two lines with the same key wins.
    EXPECT_EQ(strings.Get(u"dup"), u"second");
    // A third field is ignored.
    EXPECT_EQ(strings.Get(u"three"), u"b");
    // A line without ";" stores its key with an empty value.
    EXPECT_EQ(strings.Get(u"lonely"), u"");
    EXPECT_EQ(strings.table.count(u"cr\r"), 1u); // a "\r" in the key stays
}

TEST_F(StringsTest, MissingKeyIsShownAndAppendedOnce)
{
    WriteAll(mPath, "known;Known\r\n");
    LocalStrings strings(ReadAll(mPath), mPath.string());
    EXPECT_EQ(strings.Get(u"missing_key"), u"missing_key");
    // The second lookup does not append again; the file check below shows one new line.
    EXPECT_EQ(strings.Get(u"missing_key"), u"missing_key");
    EXPECT_EQ(strings.Get(u"known"), u"Known");
    EXPECT_EQ(ReadAll(mPath), "known;Known\r\nmissing_key;???\r\n");

    // The appended line reads back as the placeholder value.
    LocalStrings reread(ReadAll(mPath), "");
    EXPECT_EQ(reread.Get(u"missing_key"), u"???");
}

TEST_F(StringsTest, AppendEndsAnOpenLastLineAndRefusesUnsafeKeys)
{
    // The file ends without a line break, so the append must end that line first.
    WriteAll(mPath, "known;Known");
    LocalStrings strings(ReadAll(mPath), mPath.string());
    EXPECT_EQ(strings.Get(u"next"), u"next");
    EXPECT_EQ(ReadAll(mPath), "known;Known\r\nnext;???\r\n");

    // Keys that would break the file's lines are shown but never written.
    for (const std::u16string key : {u"a;b", u"line\nbreak", u"cr\r"}) {
        EXPECT_EQ(strings.Get(key), key);
    }
    EXPECT_EQ(ReadAll(mPath), "known;Known\r\nnext;???\r\n");

    // An empty file gets no leading line break.
    WriteAll(mPath, "");
    // The static append returns true when it writes the line.
    EXPECT_TRUE(LocalStrings::AppendMissingKey(mPath.string(), "first"));
    EXPECT_EQ(ReadAll(mPath), "first;???\r\n");
}

TEST_F(StringsTest, NoFileMeansNoAppendAndNoFile)
{
    LocalStrings strings("", mPath.string());
    EXPECT_EQ(strings.Get(u"anything"), u"anything");
    // No file exists at this path, so the failed lookup creates none.
    EXPECT_FALSE(std::filesystem::exists(mPath));
}

} // namespace
