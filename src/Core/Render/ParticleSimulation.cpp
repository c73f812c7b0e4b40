/*
 * Runs the particles of one effect instance. Advance steps each layer: it ages and drops dead
 * particles, then emits the cycle's burst and rate-driven births through Emit and Spawn. Particles
 * keep only their birth state and age, and AddQuad derives position, size, colour, rotation and
 * atlas frame from them when BuildBatches fills the draw batches. All random draws come from
 * mRandom, which Restart and SetSeed reseed, so the same sequence of steps gives the same
 * particles. Nothing advances until Restart sets mStarted.
 */
#include "Core/Render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr float kDefaultSize = 16.0f;
// Cycles of a looping layer handled in one step at most (after skipping those
// whose particles are all dead): a long step cannot stall the frame.
constexpr int kMaxCyclesPerStep = 64;

// Clamps to [0, 1] and truncates rather than rounds, so 0.5 gives 127 (127.5 cut down) and only
// exactly 1.0 gives 255.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// Adds a fixed step to the state, then mixes it with shift-xor-multiply rounds. The top 24 bits
// divided by 2^24 give a float in [0, 1): 24 bits fit a float exactly, so the result never rounds
// up to 1.0.
float ParticleRandom::Next()
{
    mState += 0x9E3779B9u;
    uint32_t z = mState;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return static_cast<float>(z >> 8) * (1.0f / 16777216.0f);
}

// mEffect is dereferenced here, so the effect must be non-null. mLayers gets one runtime entry per
// layer definition, so mLayers[i] always pairs with mEffect->layers[i].
ParticleSimulation::ParticleSimulation(std::shared_ptr<const ParticleEffectDef> effect,
                                       std::vector<ParticleAtlasDef> atlases)
    : mEffect(std::move(effect)), mAtlases(std::move(atlases)), mLayers(mEffect->layers.size()),
      mRandom(mEffect->seed), mSeed(mEffect->seed)
{
}

// Reseeds at once and also sets the seed that later Restart calls go back to.
void ParticleSimulation::SetSeed(uint32_t seed)
{
    mSeed = seed;
    mRandom = ParticleRandom(seed);
}

// Resetting the generator to mSeed makes every restart replay the same particles for the same
// steps.
void ParticleSimulation::Restart()
{
    mStarted = true;
    mRandom = ParticleRandom(mSeed);
    for (Layer& layer : mLayers) layer = Layer{};
}

void ParticleSimulation::Stop()
{
    mStarted = false;
    for (Layer& layer : mLayers) layer = Layer{};
}

// A layer keeps the effect alive while it may still emit (not done and not interrupted) or while
// it holds particles, so an interrupted effect ends when its last particle dies.
bool ParticleSimulation::IsAlive() const
{
    for (const Layer& layer : mLayers)
        if ((!layer.emissionDone && !mInterrupt) || !layer.particles.empty()) return true;
    return false;
}

// A negative, NaN or infinite step counts as 0, so a bad frame time only reruns culling. Once
// nothing is alive, mStarted turns false and later calls return false until Restart.
bool ParticleSimulation::Advance(float seconds)
{
    if (!mStarted) return false;
    const float dt = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    for (size_t i = 0; i < mLayers.size(); ++i) AdvanceLayer(mEffect->layers[i], mLayers[i], dt);
    if (!IsAlive()) mStarted = false;
    return mStarted;
}

