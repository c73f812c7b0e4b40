/*
 * Plays an animation track onto a layer. Apply evaluates each motion envelope at the given time
 * and writes position, rotation, scale and an opacity derived from the dissolve into the target.
 * When the track carries colours, it also writes colour and tint. Values that set opacity, colour
 * and tint pass through Clamp01.
 */
#include "Core/Animation/LayerAnim.h"

#include "Core/Animation/AnimData.h"
#include "Core/Layer/Layer.h"

#include <algorithm>
#include <cmath>

namespace animation {

namespace {

// NaN from a broken file becomes 0 rather than poisoning the layer.
float Clamp01(float v)
{
    // For example, 1.4 becomes 1 and -0.2 becomes 0.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void LayerAnim::Apply(float time)
{
    const Envelope* m = mTrack.motion;
    mTarget.SetPosition(m[AnimTrack::PositionX].Evaluate(time), m[AnimTrack::PositionY].Evaluate(time),
                        m[AnimTrack::PositionZ].Evaluate(time));
    // Pitch, heading and bank are passed in that order, as the x, y and z rotations.
    mTarget.SetRotation(m[AnimTrack::Pitch].Evaluate(time), m[AnimTrack::Heading].Evaluate(time),
                        m[AnimTrack::Bank].Evaluate(time));
    mTarget.SetScale(m[AnimTrack::ScaleX].Evaluate(time), m[AnimTrack::ScaleY].Evaluate(time),
                     m[AnimTrack::ScaleZ].Evaluate(time));
    // A dissolve of 0.25 gives opacity 0.75; any dissolve of 1 or more gives 0.
    mTarget.SetOpacity(1.0f - Clamp01(m[AnimTrack::Dissolve].Evaluate(time)));
    if (mTrack.hasColour) {
        const Envelope* c = mTrack.colour;
        // Alpha is not animated: the layer keeps its own colour[3].
        mTarget.SetColour(Clamp01(c[AnimTrack::Red].Evaluate(time)), Clamp01(c[AnimTrack::Green].Evaluate(time)),
                          Clamp01(c[AnimTrack::Blue].Evaluate(time)), mTarget.colour[3]);
        // Only the tint amount comes from the track; whether tint is enabled stays as the layer
        // has it.
        mTarget.SetTint(Clamp01(c[AnimTrack::Tint].Evaluate(time)), mTarget.tintEnabled != 0);
    }
}

} // namespace animation
