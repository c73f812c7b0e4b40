/*
 * Checks the seek, read, write and resize rules of MemoryStream, the window FrameStream reads from
 * a shared inner stream, FrameStreamCreator's passing of results, and FileStream's open modes on
 * disk. Memory and frame seeks clamp and return the new position, while a failed FileStream seek
 * keeps the old one. SpyStream counts inner calls, so the tests can show when a frame leaves its
 * inner stream alone.
 */
#include "Core/Base/FileStream.h"
#include "Core/Base/FrameStream.h"
#include "Core/Base/MemoryStream.h"
#include "FileTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using base::Stream;

base::MemoryStream TenBytes()
{
    return base::MemoryStream("0123456789", 10);
}

TEST(MemoryStreamTest, SeekCountsOriginTwoFromTheLastByteAndClamps)
{
    struct Case {
        int32_t start, offset;
        int origin;
        uint32_t expected;
    };
    // On ten bytes, SeekEnd counts from index 9: offset 0 lands on 9 and +5 clamps to 10. Results
    // clamp to the range 0 to 10, and origin 7 leaves the position at 4.
    const Case cases[] = {
        {0, 0, Stream::SeekEnd, 9},     {0, 5, Stream::SeekEnd, 10},   {0, -3, Stream::SeekBegin, 0},
        {0, -20, Stream::SeekEnd, 0},   {0, 4, Stream::SeekBegin, 4},  {4, 3, Stream::SeekCurrent, 7},
        {4, -9, Stream::SeekCurrent, 0}, {4, 99, Stream::SeekCurrent, 10}, {4, 1, 7, 4},
    };
    for (const Case& c : cases) {
        base::MemoryStream stream = TenBytes();
        stream.Seek(c.start, Stream::SeekBegin);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected)
            << "start " << c.start << " offset " << c.offset << " origin " << c.origin;
        EXPECT_EQ(stream.GetPosition(), c.expected);
    }
    // An empty stream has no last byte; SeekEnd 0 still gives 0.
    base::MemoryStream empty;
    EXPECT_EQ(empty.Seek(0, Stream::SeekEnd), 0u);
}

TEST(MemoryStreamTest, ReadWriteAndResize)
{
    base::MemoryStream stream = TenBytes();
    EXPECT_EQ(stream.GetPosition(), 0u);
    char buffer[16] = {};
    stream.Seek(7, Stream::SeekBegin);
    EXPECT_EQ(stream.Read(buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_EQ(stream.Read(buffer, 16), 0u);

    // Writing past the end grows to exactly position + count.
    stream.Seek(8, Stream::SeekBegin);
    EXPECT_EQ(stream.Write("abcd", 4), 4u);
    EXPECT_EQ(stream.GetSize(), 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 12), "01234567abcd");

    // Many small writes: the size is still exact.
    base::MemoryStream grown;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(grown.Write("xy", 2), 2u);
    EXPECT_EQ(grown.GetSize(), 2000u);

    // Shrinking to 5 pulls the position back from 12; growing to 7 keeps the first five bytes and
    // fills the new ones with zeros.
    stream.Resize(5, true);
    EXPECT_EQ(stream.GetSize(), 5u);
    EXPECT_EQ(stream.GetPosition(), 5u); // clamped
    stream.Resize(7, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 7), std::string("01234\0\0", 7));
    stream.Resize(3, false);
    EXPECT_EQ(stream.GetSize(), 3u);
    EXPECT_EQ(stream.GetPosition(), 3u);
}

// Records the calls a frame makes on its inner stream.
class SpyStream : public base::MemoryStream {
public:
    using MemoryStream::MemoryStream;
    // Counts each call before forwarding it, so counts taken before and after a read show whether
    // it reached the inner stream.
    uint32_t Read(void* buffer, uint32_t count) override
    {
        ++reads;
        return MemoryStream::Read(buffer, count);
    }
    uint32_t Seek(int32_t offset, int origin) override
    {
        ++seeks;
        return MemoryStream::Seek(offset, origin);
    }
    int reads = 0;
    int seeks = 0;
};

