/*
 * Tests the file manager and a user-data container against real files in a temporary folder that
 * is the current folder for each test. Files are written with the fixture's Write and then read
 * back through FileManager. The tests cover extension lists, existence checks, FileInfo objects
 * that reopen their file, sorted listings, byte order marks, folder creation and a container
 * rooted at a user folder. Narrow copies each UTF-16 code unit into a char, which is enough for
 * the ASCII names used here.
 */
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/File/UserDataFileContainer.h"
#include "FileTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using file::FileInfo;
using file::FileManager;

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

std::vector<std::string> Narrow(const std::vector<std::u16string>& list)
{
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(Narrow(item));
    return out;
}

// Owns the stream it is given. Returns "<null>" for no stream, "<short>" when fewer than GetSize
// bytes are read, else the whole contents.
std::string ReadAll(base::Stream* raw)
{
    std::unique_ptr<base::Stream> stream(raw);
    if (!stream) return "<null>";
    std::string bytes(stream->GetSize(), '\0');
    if (stream->Read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) return "<short>";
    return bytes;
}

class ContainerTest : public filetest::TempFolderTest {};

TEST_F(ContainerTest, ExtensionListsReportTheFirstMatchInListOrder)
{
    FileManager& fm = FileManager::Instance();
    const char16_t* const extensions[] = {u".png", u".jpg"};
    Write("img/x.jpg", "jpeg");
    int index = -1;
    // Only x.jpg exists, so index reports ".jpg", entry 1 of the list.
    EXPECT_TRUE(fm.FileExists(u"img/x", extensions, 2, &index));
    EXPECT_EQ(index, 1);

    // With x.png present too, both match; the earlier list entry, ".png" at index 0, wins.
    Write("img/x.png", "png");
    std::unique_ptr<FileInfo> info(fm.GetFileInfo(u"img/x", extensions, 2, &index));
    ASSERT_TRUE(info);
    EXPECT_EQ(index, 0);
    // name is the requested name without folder or extension; path is the matched file relative to
    // the current folder.
    EXPECT_EQ(Narrow(info->name), "x");
    EXPECT_EQ(Narrow(info->path), "img/x.png");
    EXPECT_EQ(info->container, &fm);
    EXPECT_EQ(info->isArchive, 0);
    EXPECT_EQ(ReadAll(info->Open()), "png");

    EXPECT_FALSE(fm.FileExists(u"img/y", extensions, 2, &index));
    EXPECT_EQ(fm.GetFileInfo(u"img/y", extensions, 2), nullptr);
    EXPECT_FALSE(fm.FileExists(u"img")); // a folder is not a file
    EXPECT_TRUE(fm.DirectoryExists(u"img"));
    EXPECT_FALSE(fm.DirectoryExists(u"img/x.png"));
    EXPECT_TRUE(fm.FileExists(u"img\\x.png")); // "\" is accepted on input
    EXPECT_EQ(fm.OpenStream(u"img/nothing"), nullptr);
    EXPECT_EQ(fm.CreateStreamCreator(u"img/nothing"), nullptr);
}

TEST_F(ContainerTest, GetFilesAndDirectoriesRecursiveRelativeAndSorted)
{
    FileManager& fm = FileManager::Instance();
    Write("levels/b.xml", "b");
    Write("levels/a.xml", "a");
    Write("levels/sub/b.xml", "sb");
    Write("levels/sub/deeper/c.xml", "c");
    Write("levels/zz/keep", "z");

    std::vector<std::u16string> out;
    // The last argument asks for paths relative to the listed folder; results come back sorted,
    // with files of nested folders included when recursive.
    fm.GetFiles(u"levels", true, out, true);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"a.xml", "b.xml", "sub/b.xml", "sub/deeper/c.xml", "zz/keep"}));

    out.clear();
    // A trailing separator of either kind names the same folder; with false, each path keeps the
    // folder prefix.
    fm.GetFiles(u"levels\\", true, out, false);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"levels/a.xml", "levels/b.xml", "levels/sub/b.xml",
                                                     "levels/sub/deeper/c.xml", "levels/zz/keep"}));
    out.clear();
    fm.GetFiles(u"levels/", false, out, false);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"levels/a.xml", "levels/b.xml"}));

    out.clear();
    fm.GetDirectories(u"levels", out, true);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"sub", "zz"}));
    out.clear();
    fm.GetDirectories(u"levels", out, false);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"levels/sub", "levels/zz"}));

    // A link back to a parent folder does not repeat the tree.
    std::filesystem::create_directory_symlink(mRoot / "levels", mRoot / "levels/sub/loop");
    out.clear();
    fm.GetFiles(u"levels", true, out, true);
    // The loop link points back at levels, yet only the five real files are listed.
    EXPECT_EQ(out.size(), 5u);

    // A missing folder yields 0 and leaves what the vector already held.
    out = {u"kept"};
    EXPECT_EQ(fm.GetFiles(u"missing", true, out, true), 0);
    EXPECT_EQ(fm.GetDirectories(u"missing", out, true), 0);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"kept"}));
}

