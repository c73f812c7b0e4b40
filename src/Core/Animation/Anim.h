#pragma once
#include "Core/Base/Result.h"

namespace animation {

struct AnimTrack;

// One track of an animation played onto something.
class Anim {
public:
    explicit Anim(const AnimTrack& track) : mTrack(track) {}
    virtual ~Anim() = default;
    Anim(const Anim&) = delete;
    Anim& operator=(const Anim&) = delete;

    // Evaluates the track at `time` (seconds) onto the target.
    virtual void Apply(float time) = 0;
    const AnimTrack& GetTrack() const { return mTrack; }

protected:
    const AnimTrack& mTrack;
};

} // namespace animation
