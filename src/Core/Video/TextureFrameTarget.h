#pragma once
#include "Core/Video/VideoFrameTarget.h"

namespace render {
class Texture;
}

namespace video {

// Shows video frames in a dynamic texture of the video's size.
class TextureFrameTarget : public VideoFrameTarget {
public:
    explicit TextureFrameTarget(render::Texture* texture) : mTexture(texture) {}

    uint32_t* Lock(int& pitch) override;
    void Unlock() override;
    void Upload(const uint32_t* pixels, int pitch) override;

private:
    render::Texture* mTexture;
};

} // namespace video