TEST_F(ContainerTest, ReadTextFileStripsTheByteOrderMark)
{
    struct Case {
        std::string bytes, expected;
        bool bom;
    };
    // Each row gives the file bytes, the expected text and whether a UTF-8 byte order mark is
    // reported; the first two bytes of a mark alone are not a mark and stay in the text.
    const Case cases[] = {
        {"\xEF\xBB\xBF", "", true},
        {"\xEF\xBB\xBFhi", "hi", true},
        {"\xEF\xBB", "\xEF\xBB", false},
        {"plain\0text", "plain\0text", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        Write("t.txt", c.bytes);
        // The flag starts opposite to the expected value, so the check shows ReadTextFile set it.
        bool bom = !c.bom;
        EXPECT_EQ(file::ReadTextFile(u"t.txt", &bom), c.expected);
        EXPECT_EQ(bom, c.bom);
    }
    bool bom = true;
    // A missing file reads as empty and clears the flag.
    EXPECT_EQ(file::ReadTextFile(u"absent.txt", &bom), "");
    EXPECT_FALSE(bom);
}

TEST_F(ContainerTest, CreateDirectoriesAndUserDataRoot)
{
    // Mixed separators and a trailing one are accepted; 0 means success.
    EXPECT_EQ(file::CreateDirectories(u"a/b\\c/"), 0);
    EXPECT_TRUE(Exists("a/b/c"));
    EXPECT_EQ(file::CreateDirectories(u"a/b/c"), 0); // already there
    Write("plain", "x");
    // A plain file in the path makes creation fail with 1.
    EXPECT_EQ(file::CreateDirectories(u"plain/sub"), 1);

    file::UserDataFileContainer user;
    const std::u16string root = Wide((mRoot / "home/Tallmere/Fennimar").string());
    // SetRoot creates the root folder; GetRootPath returns it with a trailing slash.
    ASSERT_EQ(user.SetRoot(root), 0);
    EXPECT_TRUE(Exists("home/Tallmere/Fennimar"));
    EXPECT_EQ(Narrow(user.GetRootPath()), Narrow(root) + "/");

    Write("home/Tallmere/Fennimar/profiles.xml", "<profiles/>");
    EXPECT_TRUE(user.FileExists(u"profiles.xml"));
    EXPECT_TRUE(user.DirectoryExists(u""));
    EXPECT_EQ(ReadAll(user.OpenStream(u"profiles.xml")), "<profiles/>");
    std::unique_ptr<FileInfo> info(user.GetFileInfo(u"profiles.xml"));
    ASSERT_TRUE(info);
    EXPECT_EQ(ReadAll(info->Open()), "<profiles/>");
    std::vector<std::u16string> out;
    user.GetFiles(u"", false, out, true);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"profiles.xml"}));

    base::Stream* created = nullptr;
    // The creator opens the existing file again; Create hands the new stream back through the
    // pointer and returns 0.
    std::unique_ptr<base::StreamCreator> creator(user.CreateStreamCreator(u"profiles.xml"));
    ASSERT_TRUE(creator);
    ASSERT_EQ(creator->Create(&created), 0);
    EXPECT_EQ(ReadAll(created), "<profiles/>");

    file::UserDataFileContainer blocked;
    // A root below a plain file cannot be created, so SetRoot returns 1.
    EXPECT_EQ(blocked.SetRoot(Wide((mRoot / "plain/user").string())), 1);
}

} // namespace
