// Feeds arbitrary bytes to the animation reader, then evaluates every
// envelope it kept at a few times and plays the first track onto a layer.
// A damaged file must never allocate beyond its size, overflow or hang.
#include "Core/Animation/AnimData.h"
#include "Core/Animation/LayerAnim.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Layer/RectHitLayer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20) return 0;
    base::MemoryStream stream(data, static_cast<uint32_t>(size));
    animation::AnimData anim;
    if (animation::AnimData::Read(stream, anim) != KV_OK) return 0;
    const float times[] = {anim.startTime, anim.endTime, -1.5f, 0.0f, 0.125f, 7.0f, 1e20f};
    float sum = 0;
    for (const auto& track : anim.tracks) {
        for (const animation::Envelope& envelope : track->motion)
            for (float t : times) sum += envelope.Evaluate(t);
        for (const animation::Envelope& envelope : track->colour)
            for (float t : times) sum += envelope.Evaluate(t);
    }
    if (!anim.tracks.empty()) {
        layer::RectHitLayer target(0, 0, 10, 10);
        animation::LayerAnim play(*anim.tracks.front(), target);
        for (float t : times) play.Apply(t);
        target.UpdateTreeBounds();
        int state = layer::HitContinue;
        (void)target.HitTest(layer::OnMouseDown{{5, 5, 0}, 1}, state);
    }
    volatile float sink = sum;
    (void)sink;
    return 0;
}
