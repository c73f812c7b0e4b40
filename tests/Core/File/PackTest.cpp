/*
 * Tests the pack format end to end: PackBuilder turns the loose files under a prefix into one pack
 * file, FileManager lookups under a mounted prefix answer from that pack once it exists, and
 * Archiver reads the pack's directory. Expected packs are assembled byte by byte with PackBytes,
 * so each offset can be checked by arithmetic. The tests work in the temporary folder of
 * TempFolderTest through its Write, Read and Exists helpers relative to mRoot, and each one mounts
 * what it needs on the shared FileManager instance. Damaged packs are checked for which entries
 * survive and what gets logged, and failed builds for leaving the previous pack untouched.
 */
#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"
#include "FileTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using file::Archiver;
using file::FileInfo;
using file::FileManager;
using filetest::PackBytes;

// Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII names these tests
// compare and lets gtest print mismatches readably.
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

// Takes ownership, so the stream is deleted on every path. A null stream, or a read shorter than
// GetSize, yields a marker string, so the failure shows in the EXPECT_EQ message instead of
// crashing.
std::string ReadAll(base::Stream* raw)
{
    std::unique_ptr<base::Stream> stream(raw);
    if (!stream) return "<null>";
    std::string bytes(stream->GetSize(), '\0');
    if (stream->Read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) return "<short>";
    return bytes;
}

std::vector<std::string> Names(const Archiver& pack)
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : pack.GetEntries()) names.push_back(Narrow(name));
    return names;
}

struct LogCapture : base::LogOutput {
    void Write(const std::u16string& text) override { this->text += text; }
    std::u16string text;
};

class PackTest : public filetest::TempFolderTest {
protected:
    // Builds the files under prefix into pack and returns BuildPack's result, which these tests
    // treat as 0 on success and 1 on failure. The last message sent to the error sink lands in
    // mError, and mProgress is passed on so that a test can change the sources while the build
    // runs.
    int32_t Build(const std::u16string& prefix = u"td/", const std::u16string& pack = u"data.dat")
    {
        file::PackBuilder builder;
        builder.SetProgress(mProgress);
        builder.SetErrorSink([this](const std::u16string& message) { mError = Narrow(message); });
        return builder.BuildPack(prefix, pack);
    }

    file::PackBuilder::Progress mProgress;
    std::string mError;
};

TEST_F(PackTest, BuildsTheDocumentedBytesForASmallTree)
{
    Write("td/data/x.bin", "xyz");
    Write("td/b/c", "C");
    Write("td/a.txt", "AB");
    Write("td/data/empty", "");
    Write("other/ignored", "not below the prefix");
    ASSERT_EQ(Build(), 0) << mError;

    // Directory: 14 bytes of magic and count, then 4 + 2 * length + 13 per entry.
    const uint32_t first = 14 + (17 + 10) + (17 + 6) + (17 + 20) + (17 + 20);
    // Entries go in sorted name order and their bytes follow in the same order, with first = 14 +
    // 27 + 23 + 37 + 37 = 138; for example a.txt has 5 units, so 4 + 10 + 13 = 27.
    PackBytes expected;
    expected.Magic().U32(4);
    expected.Entry("a.txt", 2, first);
    expected.Entry("b/c", 1, first + 2);
    expected.Entry("data/empty", 0, first + 3); // a zero-size entry shares the next entry's offset
    expected.Entry("data/x.bin", 3, first + 3);
    // The directory must end exactly where the first data byte begins, which ties the size formula
    // to PackBytes' encoding.
    ASSERT_EQ(expected.bytes.size(), first);
    expected.Raw("AB").Raw("C").Raw("xyz");
    EXPECT_EQ(Read("data.dat"), expected.bytes);
    EXPECT_FALSE(Exists("data.dat.tmp"));

    // Creating empty/.keep and deleting it leaves a folder with no files; its pack is still
    // written, holding only the magic and a zero count.
    Write("empty/.keep", "");
    std::filesystem::remove(mRoot / "empty/.keep");
    ASSERT_EQ(Build(u"empty/", u"empty.dat"), 0) << mError;
    EXPECT_EQ(Read("empty.dat"), PackBytes().Magic().U32(0).bytes); // 14 bytes
}

