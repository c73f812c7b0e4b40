// Music tracks: short loops built from a chord progression, a bass line, a plucked melody
// chosen by a seeded sequence from the chord and scale tones, and light percussion.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace snd {
namespace {

constexpr int kMusicRate = 44100;

struct TrackSpec {
    const char* file;
    float bpm;
    float rootHz;
    int scale[7];
    int progression[8];   // scale degree of each bar's chord (two-bar cycle of eight)
    bool drums;
    uint32_t seed;
};

const TrackSpec kTracks[] = {
    // battle: minor, driving
    {"ingame1.ogg", 104, 110.f, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 2, 6, 0, 3, 4, 4}, true, 7},
    // second episode: darker, slower
    {"ingame2.ogg", 92, 98.f, {0, 1, 3, 5, 7, 8, 10}, {0, 3, 5, 4, 0, 6, 5, 4}, true, 11},
    // third episode, winter: dorian, sparse and cold
    {"ingame3.ogg", 84, 123.47f, {0, 2, 3, 5, 7, 9, 10}, {0, 6, 3, 4, 0, 2, 6, 4}, true, 19},
    // menu: major, calm
    {"main_menu.ogg", 78, 130.81f, {0, 2, 4, 5, 7, 9, 11}, {0, 5, 3, 4, 0, 5, 1, 4}, false, 3},
};

float Semis(float hz, int semis) { return hz * std::pow(2.f, semis / 12.f); }

int Degree(const TrackSpec& t, int degree)
{
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return t.scale[((degree % 7) + 7) % 7] + 12 * octave;
}

bool Render(const TrackSpec& t, const std::filesystem::path& folder)
{
    const int bars = 16;
    const float beat = 60.f / t.bpm, bar = 4 * beat;
    const float length = bars * bar;
    Buffer left(length + 0.01f, kMusicRate), right(length + 0.01f, kMusicRate), lead(length + 0.01f, kMusicRate);
    Noise rng(t.seed);
    for (int b = 0; b < bars; ++b) {
        const int chord = t.progression[b % 8];
        const float at = b * bar;
        // pad: the chord's three tones, detuned between the channels
        for (int k = 0; k < 3; ++k) {
            const float f = Semis(t.rootHz * 2, Degree(t, chord + 2 * k));
            Tone(left, at, bar, f, f, 0.07f, Wave::Saw, 0.4f, 0.35f);
            Tone(right, at, bar, f * 1.004f, f * 1.004f, 0.07f, Wave::Saw, 0.4f, 0.35f);
            Tone(left, at, bar, f, f, 0.06f, Wave::Sine, 0.3f, 0.2f);
            Tone(right, at, bar, f, f, 0.06f, Wave::Sine, 0.3f, 0.2f);
        }
        // bass on every half bar
        for (int h = 0; h < 2; ++h) {
            const float f = Semis(t.rootHz / 2, Degree(t, chord + (h ? 4 : 0)));
            Tone(left, at + h * 2 * beat, 2 * beat, f, f, 0.35f, Wave::Triangle, 0.01f, 1.5f);
            Tone(right, at + h * 2 * beat, 2 * beat, f, f, 0.35f, Wave::Triangle, 0.01f, 1.5f);
        }
        // melody: eighth notes, resting now and then, walking the chord and scale
        int degree = chord + 7;
        for (int e = 0; e < 8; ++e) {
            const float r = (rng.Next() + 1) * 0.5f;
            if (r < 0.3f)
                continue;
            const float step = rng.Next();
            degree += step > 0.5f ? 2 : (step > 0 ? 1 : (step > -0.5f ? -1 : -2));
            degree = std::clamp(degree, chord + 4, chord + 12);
            const float f = Semis(t.rootHz * 2, Degree(t, degree));
            Pluck(lead, at + e * beat / 2, beat * (e % 2 ? 0.6f : 1.1f), f, 0.35f, t.seed * 131 + b * 8 + e, 0.994f);
        }
        if (t.drums)
            for (int q = 0; q < 4; ++q) {
                const float qa = at + q * beat;
                if (q % 2 == 0) {
                    Tone(left, qa, 0.25f, 120, 45, 0.6f, Wave::Sine, 0.002f, 14);
                    Tone(right, qa, 0.25f, 120, 45, 0.6f, Wave::Sine, 0.002f, 14);
                } else {
                    NoiseBurst(left, qa, 0.18f, 0.25f, 0.5f, 22, 900 + b * 4 + q);
                    NoiseBurst(right, qa, 0.18f, 0.25f, 0.5f, 22, 900 + b * 4 + q);
                }
                for (int h = 0; h < 2; ++h) {
                    NoiseBurst(left, qa + h * beat / 2, 0.04f, 0.08f, 0.95f, 80, 700 + b * 8 + q * 2 + h);
                    NoiseBurst(right, qa + h * beat / 2, 0.04f, 0.06f, 0.95f, 80, 701 + b * 8 + q * 2 + h);
                }
            }
    }
    for (size_t i = 0; i < left.s.size(); ++i) {
        left.s[i] += lead.s[i] * 0.8f;
        right.s[i] += lead.s[i] * 0.6f;
    }
    float peak = 0;
    for (size_t i = 0; i < left.s.size(); ++i)
        peak = std::max({peak, std::fabs(left.s[i]), std::fabs(right.s[i])});
    const float k = peak > 0 ? 0.8f / peak : 1.f;
    for (size_t i = 0; i < left.s.size(); ++i) {
        left.s[i] *= k;
        right.s[i] *= k;
    }
    return WriteOgg(folder / t.file, left.s, right.s, kMusicRate, 0.2f, t.seed);
}

} // namespace

bool MakeMusic(const std::filesystem::path& musicFolder)
{
    bool ok = true;
    for (const TrackSpec& t : kTracks)
        ok = Render(t, musicFolder) && ok;
    return ok;
}

} // namespace snd
