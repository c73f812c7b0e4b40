/*
 * Tests the Theora video player by encoding small clips in memory with TheoraWriter and playing
 * them back through OpenData and Update into test frame targets. Each frame carries its index as
 * the grey level of a centre block, so Target::Frame can read back which frame was shown. Each
 * Update decodes every frame that has become due but presents only the last one: through Lock and
 * Unlock when the target allows it, through Upload otherwise. Other tests check colour fidelity
 * through TheoraDecoder, delivery of frames into a dynamic texture, and the rejection of data that
 * is not a playable video.
 */
#include "Core/Render/Texture.h"
#include "Core/Video/TextureFrameTarget.h"
#include "Core/Video/TheoraPlayer.h"
#include "Core/Video/TheoraVideoListener.h"
#include "Core/Video/TheoraWriter.h"
#include "Core/Video/VideoFrameTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace video {
namespace {

constexpr int kWidth = 40; // not a multiple of 16: the picture sits inside a padded frame
constexpr int kHeight = 24;
constexpr int kFrames = 12;

// Frame i has a flat grey centre of level 20 * i, so the shown frame can be told
// from the pixels, and noise around it, so that frames fill several pages.
std::vector<uint8_t> MakeVideo(int fpsNumerator, int fpsDenominator, int sampleRate = 0)
{
    TheoraWriter writer;
    TheoraWriter::Settings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.fpsNumerator = fpsNumerator;
    settings.fpsDenominator = fpsDenominator;
    // 63 is Theora's top quality, which keeps the grey levels close enough for Frame to round them
    // back to the right index.
    settings.quality = 63;
    settings.sampleRate = sampleRate;
    EXPECT_TRUE(writer.Begin(settings));
    std::vector<uint8_t> picture(kWidth * kHeight * 4);
    uint32_t noise = 1;
    for (int i = 0; i < kFrames; ++i) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &picture[(y * kWidth + x) * 4];
                // A linear congruential step; its top byte becomes the noise value of a pixel.
                noise = noise * 1664525u + 1013904223u;
                const bool centre = x >= 8 && x < 32 && y >= 8 && y < 16;
                // Frames 0 to 11 get centre levels 0 to 220, which fit in a byte.
                p[0] = p[1] = p[2] = centre ? static_cast<uint8_t>(20 * i) : static_cast<uint8_t>(noise >> 24);
                p[3] = 255;
            }
        }
        EXPECT_TRUE(writer.AddFrame(picture.data(), kWidth * 4));
        if (sampleRate) {
            // Two interleaved channels per video frame: at 22050 Hz and 30000/1001 fps, 2 * 22050
            // * 1001 / 30000 truncates to 1471 floats, passed as 735 sample frames.
            std::vector<float> tone(2 * sampleRate * fpsDenominator / fpsNumerator, 0.1f);
            writer.AddAudio(tone.data(), static_cast<int>(tone.size() / 2));
        }
    }
    return writer.Finish();
}

// Records what is shown; can refuse to be locked to exercise the staging path.
class Target : public VideoFrameTarget {
public:
    explicit Target(bool lockable) : mLockable(lockable), pixels(kWidth * kHeight, 0) {}
    uint32_t* Lock(int& pitch) override
    {
        // Returning nullptr makes the player take the staging path and hand over the frame through
        // Upload; the test runs both paths with the same expectations.
        if (!mLockable) return nullptr;
        pitch = kWidth * 4;
        return pixels.data();
    }
    void Unlock() override { ++shown; }
    void Upload(const uint32_t* data, int pitch) override
    {
        EXPECT_EQ(pitch, kWidth * 4);
        pixels.assign(data, data + pixels.size());
        ++shown;
    }
    // The grey level at the centre, as a frame number.
    int Frame() const { return ((pixels[kHeight / 2 * kWidth + kWidth / 2] & 0xFF) + 10) / 20; }

    bool mLockable;
    std::vector<uint32_t> pixels;
    int shown = 0;
};

class Listener : public TheoraVideoListener {
public:
    void OnVideoEnded() override { ++ended; }
    int ended = 0;
};

TEST(TheoraPlayer, ShowsTheDueFrameAtTheVideosPace)
{
    for (bool lockable : {true, false}) {
        Listener listener;
        TheoraPlayer player(&listener);
        ASSERT_EQ(player.OpenData(MakeVideo(25, 1), u"test.ogv"), 0);
        EXPECT_EQ(player.Width(), kWidth);
        EXPECT_EQ(player.Height(), kHeight);
        EXPECT_DOUBLE_EQ(player.FrameDuration(), 0.04);

        Target target(lockable);
        // 0.03 s is less than the 0.04 s frame duration, so no frame is due.
        player.Update(0.03f, target); // no frame due yet
        EXPECT_EQ(player.FramesDecoded(), 0);
        EXPECT_EQ(target.shown, 0);

        // Steps of 0.1 s at 25 frames per second decode 2 or 3 frames and show only the last.
        const int expected[] = {3, 5, 8, 10};
        for (int due : expected) {
            player.Update(0.1f, target);
            EXPECT_EQ(player.FramesDecoded(), due);
            EXPECT_EQ(target.Frame(), due - 1);
        }
        // Only four presents for ten decoded frames: one per Update.
        EXPECT_EQ(target.shown, 4);
        EXPECT_EQ(target.pixels[0] >> 24, 0xFFu); // opaque

        // The end is reported once.
        player.Update(1.0f, target);
        player.Update(1.0f, target);
        EXPECT_TRUE(player.HasEnded());
        EXPECT_EQ(player.FramesDecoded(), kFrames);
        EXPECT_EQ(listener.ended, 1);
    }
}