// Culls before emitting, so a particle born in this step is never aged twice. Emission covers the
// layer-time window from `from` to `to`.
void ParticleSimulation::AdvanceLayer(const ParticleLayerDef& def, Layer& layer, float dt)
{
    for (Particle& p : layer.particles) p.age += dt;
    std::erase_if(layer.particles, [](const Particle& p) { return p.age >= p.life; });
    if (mInterrupt || layer.emissionDone) return;

    const float from = layer.time;
    layer.time += dt;
    const float to = layer.time;
    const bool loops = Loops(def);
    if (loops) {
        // Cycles that ended more than a lifetime ago left nothing alive: skip them.
        const float firstUseful = (to - def.life[1] - def.delay) / def.duration - 1.0f;
        if (firstUseful > static_cast<float>(layer.cycle) && firstUseful < 1e9f) {
            layer.cycle = static_cast<int>(firstUseful);
            layer.burstDone = false;
            layer.carry = 0.0f;
        }
    }
    // Each pass handles one cycle: its burst once at the cycle start, then rate births over the
    // overlap of the step and the cycle.
    for (int guard = 0; guard < kMaxCyclesPerStep; ++guard) {
        const float start = def.delay + static_cast<float>(layer.cycle) * def.duration;
        if (to < start) return;
        const float end = start + def.duration;
        if (!layer.burstDone) {
            layer.burstDone = true;
            Emit(def, layer, def.burst, start, start);
        }
        const float a = std::max(from, start);
        const float b = std::min(to, end);
        if (b > a && def.rate > 0.0f) {
            // carry keeps fractional births between steps. At rate 30 and a step of 0.05 it
            // reaches 1.5, so 1 is emitted and 0.5 kept; the next such step reaches 2.0 and emits
            // 2. The cap stops one huge step from asking for more than maxParticles + 1.
            layer.carry += std::min(def.rate * (b - a), static_cast<float>(def.maxParticles) + 1.0f);
            const int count = static_cast<int>(layer.carry);
            layer.carry -= static_cast<float>(count);
            Emit(def, layer, count, a, b);
        }
        // A step that ends inside the cycle leaves it for the next call. A non-looping layer stops
        // after its first cycle.
        if (to < end) return;
        if (!loops) {
            layer.emissionDone = true;
            return;
        }
        ++layer.cycle;
        layer.burstDone = false;
    }
}

// Births spread evenly over [from, to]; each particle is aged by the time since its birth.
void ParticleSimulation::Emit(const ParticleLayerDef& def, Layer& layer, int count, float from, float to)
{
    for (int k = 0; k < count; ++k) {
        if (static_cast<int>(layer.particles.size()) >= def.maxParticles) return;
        // Example: count 2 over [0, 1] gives births at 0.5 and 1.0. A burst has from == to, so all
        // of its particles are born at the cycle start. The age is layer time minus birth, so
        // earlier births are already advanced.
        const float born = from + (to - from) * static_cast<float>(k + 1) / static_cast<float>(count);
        Spawn(def, layer, std::max(0.0f, layer.time - born));
    }
}

// Each particle takes exactly nine draws in a fixed order, whatever the area shape. Reordering
// them changes every later particle for a given seed. A particle already older than its life still
// takes its draws but is not kept.
void ParticleSimulation::Spawn(const ParticleLayerDef& def, Layer& layer, float age)
{
    Particle p;
    p.life = mRandom.Range(def.life[0], def.life[1]);
    const float angle = (def.direction + mDirection + (mRandom.Next() - 0.5f) * def.spread) * kDegToRad;
    const float speed = mRandom.Range(def.speed[0], def.speed[1]);
    const float u = mRandom.Next();
    const float w = mRandom.Next();
    float ox = 0.0f, oy = 0.0f;
    if (def.area == ParticleArea::Circle) {
        // sqrt(u) spreads points evenly over the disc's area instead of bunching them at the
        // centre.
        const float r = def.areaSize[0] * std::sqrt(u);
        ox = r * std::cos(w * 6.2831853f);
        oy = r * std::sin(w * 6.2831853f);
    } else if (def.area == ParticleArea::Box) {
        ox = (u - 0.5f) * def.areaSize[0];
        oy = (w - 0.5f) * def.areaSize[1];
    }
    p.x = mX + ox;
    p.y = mY + oy;
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.scale = 1.0f + (mRandom.Next() * 2.0f - 1.0f) * def.sizeVariation;
    p.rotation = mRandom.Range(def.rotation[0], def.rotation[1]);
    p.spin = mRandom.Range(def.spin[0], def.spin[1]);
    p.frame = static_cast<int>(mRandom.Next() * static_cast<float>(def.frameCount));
    p.age = age;
    if (age < p.life) layer.particles.push_back(p);
}

// Only new births read mX and mY. Carrying shifts the stored birth points by the move, so the
// whole drawn path moves with the emitter.
void ParticleSimulation::SetPosition(float x, float y, bool carryParticles)
{
    if (carryParticles) {
        for (Layer& layer : mLayers) {
            for (Particle& p : layer.particles) {
                p.x += x - mX;
                p.y += y - mY;
            }
        }
    }
    mX = x;
    mY = y;
}

int ParticleSimulation::ParticleCount() const
{
    size_t count = 0;
    for (const Layer& layer : mLayers) count += layer.particles.size();
    return static_cast<int>(count);
}

