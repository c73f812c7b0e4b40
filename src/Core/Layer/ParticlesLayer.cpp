/*
 * Draws a particle emitter inside the layer's draw scope with additive blending off, and deletes
 * the emitter only when it was handed over as owned.
 */
#include "Core/Layer/ParticlesLayer.h"

#include "Core/Layer/LayerDrawScope.h"
#include "Core/Render/ParticleEmitter.h"

namespace layer {

ParticlesLayer::~ParticlesLayer()
{
    if (mOwning) delete mEmitter;
}

void ParticlesLayer::SetEmitter(render::ParticleEmitter* emitter, bool owning)
{
    // Setting the same pointer again keeps it alive and takes the new ownership flag.
    if (mOwning && mEmitter != emitter) delete mEmitter;
    mEmitter = emitter;
    mOwning = owning;
}

KVResultEnum ParticlesLayer::Draw(render::Graphics* graphics)
{
    if (!mEmitter || !graphics) return KV_OK;
    // Effects bring their own blending.
    LayerDrawScope scope(*graphics, *this, false);
    return graphics->DrawParticles(mEmitter).Finish();
}

} // namespace layer
