#pragma once
#include "Core/Base/Result.h"

namespace base {
class Stream;
}

namespace animation {

class AnimData;
struct AnimTrack;

// Writes an animation in the layout AnimData::Read reads (the data
// generators and tests make their files with it).
KVResultEnum WriteAnim(base::Stream& stream, const AnimData& anim);

// A track of one item on the screen ("screen_res"/"null") whose envelopes
// hold the single key 0, except the scales, which hold 1.
AnimTrack MakeScreenTrack();

} // namespace animation
