#pragma once
// A tiny deterministic synthesiser: oscillators, filtered noise and plucked strings mixed into
// float buffers, plus WAV and Ogg Vorbis writers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace snd {

constexpr int kEffectRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle };

// Linear congruential noise with a fixed seed, so every run produces the same samples.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / float(1 << 23) - 1.f;
    }

private:
    uint32_t state_;
};

struct Buffer {
    int rate = kEffectRate;
    std::vector<float> s;
    explicit Buffer(float seconds, int r = kEffectRate) : rate(r), s(size_t(seconds * r), 0.f) {}
    size_t At(float t) const { return size_t(std::max(0.f, t) * rate); }
};

float Osc(Wave w, float phase);
// A tone whose frequency glides from f0 to f1, with an attack and an exponential decay.
void Tone(Buffer& b, float start, float dur, float f0, float f1, float amp, Wave w = Wave::Sine, float attack = 0.005f,
          float decay = 8.f);
// Noise through a one-pole low-pass (cut 0..1, higher is brighter), same envelope rules.
void NoiseBurst(Buffer& b, float start, float dur, float amp, float cut, float decay, uint32_t seed, float attack = 0.002f);
// Plucked string (Karplus-Strong).
void Pluck(Buffer& b, float start, float dur, float freq, float amp, uint32_t seed, float damping = 0.996f);
void Normalise(Buffer& b, float peak = 0.85f);

bool WriteWav(const std::filesystem::path& file, const Buffer& b);
// Interleaved stereo float samples to Ogg Vorbis (quality 0..1).
bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& left, const std::vector<float>& right, int rate,
              float quality, uint32_t serial);

// Builds a sound effect for a file of the sound table, chosen by its file name. Returns false
// for a name the synthesiser does not know.
bool MakeEffect(const std::string& file, Buffer& out);
// Writes the music tracks into <data>/music/.
bool MakeMusic(const std::filesystem::path& musicFolder);

} // namespace snd
