#pragma once
#include <cstdint>

namespace video {

// Where the shown frame goes (a dynamic texture). Pixels are 32-bit ARGB
// values, rows `pitch` bytes apart, the size of the video.
class VideoFrameTarget {
public:
    virtual ~VideoFrameTarget() = default;
    // Memory to write the frame into directly, or null when the target cannot be locked.
    virtual uint32_t* Lock(int& pitch) = 0;
    virtual void Unlock() = 0;
    // Copies a whole frame in (used when Lock gives nothing).
    virtual void Upload(const uint32_t* pixels, int pitch) = 0;
};

} // namespace video
