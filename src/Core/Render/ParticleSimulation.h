#pragma once
#include "Core/Render/ParticleLibrary.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

struct ParticleCorner {
    float x, y, u, v;
};

// One particle as drawn: four corners in drawing order and an ARGB colour.
struct ParticleQuad {
    ParticleCorner corners[4];
    uint32_t colour;
};

// The particles of one texture and blend kind, drawn with one call.
struct ParticleBatch {
    int textureIndex = 0;
    bool additive = false;
    std::vector<ParticleQuad> quads;
    int Count() const { return static_cast<int>(quads.size()); }
};

// A small generator of its own per effect instance, so effects never consume
// values of the game-wide generator (which would change a battle's course).
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 0) : mState(seed) {}
    float Next(); // [0, 1)
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t mState;
};

// The running particles of one effect. Particles follow closed-form paths
// (position from birth point, velocity, gravity and age), so the result of a
// sequence of time steps depends only on that sequence and the seed.
class ParticleSimulation {
public:
    ParticleSimulation(std::shared_ptr<const ParticleEffectDef> effect, std::vector<ParticleAtlasDef> atlases);

    // Back to the start of emission with no particles.
    void Restart();
    // Removes every particle and ends the effect.
    void Stop();
    // While interrupted no new particles are born; the living ones live out.
    void SetInterrupt(bool interrupt) { mInterrupt = interrupt; }
    bool IsInterrupt() const { return mInterrupt; }
    // Started and not yet over.
    bool InInterval() const { return mStarted && IsAlive(); }
    // Advances by `seconds`; false when the effect is over.
    bool Advance(float seconds);

    // -1 keeps each layer's own setting, 0 plays once, 1 loops.
    void SetLoop(int loop) { mLoop = loop; }
    void SetSeed(uint32_t seed);
    // With `carryParticles` the living particles move along with the emitter.
    void SetPosition(float x, float y, bool carryParticles);
    void SetDirection(float degrees) { mDirection = degrees; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }

    int ParticleCount() const;
    // Fills `out` with one batch per run of layers sharing texture and blend kind.
    void BuildBatches(std::vector<ParticleBatch>& out) const;

private:
    struct Particle {
        float x, y;   // birth point
        float vx, vy; // birth velocity
        float age, life;
        float scale;
        float rotation, spin; // degrees, degrees per second
        int frame;
    };
    struct Layer {
        float time = 0.0f; // since the start, delay included
        int cycle = 0;
        bool burstDone = false;
        bool emissionDone = false;
        float carry = 0.0f;
        std::vector<Particle> particles;
    };

    bool IsAlive() const;
    bool Loops(const ParticleLayerDef& def) const { return mLoop < 0 ? def.loop : mLoop != 0; }
    void AdvanceLayer(const ParticleLayerDef& def, Layer& layer, float dt);
    void Emit(const ParticleLayerDef& def, Layer& layer, int count, float from, float to);
    void Spawn(const ParticleLayerDef& def, Layer& layer, float age);
    void AddQuad(const ParticleLayerDef& def, const Particle& p, std::vector<ParticleQuad>& out) const;

    std::shared_ptr<const ParticleEffectDef> mEffect;
    std::vector<ParticleAtlasDef> mAtlases;
    std::vector<Layer> mLayers;
    ParticleRandom mRandom;
    uint32_t mSeed;
    bool mStarted = false;
    bool mInterrupt = false;
    int mLoop = -1;
    float mX = 0.0f, mY = 0.0f;
    float mDirection = 0.0f;
};

} // namespace render
