#pragma once

namespace video {

// Told once when a video has played to its end.
class TheoraVideoListener {
public:
    virtual ~TheoraVideoListener() = default;
    virtual void OnVideoEnded() = 0;
};

} // namespace video
