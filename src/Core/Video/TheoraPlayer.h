#pragma once
#include "Core/Video/TheoraDecoder.h"

#include <string>
#include <vector>

namespace video {

class TheoraVideoListener;
class VideoFrameTarget;

// Plays a Theora video at its own pace: the frame due at the accumulated time
// is decoded, catching up over frames that were due in between without
// showing them. The sound track is played by the sound system, not here.
class TheoraPlayer {
public:
    explicit TheoraPlayer(TheoraVideoListener* listener = nullptr) : mListener(listener) {}

    // Reads the whole file through the file system; 0 on success, 1 on failure (logged).
    int Open(const std::u16string& path);
    // The same for a file already in memory.
    int OpenData(std::vector<uint8_t> data, const std::u16string& name);

    int Width() const { return mDecoder.Width(); }
    int Height() const { return mDecoder.Height(); }
    double FrameDuration() const { return mFrameDuration; }
    int FramesDecoded() const { return mFramesDecoded; }
    bool HasEnded() const { return mEnded; }

    // Advances by dt seconds and writes the newest due frame into `target`.
    void Update(float dt, VideoFrameTarget& target);

private:
    void Show(VideoFrameTarget& target);

    TheoraVideoListener* mListener;
    TheoraDecoder mDecoder;
    bool mOpen = false;
    double mFrameDuration = 0.0;
    double mTime = 0.0;
    int mFramesDecoded = 0;
    bool mEnded = false;
    std::vector<uint32_t> mStaging;
};

} // namespace video
