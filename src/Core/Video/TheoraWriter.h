#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace video {

// Encodes pictures (Theora) and an optional sound track (Vorbis) into one Ogg
// file in memory, the pages of the two streams interleaved by time. With a
// size of 0 it writes a sound-only Ogg Vorbis file. Used by the data
// generators and by tests that need a video.
class TheoraWriter {
public:
    struct Settings {
        int width = 0; // 0: no picture stream
        int height = 0;
        int fpsNumerator = 25;
        int fpsDenominator = 1;
        int quality = 40;   // 0..63
        int sampleRate = 0; // 0: no sound stream
        int channels = 2;
        float audioQuality = 0.3f; // -0.1..1
    };

    TheoraWriter();
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    bool Begin(const Settings& settings);
    // One picture of width × height R, G, B, A bytes, `pitch` bytes per row.
    bool AddFrame(const uint8_t* rgba, int pitch);
    // `frames` samples per channel, interleaved, in [-1, 1].
    bool AddAudio(const float* samples, int frames);
    // Ends both streams and returns the file; empty on failure.
    std::vector<uint8_t> Finish();

private:
    struct Video;
    struct Audio;
    struct Page {
        double time;
        std::vector<uint8_t> bytes;
    };

    bool SubmitHeldFrame(bool last);
    void DrainAudio();

    std::unique_ptr<Video> mVideo;
    std::unique_ptr<Audio> mAudio;
    std::vector<uint8_t> mHeaders;
    std::vector<Page> mVideoPages;
    std::vector<Page> mAudioPages;
};

} // namespace video
