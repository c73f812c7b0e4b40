#pragma once
#include "Core/Render/DrawParam.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSimulation.h"

#include <memory>
#include <string>
#include <vector>

namespace render {

// The atlas pictures of the loaded libraries, shared by the particle system and its emitters.
using ParticleAtlases = std::vector<Image>;

// One effect of the library: a template kept by the particle system, or an
// instance handed out by ParticleSystem::CreateEmitter. Game code reads
// `state` directly; an instance counts as playing while `state` is Playing.
// Drawn with Graphics::DrawParticles.
class ParticleEmitter : public ParticleDrawable {
public:
    enum State { Stopped = 0, Playing = 1, Finishing = 2 };
    // The step used when interpolation is off, whatever the frame time.
    static constexpr float kFixedStep = 1.0f / 30.0f;

    ParticleEmitter(std::shared_ptr<const ParticleEffectDef> effect, std::vector<ParticleAtlasDef> atlases,
                    std::shared_ptr<const ParticleAtlases> pictures = nullptr);

    // A new instance with this emitter's settings, stopped.
    std::unique_ptr<ParticleEmitter> Clone() const;

    // Playing starts the effect from the beginning (or keeps a finishing one
    // going), Finishing lets the living particles live out without new ones,
    // Stopped ends it at once (a finishing emitter keeps its particles).
    void SetState(int newState);
    // Advances a playing or finishing emitter; it becomes Stopped when the effect is over.
    void Update(float seconds);
    // 1 loops, 2 loops forever, anything else plays once.
    void SetLoopMode(int mode);
    // Mode 0 leaves living particles where they are, 1 moves them along.
    void SetPosition(float x, float y, int mode = 0);
    void SetDirection(float degrees);
    void GetPosition(float& x, float& y) const;
    // On: steps by the frame time; off: by kFixedStep per update.
    void SetInterpolation(bool on) { mInterpolation = on; }
    bool GetInterpolation() const { return mInterpolation; }
    void SetSeed(uint32_t seed) { mSimulation.SetSeed(seed); }

    const std::string& GetName() const { return mEffect->name; }
    int GetLoopMode() const { return mLoopMode; }
    // Whether anything is to be drawn (not stopped and not over).
    bool IsVisible() const { return state != Stopped && mSimulation.InInterval(); }
    int ParticleCount() const { return mSimulation.ParticleCount(); }
    // The batches of the current frame; empty when nothing is visible.
    const std::vector<ParticleBatch>& BuildBatches();

    // Draws the current frame, one batch after another, additive batches with
    // additive blending; a batch whose atlas did not load is left out.
    KVResultEnum DrawParticles(Graphics& context, const DrawParam& owner) override;
    // Particles drawn by the last DrawParticles.
    int LastDrawnCount() const { return mDrawnCount; }

    int state = Stopped;
    std::string textureFile;
    uint8_t hasStaticAtlas = 0;

private:
    std::shared_ptr<const ParticleEffectDef> mEffect;
    std::vector<ParticleAtlasDef> mAtlases;
    std::shared_ptr<const ParticleAtlases> mPictures;
    ParticleSimulation mSimulation;
    std::vector<ParticleBatch> mBatches;
    bool mInterpolation = true;
    int mLoopMode = -1; // -1: each layer's own setting
    int mDrawnCount = 0;
};

} // namespace render