TEST(TheoraPlayer, AStepOfOneFrameDurationShowsTheFirstFrame)
{
    TheoraPlayer player;
    ASSERT_EQ(player.OpenData(MakeVideo(25, 1), u"test.ogv"), 0);
    Target target(true);
    player.Update(static_cast<float>(player.FrameDuration()), target);   // 0.04 as a float is below 0.04
    EXPECT_EQ(player.FramesDecoded(), 1);
    EXPECT_EQ(target.shown, 1);
}

TEST(TheoraPlayer, PassesOverTheSoundTrack)
{
    TheoraPlayer player;
    ASSERT_EQ(player.OpenData(MakeVideo(30000, 1001, 22050), u"muxed.ogv"), 0);
    // 30000/1001 is about 29.97 fps, which gives a frame duration of about 0.0333667 s.
    EXPECT_NEAR(player.FrameDuration(), 1001.0 / 30000.0, 1e-12);
    Target target(true);
    player.Update(0.3f, target);
    // 0.3 / 0.0333667 is about 8.99, so 8 frames are due and index 7 is shown; the interleaved
    // audio pages do not disturb the frame count.
    EXPECT_EQ(player.FramesDecoded(), 8);
    EXPECT_EQ(target.Frame(), 7);
}

TEST(TheoraPlayer, ColoursSurviveTheRoundTrip)
{
    TheoraWriter writer;
    TheoraWriter::Settings settings;
    settings.width = 32;
    settings.height = 32;
    settings.quality = 63;
    ASSERT_TRUE(writer.Begin(settings));
    std::vector<uint32_t> picture(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture[y * 32 + x] = x < 16 ? 0xFFC83228u : 0xFF3250C8u; // R G B bytes
    std::vector<uint8_t> rgba;
    for (uint32_t p : picture) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
    writer.AddFrame(rgba.data(), 32 * 4);
    TheoraDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(writer.Finish(), error)) << error;
    ASSERT_EQ(decoder.DecodeFrame(), TheoraDecoder::Result::Frame);
    std::vector<uint32_t> out(32 * 32);
    decoder.ConvertFrame(out.data(), 32 * 4);
    for (int x : {4, 27}) {
        const uint32_t got = out[16 * 32 + x], want = picture[16 * 32 + x];
        EXPECT_EQ(got >> 24, 0xFFu);
        // Each channel may differ by up to 8 after the round trip through YCbCr; x = 4 and x = 27
        // lie away from the colour edge at 16.
        for (int shift : {16, 8, 0}) EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 8) << x;
    }
    EXPECT_EQ(decoder.DecodeFrame(), TheoraDecoder::Result::End);
}

// A dynamic texture that keeps what is uploaded into it.
class CapturingTexture : public render::Texture {
public:
    CapturingTexture() : render::Texture(nullptr) {}
    std::vector<uint32_t> uploaded;

protected:
    KVResultEnum Upload(const uint32_t* pixels) override
    {
        // Width and Height come from CreateDynamic, so exactly one frame of pixels is copied.
        uploaded.assign(pixels, pixels + size_t(Width()) * Height());
        return KV_OK;
    }
    KVResultEnum CreateTargetStorage() override { return KV_OK; }
    KVResultEnum CreateDynamicStorage() override { return KV_OK; }
};

TEST(TheoraPlayer, FramesReachADynamicTexture)
{
    TheoraPlayer player;
    ASSERT_EQ(player.OpenData(MakeVideo(25, 1), u"test.ogv"), 0);
    CapturingTexture texture;
    ASSERT_EQ(texture.CreateDynamic(player.Width(), player.Height()), KV_OK);
    TextureFrameTarget target(&texture);
    player.Update(0.2f, target);
    ASSERT_EQ(texture.uploaded.size(), size_t(kWidth) * kHeight);
    // 0.2 s at 0.04 s per frame makes 5 frames due, and the last one, index 4, is uploaded.
    EXPECT_EQ(((texture.uploaded[kHeight / 2 * kWidth + kWidth / 2] & 0xFF) + 10) / 20, 4);

    // A frame handed over from a staging buffer arrives whole.
    std::vector<uint32_t> staged(size_t(kWidth) * kHeight, 0xFF123456u);
    target.Upload(staged.data(), kWidth * 4);
    EXPECT_EQ(texture.uploaded, staged);
}

TEST(TheoraPlayer, RefusesWhatIsNotAVideo)
{
    const std::vector<uint8_t> video = MakeVideo(25, 1);
    TheoraWriter writer;
    TheoraWriter::Settings soundOnly;
    soundOnly.sampleRate = 22050;
    ASSERT_TRUE(writer.Begin(soundOnly));
    // Each case must make OpenData return 1 and show nothing later: no bytes at all, a truncated
    // page header, a clip cut at 60 bytes, and a stream with sound only.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'O', 'g', 'g', 'S', 0, 2},
        std::vector<uint8_t>(video.begin(), video.begin() + 60), // cut inside the headers
        writer.Finish(),
    };
    for (const auto& data : bad) {
        TheoraPlayer player;
        EXPECT_EQ(player.OpenData(data, u"bad.ogv"), 1);
        Target target(true);
        player.Update(1.0f, target);
        EXPECT_EQ(target.shown, 0);
    }
    // A file cut short after the headers plays what it has, then ends.
    Listener listener;
    TheoraPlayer player(&listener);
    ASSERT_EQ(player.OpenData(std::vector<uint8_t>(video.begin(), video.begin() + video.size() / 2), u"cut.ogv"), 0);
    Target target(true);
    // A single long step runs through every frame that is present, then reports the end once.
    player.Update(10.0f, target);
    EXPECT_EQ(listener.ended, 1);
    EXPECT_LT(player.FramesDecoded(), kFrames);
}

} // namespace
} // namespace video
