#include "Core/Render/ParticleEmitter.h"

namespace render {

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleEffectDef> effect, std::vector<ParticleAtlasDef> atlases)
    : mEffect(std::move(effect)), mAtlases(std::move(atlases)), mSimulation(mEffect, mAtlases)
{
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::Clone() const
{
    auto copy = std::make_unique<ParticleEmitter>(mEffect, mAtlases);
    copy->textureFile = textureFile;
    copy->hasStaticAtlas = hasStaticAtlas;
    copy->mInterpolation = mInterpolation;
    copy->SetLoopMode(mLoopMode);
    return copy;
}

void ParticleEmitter::SetState(int newState)
{
    if (newState == state) return;
    if (newState == Playing && (state == Stopped || state == Finishing)) {
        mSimulation.SetInterrupt(false);
        if (state == Stopped || !mSimulation.InInterval()) mSimulation.Restart();
    } else if (newState == Finishing && (state == Stopped || state == Playing)) {
        if (state == Stopped || !mSimulation.InInterval()) mSimulation.Restart();
        mSimulation.SetInterrupt(true);
    } else if (newState == Stopped && state == Playing) {
        mSimulation.Stop();
    }
    state = newState;
}

void ParticleEmitter::Update(float seconds)
{
    if (state != Playing && state != Finishing) return;
    if (mSimulation.Advance(mInterpolation ? seconds : kFixedStep)) return;
    if (state == Playing) mSimulation.Stop();
    state = Stopped;
}

void ParticleEmitter::SetLoopMode(int mode)
{
    mLoopMode = mode;
    mSimulation.SetLoop(mode == 1 || mode == 2 ? 1 : mode < 0 ? -1 : 0);
}

void ParticleEmitter::SetPosition(float x, float y, int mode)
{
    mSimulation.SetPosition(x, y, mode == 1);
}

void ParticleEmitter::SetDirection(float degrees)
{
    mSimulation.SetDirection(degrees);
}

void ParticleEmitter::GetPosition(float& x, float& y) const
{
    x = mSimulation.GetX();
    y = mSimulation.GetY();
}

const std::vector<ParticleBatch>& ParticleEmitter::BuildBatches()
{
    if (IsVisible()) mSimulation.BuildBatches(mBatches);
    else mBatches.clear();
    return mBatches;
}

} // namespace render
