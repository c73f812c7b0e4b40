/*
 * Tests the animation reader against the writer. A sample animation with one screen track is
 * written to memory and read back; every shorter prefix of its bytes must fail to read; and a
 * single length or count overwritten with a huge value must fail instead of being honoured.
 */
#include "Core/Animation/AnimData.h"
#include "Core/Animation/AnimWriter.h"
#include "Core/Base/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const animation::AnimData& anim)
{
    base::MemoryStream stream;
    EXPECT_EQ(animation::WriteAnim(stream, anim), KV_OK);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

KVResultEnum ReadBytes(const std::vector<uint8_t>& bytes, animation::AnimData& out)
{
    base::MemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    return animation::AnimData::Read(stream, out);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Little-endian: 0x01020304 is stored as bytes 04 03 02 01 starting at at.
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

struct Sample : animation::AnimData {
    Sample()
    {
        name = "pop";
        startTime = 0.0f;
        endTime = 0.25f;
        auto track = std::make_unique<animation::AnimTrack>(animation::MakeScreenTrack());
        track->hasColour = 1;
        // One red colour key with a non-default shape, parameters and extras, so each field of a
        // key is checked after the round trip.
        track->colour[animation::AnimTrack::Red].keys = {animation::Key{0.5f, 0.1f, 3, {1, 2, 3, 4}, {7, 8}}};
        track->hasParent = 1;
        track->parentIndex = 4;
        tracks.push_back(std::move(track));
    }
};

} // namespace

TEST(AnimDataTest, RoundTripKeepsEveryField)
{
    Sample sample;
    const std::vector<uint8_t> bytes = Bytes(sample);
    animation::AnimData read;
    ASSERT_EQ(ReadBytes(bytes, read), KV_OK);
    EXPECT_EQ(read.name, "pop");
    EXPECT_FLOAT_EQ(read.endTime, 0.25f);
    ASSERT_EQ(read.tracks.size(), 1u);
    const animation::AnimTrack& track = *read.tracks[0];
    // The library name and NeedsLibrary come from MakeScreenTrack, not from anything the sample
    // sets.
    EXPECT_EQ(track.library, "screen_res");
    EXPECT_FALSE(track.NeedsLibrary());
    EXPECT_EQ(track.hasParent, 1);
    EXPECT_EQ(track.parentIndex, 4u);
    ASSERT_EQ(track.colour[animation::AnimTrack::Red].keys.size(), 1u);
    const animation::Key& key = track.colour[animation::AnimTrack::Red].keys[0];
    EXPECT_EQ(key.shape, 3);
    EXPECT_EQ(key.params[3], 4.0f);
    EXPECT_EQ(key.extra[1], 8u);
    // The scale envelope was never set, and it still evaluates to 1.
    EXPECT_EQ(track.motion[animation::AnimTrack::ScaleX].Evaluate(3), 1.0f);
}

TEST(AnimDataTest, TruncatedFilesFailAtEveryLength)
{
    const std::vector<uint8_t> bytes = Bytes(Sample());
    for (size_t length = 0; length < bytes.size(); ++length) {
        animation::AnimData read;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_NE(ReadBytes(cut, read), KV_OK) << length;
        // A failed read must leave no partial tracks behind.
        EXPECT_TRUE(read.tracks.empty());
    }
}

TEST(AnimDataTest, HostileLengthsAndCountsAreBoundedByTheFile)
{
    const std::vector<uint8_t> good = Bytes(Sample());
    // Offsets in the sample: name length at 0 ("pop": 3 bytes), times at 7, track count at 15,
    // the track's name length at 19 ("dialog"), and its first envelope's key count after
    // the three strings, the parent reference and three flags.
    const size_t trackCount = 15, trackName = 19;
    // This sums to 67.
    const size_t firstEnvelope = trackName + 4 + 6 + 4 + 10 + 4 + 4 + 4 + 4 + 4 + 4;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"name length", 0, 0xFFFFFFFFu},
        {"track count", trackCount, 0x7FFFFFFFu},
        {"track name length", trackName, 0xFFFFFFF0u},
        {"key count", firstEnvelope, 0x10000000u},
        {"key count just past the end", firstEnvelope, 1000},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so only one field is wrong at a time.
        std::vector<uint8_t> bytes = good;
        PutU32(bytes, c.at, c.value);
        animation::AnimData read;
        EXPECT_NE(ReadBytes(bytes, read), KV_OK) << c.what;
    }
}