// The prefix is mounted before data.dat exists and the same FileManager is asked again after the
// file is written, so the switch from disk to pack needs no remount.
TEST_F(PackTest, PresentPackHidesLooseFilesAbsentPackDoesNot)
{
    FileManager& fm = FileManager::Instance();
    Write("td/a/b.png", "loose");
    Write("td/a/only_loose.png", "loose only");
    fm.Mount(u"td/", u"data.dat");

    // No pack yet: the disk answers.
    std::unique_ptr<FileInfo> info(fm.GetFileInfo(u"td/a/b.png"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->isArchive, 0);
    EXPECT_EQ(ReadAll(info->Open()), "loose");

    // One record for the 7-unit name a/b.png: 14 + 17 + 14 = 45, where the 6 data bytes start.
    const uint32_t first = 14 + 17 + 2 * 7;
    Write("data.dat", PackBytes().Magic().U32(1).Entry("a/b.png", 6, first).Raw("packed").bytes);
    // Now the lookup resolves inside the pack: path is relative to the prefix, name is the last
    // component, and the stream yields the packed bytes, not the loose file.
    info.reset(fm.GetFileInfo(u"td/a/b.png"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->isArchive, 1);
    EXPECT_EQ(Narrow(info->name), "b.png");
    EXPECT_EQ(Narrow(info->path), "a/b.png");
    EXPECT_EQ(Narrow(info->container->GetRootPath()), "td/");
    EXPECT_EQ(ReadAll(info->Open()), "packed");

    // A creator for an entry opens a stream when Create returns 0; a name the pack does not list
    // gets no creator at all.
    base::Stream* created = nullptr;
    std::unique_ptr<base::StreamCreator> creator(info->container->CreateStreamCreator(u"a/b.png"));
    ASSERT_TRUE(creator);
    ASSERT_EQ(creator->Create(&created), 0);
    EXPECT_EQ(ReadAll(created), "packed");
    EXPECT_EQ(info->container->CreateStreamCreator(u"a/none.png"), nullptr);

    // While the pack exists it alone answers under its prefix: a loose file it does not list is
    // invisible, and folders and listings come from the pack's names.
    EXPECT_EQ(fm.GetFileInfo(u"td/a/only_loose.png"), nullptr);
    EXPECT_FALSE(fm.FileExists(u"td/a/only_loose.png"));
    EXPECT_TRUE(fm.DirectoryExists(u"td/a"));
    std::vector<std::u16string> out;
    fm.GetFiles(u"td/a", true, out, false);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"td/a/b.png"}));
    // Outside the prefix the disk still answers.
    EXPECT_TRUE(fm.FileExists(u"data.dat"));
}

TEST_F(PackTest, ArchiverListsFoldersAndFiles)
{
    FileManager& fm = FileManager::Instance();
    const char* names[] = {"data/a.csv", "data/sub/b.csv", "database", "x.png", "x.txt"};
    PackBytes bytes;
    bytes.Magic().U32(5);
    for (const char* name : names) bytes.Entry(name, 0, 0);
    Write("data.dat", bytes.bytes);
    fm.Mount(u"td/", u"data.dat");

    EXPECT_TRUE(fm.DirectoryExists(u"td/data"));
    EXPECT_TRUE(fm.DirectoryExists(u"td/data/"));
    EXPECT_TRUE(fm.DirectoryExists(u"td/data/sub"));
    // Folders match whole components: data is a folder because data/a.csv exists, while datab
    // matches nothing and database is a file, though both start with data.
    EXPECT_FALSE(fm.DirectoryExists(u"td/datab"));
    EXPECT_FALSE(fm.DirectoryExists(u"td/database"));
    EXPECT_FALSE(fm.DirectoryExists(u"td/x"));

    std::vector<std::u16string> out;
    // The second argument chooses recursion and the last one chooses names relative to the asked
    // folder; the folder is accepted with or without a trailing slash.
    fm.GetFiles(u"td/data/", false, out, true);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"a.csv"}));
    out.clear();
    fm.GetFiles(u"td/data", true, out, true);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"a.csv", "sub/b.csv"}));
    out.clear();
    // sub lies one level under data and is not listed; the last argument switches between data and
    // td/data.
    fm.GetDirectories(u"td/", out, true);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"data"}));
    out.clear();
    fm.GetDirectories(u"td", out, false);
    EXPECT_EQ(Narrow(out), (std::vector<std::string>{"td/data"}));

    // Extensions are tried in list order and the first that exists wins: .jpg is missing and .txt
    // exists, so index is 1 even though x.png exists too.
    const char16_t* const extensions[] = {u".jpg", u".txt", u".png"};
    int index = -1;
    EXPECT_TRUE(fm.FileExists(u"td/x", extensions, 3, &index));
    EXPECT_EQ(index, 1);
    std::unique_ptr<FileInfo> info(fm.GetFileInfo(u"td/x", extensions, 3, &index));
    ASSERT_TRUE(info);
    EXPECT_EQ(Narrow(info->path), "x.txt");
    EXPECT_EQ(Narrow(info->name), "x");
}

