/*
 * Drives one particle effect instance. A state machine over Stopped, Playing and Finishing
 * forwards restarts, interrupts and stops to the simulation. Update advances the simulation by the
 * frame time or a fixed step. DrawParticles turns its batches into textured quads in the graphics
 * context's frame cache, using atlas pictures shared with other emitters.
 */
#include "Core/Render/ParticleEmitter.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/VertexFormat.h"

#include <algorithm>

namespace render {

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleEffectDef> effect, std::vector<ParticleAtlasDef> atlases,
                                 std::shared_ptr<const ParticleAtlases> pictures)
    : mEffect(std::move(effect)), mAtlases(std::move(atlases)), mPictures(std::move(pictures)),
      mSimulation(mEffect, mAtlases)
{
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::Clone() const
{
    auto copy = std::make_unique<ParticleEmitter>(mEffect, mAtlases, mPictures);
    copy->textureFile = textureFile;
    copy->hasStaticAtlas = hasStaticAtlas;
    copy->mInterpolation = mInterpolation;
    // Goes through SetLoopMode so the loop setting reaches the new simulation as well as the
    // field; the copy stays Stopped.
    copy->SetLoopMode(mLoopMode);
    return copy;
}

void ParticleEmitter::SetState(int newState)
{
    if (newState == state) return;
    if (newState == Playing && (state == Stopped || state == Finishing)) {
        mSimulation.SetInterrupt(false);
        // From Finishing, an effect still running just stops being interrupted and carries on;
        // from Stopped, or once it is over, it starts afresh.
        if (state == Stopped || !mSimulation.InInterval()) mSimulation.Restart();
    } else if (newState == Finishing && (state == Stopped || state == Playing)) {
        if (state == Stopped || !mSimulation.InInterval()) mSimulation.Restart();
        mSimulation.SetInterrupt(true);
    } else if (newState == Stopped && state == Playing) {
        // Only a playing emitter is stopped in the simulation; Finishing to Stopped changes just
        // the state, and any other value is stored without touching the simulation.
        mSimulation.Stop();
    }
    state = newState;
}

void ParticleEmitter::Update(float seconds)
{
    if (state != Playing && state != Finishing) return;
    // Advance reports false once the effect is over; then a playing emitter is also stopped in the
    // simulation, and both become Stopped.
    if (mSimulation.Advance(mInterpolation ? seconds : kFixedStep)) return;
    if (state == Playing) mSimulation.Stop();
    state = Stopped;
}

void ParticleEmitter::SetLoopMode(int mode)
{
    mLoopMode = mode;
    // Maps 1 and 2 to looping and any negative mode, such as the default -1, to -1. Everything
    // else, e.g. 0 or 3, maps to 0 (play once).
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

namespace {

// The particle colour times the context colour, channel by channel.
uint32_t Modulate(uint32_t argb, const float* colour)
{
    // Example: 0x80FF0000 with a context colour of (1, 1, 1, 0.5) gives alpha 128/255 × 0.5 ≈ 0.25
    // and red 1.
    const float a = static_cast<float>(argb >> 24) / 255.0f * colour[3];
    const float r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f * colour[0];
    const float g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f * colour[1];
    const float b = static_cast<float>(argb & 0xFF) / 255.0f * colour[2];
    return PackColour(r, g, b, a);
}

} // namespace

KVResultEnum ParticleEmitter::DrawParticles(Graphics& context, const DrawParam& owner)
{
    mDrawnCount = 0;
    const std::vector<ParticleBatch>& batches = BuildBatches();
    if (batches.empty()) return KV_OK;
    // Restored after the loop, even when a step fails midway.
    const int32_t savedBlend = context.State().blendMode;
    const VertexFormatRecord& format = SVertex2D::Format();
    const float* colour = context.Colour();
    KVResultEnum result = KV_OK;
    for (const ParticleBatch& batch : batches) {
        const Image* picture = mPictures && batch.textureIndex < static_cast<int>(mPictures->size())
                                   ? &(*mPictures)[batch.textureIndex]
                                   : nullptr;
        if (!picture || !picture->IsValid()) continue;
        context.SetBlendMode(batch.additive ? 2 : 1);
        // The frame caches hand out a bounded number of quads at a time.
        for (int first = 0; first < batch.Count() && result == KV_OK;) {
            QuadBatch quads;
            // Asks for all remaining quads; the cache may grant fewer, and first advances by the
            // number granted.
            result = context.AllocateQuads(static_cast<uint32_t>(batch.Count() - first), quads);
            if (result != KV_OK) break;
            SVertex2D* v = quads.vertices;
            for (uint32_t q = 0; q < quads.count; ++q) {
                const ParticleQuad& particle = batch.quads[first + q];
                const uint32_t diffuse = Modulate(particle.colour, colour);
                for (int c = 0; c < 4; ++c) {
                    const ParticleCorner& corner = particle.corners[c];
                    *v++ = {corner.x, corner.y, 0.0f, 1.0f, diffuse, 0xFFFFFFFFu, corner.u, corner.v};
                }
            }
            const uint32_t vertexCount = quads.count * 4;
            // Atlas coordinates, then the owner's transform, then the world transform, then
            // submission; each step runs only if the one before succeeded.
            result = picture->AdjustTexCoords(quads.vertices, vertexCount, format);
            if (result == KV_OK) result = owner.TransformVertices(quads.vertices, format, vertexCount);
            if (result == KV_OK) result = context.ApplyWorldTransform(quads.vertices, format, vertexCount);
            if (result == KV_OK) result = context.SubmitQuads(quads, picture->GetTexture());
            first += static_cast<int>(quads.count);
            // Only submitted quads count toward LastDrawnCount.
            if (result == KV_OK) mDrawnCount += static_cast<int>(quads.count);
        }
        if (result != KV_OK) break;
    }
    context.SetBlendMode(savedBlend);
    return result;
}

} // namespace render
