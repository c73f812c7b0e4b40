#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// One point of a curve over a particle's life (t from 0 at birth to 1 at death).
struct ParticleKey {
    float t = 0.0f;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A picture grid: frame f is column f % columns, row f / columns.
struct ParticleAtlasDef {
    std::string file; // relative to the library's folder
    int columns = 1;
    int rows = 1;
};

enum class ParticleArea { Point, Circle, Box };
enum class ParticleFrames { Fixed, Animated, OverLife, Random };

// One layer of an effect: a stream of particles of one atlas and blend kind.
struct ParticleLayerDef {
    int atlas = 0;
    int firstFrame = 0;
    int frameCount = 1;
    ParticleFrames frameMode = ParticleFrames::Fixed;
    float frameRate = 0.0f; // frames per second for Animated
    bool additive = false;
    bool loop = false;
    float delay = 0.0f;    // seconds before the layer starts emitting
    float duration = 1.0f; // emission time (one cycle when looping)
    float rate = 0.0f;     // particles per second while emitting
    int burst = 0;         // particles at the start of each cycle
    int maxParticles = 200;
    float life[2] = {1.0f, 1.0f};
    float speed[2] = {0.0f, 0.0f};
    float direction = 0.0f; // degrees; 0 = right, 90 = down
    float spread = 360.0f;  // full angle of the emission cone
    float gravity[2] = {0.0f, 0.0f};
    ParticleArea area = ParticleArea::Point;
    float areaSize[2] = {0.0f, 0.0f}; // radius, or width and height
    float sizeVariation = 0.0f;       // each particle's size scale lies in [1 - v, 1 + v]
    float rotation[2] = {0.0f, 0.0f}; // degrees at birth
    float spin[2] = {0.0f, 0.0f};     // degrees per second
    bool alignToVelocity = false;
    std::vector<ParticleKey> size;   // value[0]: quad side in units
    std::vector<ParticleKey> colour; // r, g, b, a in [0, 1]
};

struct ParticleEffectDef {
    std::string name;
    uint32_t seed = 0;
    std::vector<ParticleLayerDef> layers;
};

// The parsed effect library (".ptc", a text format an artist writes by hand).
// Problems are collected as readable messages ("line 12: ...") and the line is
// skipped, so a typo costs one property, never the whole library.
struct ParticleLibrary {
    std::vector<ParticleAtlasDef> atlases;
    std::vector<ParticleEffectDef> effects;
    std::vector<std::string> errors;

    static ParticleLibrary Parse(std::string_view text);
};

// Piecewise-linear value of a curve at t (the first key before it, the last after it).
void SampleParticleCurve(const std::vector<ParticleKey>& keys, float t, int components, float* out);

} // namespace render