// Each case feeds a damaged pack straight to Archiver and checks that the entries read before the
// damage are kept, that GetDamage describes the damage, and that the same text reaches the main
// log after "pack bad.dat ".
TEST_F(PackTest, DamagedPacksKeepWhatWasReadAndNeverReadOutsideTheFile)
{
    // One good entry ("ok", 2 bytes), placed right after a directory of
    // `count` records; the damage follows it.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> kept;
    };
    // One record for the 2-unit name ok: 14 + 17 + 4 = 35. Only when the directory holds that
    // single record is this offset right behind it.
    const uint32_t okOffset = 14 + 17 + 4;
    auto withOk = [&](uint32_t count) { return PackBytes().Magic().U32(count).Entry("ok", 2, okOffset + 0); };
    // The length cases guard 32-bit arithmetic: 0x80000001 units doubled wrap to 2, and offset
    // 0xFFFFFFF0 plus size 0x20 wraps to 0x10, so neither may pass as small. In "range past the
    // end", zz is still kept after the bad far entry, so a bad range does not end the directory.
    const Case cases[] = {
        {"empty file", "", {}},
        {"wrong magic bytes", PackBytes().U32(6).Raw("kvpacX").U32(0).bytes, {}},
        {"wrong magic length", PackBytes().U32(7).Raw("kvpack!").U32(0).bytes, {}},
        {"huge magic length", PackBytes().U32(0xFFFFFFFF).Raw("kvpack").bytes, {}},
        {"no count", PackBytes().Magic().bytes, {}},
        {"huge count", withOk(0xFFFFFFFF).Raw("OK").bytes, {"ok"}},
        {"truncated record", withOk(2).U32(3).Raw("z").bytes, {"ok"}},
        {"name longer than the file", withOk(2).U32(0x7FFFFFFF).Raw("OK").bytes, {"ok"}},
        {"name length that overflows", withOk(2).U32(0x80000001).Raw("OK").bytes, {"ok"}},
        {"range past the end", withOk(3).Entry("far", 10, 1000).Entry("zz", 1, 0).Raw("OK").bytes, {"ok", "zz"}},
        {"range that wraps", withOk(2).Entry("wrap", 0x20, 0xFFFFFFF0).Raw("OK").bytes, {"ok"}},
        // Lookups read "\\" as "/": such a name is kept as lookups spell it.
        // An empty or folder name can never be looked up and is not kept.
        {"names no lookup spells", withOk(4).Entry("", 1, 0).Entry("a\\b", 1, okOffset).Entry("d/", 1, 0).Raw("OK").bytes,
         {"a/b", "ok"}},
    };
    // The log text is cleared for each case, so each search sees only that pack's message.
    auto* log = new LogCapture;
    base::MainLog::Instance().AddPlainOutput(log);
    for (const Case& c : cases) {
        Write("bad.dat", c.bytes);
        log->text.clear();
        Archiver pack(u"td/", u"bad.dat", &FileManager::Instance());
        EXPECT_EQ(Names(pack), c.kept) << c.what;
        EXPECT_FALSE(pack.GetDamage().empty()) << c.what;
        EXPECT_NE(log->text.find(u"pack bad.dat " + pack.GetDamage()), std::u16string::npos) << c.what;
    }
    base::MainLog::Instance().CloseOutputs();

    // The entry kept before the damage still reads its bytes.
    Write("bad.dat", withOk(0xFFFF).Raw("OK").bytes);
    Archiver pack(u"td/", u"bad.dat", &FileManager::Instance());
    EXPECT_EQ(ReadAll(pack.OpenStream(u"ok")), "OK");
    EXPECT_EQ(pack.OpenStream(u"missing"), nullptr);

    // Every kept entry opens under the name it is listed with, and under its
    // backslash spelling.
    const uint32_t afterTwo = okOffset + 4 + 2 * 3 + 13;
    Write("bad.dat", PackBytes().Magic().U32(2).Entry("ok", 2, afterTwo).Entry("x\\y", 2, afterTwo).Raw("OK").bytes);
    Archiver slashes(u"td/", u"bad.dat", &FileManager::Instance());
    for (const auto& [name, entry] : slashes.GetEntries()) EXPECT_EQ(ReadAll(slashes.OpenStream(name)), "OK");
    EXPECT_EQ(ReadAll(slashes.OpenStream(u"x\\y")), "OK");
    std::vector<std::u16string> folders;
    slashes.GetDirectories(u"", folders, false);
    EXPECT_EQ(Narrow(folders), std::vector<std::string>{"x"});

    Archiver absent(u"td/", u"absent.dat", &FileManager::Instance());
    EXPECT_TRUE(absent.GetEntries().empty());
}

