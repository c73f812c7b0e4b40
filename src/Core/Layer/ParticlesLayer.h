#pragma once
#include "Core/Layer/Layer.h"

#include <memory>

namespace render {
class ParticleEmitter;
}

namespace layer {

// A particle effect drawn in the layer's space. It has no bounds, so it is
// never hit.
class ParticlesLayer : public Layer {
public:
    ParticlesLayer() = default;
    // With `owning`, the layer deletes the emitter when it goes.
    ParticlesLayer(render::ParticleEmitter* emitter, bool owning) { SetEmitter(emitter, owning); }
    ~ParticlesLayer() override;

    void SetEmitter(render::ParticleEmitter* emitter, bool owning);
    render::ParticleEmitter* GetEmitter() const { return mEmitter; }

    KVResultEnum Draw(render::Graphics* graphics) override;

private:
    render::ParticleEmitter* mEmitter = nullptr;
    bool mOwning = false;
};

} // namespace layer