// Reuses the batches already in `out`, with their quad storage. Empty layers are skipped, so the
// layers on either side of one merge when they share atlas and blend kind. The final resize drops
// batches left over from an earlier call.
void ParticleSimulation::BuildBatches(std::vector<ParticleBatch>& out) const
{
    size_t used = 0;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        const ParticleLayerDef& def = mEffect->layers[i];
        if (mLayers[i].particles.empty()) continue;
        const bool extend = used > 0 && out[used - 1].textureIndex == def.atlas && out[used - 1].additive == def.additive;
        if (!extend) {
            if (out.size() <= used) out.emplace_back();
            out[used].textureIndex = def.atlas;
            out[used].additive = def.additive;
            out[used].quads.clear();
            ++used;
        }
        for (const Particle& p : mLayers[i].particles) AddQuad(def, p, out[used - 1].quads);
    }
    out.resize(used);
}

void ParticleSimulation::AddQuad(const ParticleLayerDef& def, const Particle& p, std::vector<ParticleQuad>& out) const
{
    // kDefaultSize and white are the starting values handed to SampleParticleCurve.
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    float size = kDefaultSize;
    SampleParticleCurve(def.size, t, 1, &size);
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SampleParticleCurve(def.colour, t, 4, rgba);

    const float half = std::fabs(size * p.scale) * 0.5f;
    // Velocity now includes gravity, so velocity alignment follows the bent path. The centre below
    // is the closed form p + v*age + ½*g*age².
    const float vx = p.vx + def.gravity[0] * p.age;
    const float vy = p.vy + def.gravity[1] * p.age;
    float degrees = p.rotation + p.spin * p.age;
    if (def.alignToVelocity && (vx != 0.0f || vy != 0.0f)) degrees += std::atan2(vy, vx) / kDegToRad;
    const float c = std::cos(degrees * kDegToRad) * half;
    const float s = std::sin(degrees * kDegToRad) * half;
    const float cx = p.x + p.vx * p.age + 0.5f * def.gravity[0] * p.age * p.age;
    const float cy = p.y + p.vy * p.age + 0.5f * def.gravity[1] * p.age * p.age;

    int frame = def.firstFrame;
    switch (def.frameMode) {
    case ParticleFrames::Fixed: break;
    case ParticleFrames::OverLife:
        // OverLife example: 4 frames at t 0.6 gives frame 2; t = 1 would give 4, so the min holds
        // it at 3. Animated: age 1.3 at 10 fps over 4 frames gives fmod(13, 4) = 1.
        frame += std::min(def.frameCount - 1, static_cast<int>(t * static_cast<float>(def.frameCount)));
        break;
    case ParticleFrames::Animated:
        frame += static_cast<int>(std::fmod(p.age * def.frameRate, static_cast<float>(def.frameCount)));
        break;
    case ParticleFrames::Random: frame += std::min(p.frame, def.frameCount - 1); break;
    }
    int columns = 1, rows = 1;
    // An atlas index outside mAtlases is treated as a 1×1 grid, so the quad covers the whole
    // texture.
    if (def.atlas < static_cast<int>(mAtlases.size())) {
        columns = mAtlases[def.atlas].columns;
        rows = mAtlases[def.atlas].rows;
    }
    // Wraps frames past the grid. With 4 columns and 2 rows, frame 5 gives u0 = 0.25 and v0 = 0.5.
    frame %= columns * rows;
    const float u0 = static_cast<float>(frame % columns) / static_cast<float>(columns);
    const float v0 = static_cast<float>(frame / columns) / static_cast<float>(rows);
    const float u1 = u0 + 1.0f / static_cast<float>(columns);
    const float v1 = v0 + 1.0f / static_cast<float>(rows);

    ParticleQuad quad;
    // Corners (-h, -h), (h, -h), (h, h), (-h, h) rotated about the centre.
    quad.corners[0] = {cx - c + s, cy - s - c, u0, v0};
    quad.corners[1] = {cx + c + s, cy + s - c, u1, v0};
    quad.corners[2] = {cx + c - s, cy + s + c, u1, v1};
    quad.corners[3] = {cx - c - s, cy - s + c, u0, v1};
    // Packs the colour as ARGB: alpha in the top byte, then red, green and blue.
    quad.colour = (uint32_t(ToByte(rgba[3])) << 24) | (uint32_t(ToByte(rgba[0])) << 16) |
                  (uint32_t(ToByte(rgba[1])) << 8) | uint32_t(ToByte(rgba[2]));
    out.push_back(quad);
}

} // namespace render