// A second build must replace the mounted data.dat, and the lookups that follow must serve its new
// contents with no remount.
TEST_F(PackTest, RebuildReplacesTheMountedPackAndIsSeenAtOnce)
{
    FileManager& fm = FileManager::Instance();
    Write("td/a.txt", "old");
    fm.Mount(u"td/", u"data.dat");
    ASSERT_EQ(file::PackBuilder().BuildMountedPacks(), 0);
    EXPECT_EQ(ReadAll(std::unique_ptr<FileInfo>(fm.GetFileInfo(u"td/a.txt"))->Open()), "old");

    // With the old pack mounted, the build still lists the loose files.
    Write("td/a.txt", "newer");
    Write("td/b.txt", "b");
    // b.txt is new, so it can only appear afterwards if the rebuild read the disk rather than the
    // pack it replaces.
    ASSERT_EQ(file::PackBuilder().BuildMountedPacks(), 0);
    std::unique_ptr<FileInfo> info(fm.GetFileInfo(u"td/a.txt"));
    ASSERT_TRUE(info);
    EXPECT_EQ(ReadAll(info->Open()), "newer");
    EXPECT_TRUE(fm.FileExists(u"td/b.txt"));
}

// Each case breaks one step of a rebuild. The build must return 1 with a message containing the
// case's text, leave data.dat exactly as the first build made it, and leave no regular file at
// data.dat.tmp.
TEST_F(PackTest, FailedBuildsKeepTheOldPackAndLeaveNoTemporaryFile)
{
    Write("td/a.txt", "aaaa");
    Write("td/b.txt", "bbbb");
    ASSERT_EQ(Build(), 0) << mError;
    const std::string old = Read("data.dat");

    struct Case {
        const char* what;
        std::function<void()> prepare;
        file::PackBuilder::Progress progress;
        const char* error;
    };
    const Case cases[] = {
        {"source shrinks during the build", [] {},
         [this](uint32_t, uint32_t, const std::u16string& name) {
             // Cutting b.txt to one byte while its progress is reported leaves fewer bytes to read
             // than the build counted on.
             if (name == u"b.txt") Write("td/b.txt", "b");
         },
         "fewer bytes"},
        {"source disappears during the build", [] {},
         [this](uint32_t index, uint32_t, const std::u16string&) {
             if (index == 0) std::filesystem::remove(mRoot / "td/b.txt");
         },
         "cannot open"},
        {"pack larger than offsets address",
         [this] {
             // Sparse: no disk space is used, and the build stops before reading it.
             Write("td/huge.bin", "");
             // A file of kMaxPackSize bytes, added to a.txt, b.txt and the directory, passes the
             // limit on what a pack can hold.
             std::filesystem::resize_file(mRoot / "td/huge.bin", Archiver::kMaxPackSize);
         },
         nullptr, "would exceed"},
        {"pack cannot be created", [this] { std::filesystem::create_directories(mRoot / "data.dat.tmp/x"); },
         nullptr, "cannot create"},
    };
    // Each pass restores b.txt to four bytes and afterwards removes huge.bin and the blocking
    // folder, so every case starts from the tree the old pack was built from. A null progress
    // clears the callback of the case before.
    for (const Case& c : cases) {
        Write("td/b.txt", "bbbb");
        c.prepare();
        mProgress = c.progress;
        mError.clear();
        EXPECT_EQ(Build(), 1) << c.what;
        EXPECT_NE(mError.find(c.error), std::string::npos) << c.what << ": " << mError;
        EXPECT_EQ(Read("data.dat"), old) << c.what;
        EXPECT_FALSE(std::filesystem::is_regular_file(mRoot / "data.dat.tmp")) << c.what;
        std::filesystem::remove(mRoot / "td/huge.bin");
        std::filesystem::remove_all(mRoot / "data.dat.tmp");
    }
}

} // namespace