TEST(FrameStreamTest, ReadsItsWindowAndSeeksTheInnerStreamEveryTime)
{
    SpyStream inner("0123456789", 10);
    // Both frames read the same inner stream but keep their own positions, so each read must put
    // inner back at its own place first.
    base::FrameStream a(&inner, false, 2, 5); // "23456"
    base::FrameStream b(&inner, false, 6, 4); // "6789"
    char buffer[8] = {};
    EXPECT_EQ(a.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "23");
    // The other frame moved the shared inner stream; the next read still
    // continues where this frame stopped.
    EXPECT_EQ(b.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(a.Read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_TRUE(a.IsEnd());

    const int seeks = inner.seeks, reads = inner.reads;
    EXPECT_EQ(a.Read(buffer, 8), 0u); // nothing left: the inner stream is not touched
    EXPECT_EQ(b.Read(buffer, 0), 0u);
    EXPECT_EQ(inner.seeks, seeks);
    EXPECT_EQ(inner.reads, reads);

    // Frames follow MemoryStream's rule: SeekEnd 0 is the last byte, 4 in a five-byte window, and
    // seeks clamp to 0 and 5. Writes are refused, so the inner size stays 10.
    EXPECT_EQ(a.Seek(0, Stream::SeekEnd), 4u);
    EXPECT_EQ(a.Read(buffer, 8), 1u);
    EXPECT_EQ(buffer[0], '6');
    EXPECT_EQ(a.Seek(-100, Stream::SeekCurrent), 0u);
    EXPECT_EQ(a.Seek(100, Stream::SeekBegin), 5u);
    EXPECT_EQ(a.Write("zz", 2), 0u);
    EXPECT_EQ(inner.GetSize(), 10u);
}

TEST(FrameStreamTest, WindowBeyondTheInnerStreamReadsOnlyWhatExists)
{
    // The window covers bytes 8 to 13 of a ten-byte stream; reads stop at the real end, and the
    // position advances only by what was read.
    base::FrameStream frame(new base::MemoryStream("0123456789", 10), true, 8, 6);
    char buffer[8] = {};
    EXPECT_EQ(frame.Read(buffer, 8), 2u);
    EXPECT_EQ(frame.Seek(0, Stream::SeekCurrent), 2u);
}

class FailingCreator : public base::StreamCreator {
public:
    int32_t Create(Stream** out) override
    {
        *out = nullptr;
        return 7;
    }
};

class MemoryCreator : public base::StreamCreator {
public:
    int32_t Create(Stream** out) override
    {
        *out = new base::MemoryStream("0123456789", 10);
        return 0;
    }
};

TEST(FrameStreamTest, CreatorPassesFailuresAndWrapsTheInnerStream)
{
    // A non-null dummy, so the test can see Create reset it.
    Stream* out = reinterpret_cast<Stream*>(1);
    // Without an inner creator, Create returns 1 and clears out; a failing inner creator's code,
    // 7, comes back unchanged.
    EXPECT_EQ(base::FrameStreamCreator(nullptr, false, 0, 1).Create(&out), 1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(base::FrameStreamCreator(new FailingCreator, true, 0, 1).Create(&out), 7);

    base::FrameStreamCreator creator(new MemoryCreator, true, 3, 4);
    ASSERT_EQ(creator.Create(&out), 0);
    std::unique_ptr<Stream> stream(out);
    char buffer[8] = {};
    EXPECT_EQ(stream->GetSize(), 4u);
    EXPECT_EQ(stream->Read(buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
}

using FileStreamTest = filetest::TempFolderTest;

// Each Open on the same object replaces the file before. It returns 1 for a missing file, for
// CreateNew on an existing file, for a folder, and for the value 3 given as mode or as
// disposition.
TEST_F(FileStreamTest, ModesAndDispositions)
{
    using H = file::FileHandlePosix;
    base::FileStream stream;
    EXPECT_EQ(stream.Open(u"missing.bin", H::ModeRead, H::OpenExisting), 1);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Read(nullptr, 0), 0u);

    ASSERT_EQ(stream.Open(u"a.bin", H::ModeWrite, H::CreateNew), 0);
    EXPECT_EQ(stream.Write("hello", 5), 5u);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 5), 0u); // write-only
    EXPECT_EQ(stream.Open(u"a.bin", H::ModeWrite, H::CreateNew), 1);
    EXPECT_EQ(Read("a.bin"), "hello");

    // Seeking 2 back from the end of five bytes lands on 3: file streams count SeekEnd from the
    // size, not from the last byte as memory streams do.
    ASSERT_EQ(stream.Open(u"a.bin", H::ModeReadWrite, H::OpenExisting), 0);
    EXPECT_EQ(stream.GetSize(), 5u);
    EXPECT_EQ(stream.Seek(-2, Stream::SeekEnd), 3u);
    EXPECT_EQ(stream.Read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    EXPECT_FALSE(stream.IsEnd());
    EXPECT_EQ(stream.Seek(-10, Stream::SeekCurrent), 5u); // a failed seek keeps the position
    EXPECT_EQ(stream.Seek(1, Stream::SeekBegin), 1u);
    EXPECT_EQ(stream.Write("E", 1), 1u);
    EXPECT_EQ(Read("a.bin"), "hEllo");

    ASSERT_EQ(stream.Open(u"a.bin", H::ModeWrite, H::CreateAlways), 0);
    EXPECT_EQ(stream.GetSize(), 0u); // truncated

    Write("folder/x", "x");
    EXPECT_EQ(stream.Open(u"folder", H::ModeRead, H::OpenExisting), 1);
    EXPECT_EQ(stream.Open(u"a.bin", 3, H::OpenExisting), 1);
    EXPECT_EQ(stream.Open(u"a.bin", H::ModeRead, 3), 1);
}

} // namespace
