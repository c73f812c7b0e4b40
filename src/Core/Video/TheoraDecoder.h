#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace video {

// Decodes the Theora stream of an Ogg file held in memory, one frame at a
// time; other streams in the file (a Vorbis sound track) are passed over.
class TheoraDecoder {
public:
    // Frames larger than this on either side are refused before anything is allocated for them.
    static constexpr uint32_t kMaxSide = 4096;

    enum class Result { Frame, End };

    TheoraDecoder();
    ~TheoraDecoder();
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    // Reads the headers; false (with `error` set) when the data holds no usable Theora stream.
    bool Open(std::vector<uint8_t> data, std::string& error);

    int Width() const;  // the visible picture
    int Height() const;
    double FrameDuration() const; // seconds

    // Decodes the next frame (a repeated frame counts as one); End when the stream is over.
    Result DecodeFrame();
    // Writes the last decoded picture as 32-bit ARGB pixels (opaque), rows `pitch` bytes apart.
    void ConvertFrame(uint32_t* argb, int pitch) const;

private:
    struct State;
    bool ReadPage();
    bool NextPacket(void* packet);

    std::vector<uint8_t> mData;
    size_t mFed = 0;
    std::unique_ptr<State> mState;
};

} // namespace video
