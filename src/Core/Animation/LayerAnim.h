#pragma once
#include "Core/Animation/Anim.h"

namespace layer {
class Layer;
}

namespace animation {

// Plays a track onto a layer: position, rotation (heading about y, pitch
// about x, bank about z), scale, opacity from the dissolve and, when the
// track has colours, colour and tint.
class LayerAnim : public Anim {
public:
    LayerAnim(const AnimTrack& track, layer::Layer& target) : Anim(track), mTarget(target) {}
    void Apply(float time) override;

private:
    layer::Layer& mTarget;
};

} // namespace animation
