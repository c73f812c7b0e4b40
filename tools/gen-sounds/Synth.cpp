/*
 * Renders sound effects from code: each recipe adds tones, low-passed noise bursts and plucked
 * strings into a float Buffer, so layers overlap freely. MakeEffect picks a recipe by file stem,
 * renders it into a two-second buffer, trims the quiet tail and normalises it. WriteWav and
 * WriteOgg then serialise mono or stereo float samples. Each noise source is seeded with a fixed
 * value, so the same recipe produces the same samples on every run.
 */
#include "Synth.h"

#include "GenOutput.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace snd {

// A full turn in radians, so Osc can take its phase in cycles.
constexpr float kTau = 6.2831853f;

// Only the fractional part of phase counts, so callers may let it grow without bound.
float Osc(Wave w, float phase)
{
    // Wraps into [0,1) for negative phase too: -0.25 becomes 0.75.
    const float p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(p * kTau);
    // The square wave is held at ±0.7 rather than ±1, so it is quieter than the other waves at the
    // same amp.
    case Wave::Square: return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw: return 2 * p - 1;
    // p=0 gives 1, p=0.25 gives 0, p=0.5 gives -1, and it climbs back toward 1 as p nears 1.
    case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
    }
    // Reached only for a Wave value outside the four named ones.
    return 0;
}

// Adds into b rather than overwriting it. Samples past the buffer end are dropped, and a negative
// start is clamped to the first sample by At.
void Tone(Buffer& b, float start, float dur, float f0, float f1, float amp, Wave w, float attack, float decay)
{
    const size_t i0 = b.At(start), n = size_t(dur * b.rate);
    float phase = 0;
    for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
        const float t = float(i) / b.rate;
        // Linear glide: with f0 420, f1 900 and dur 0.12, t=0.06 gives 660 Hz.
        const float f = f0 + (f1 - f0) * (t / dur);
        // Phase accumulates the instantaneous frequency instead of using f*t, so a glide has no
        // jumps in the waveform.
        phase += f / b.rate;
        // The envelope is a linear attack capped at 1, times an exponential decay, times a 5 ms
        // end fade (200 = 1/0.005) that avoids a click. With attack 0.005, t=0.0025 gives 0.5.
        const float env = std::min(1.f, t / attack) * std::exp(-decay * t) * std::min(1.f, (dur - t) * 200.f);
        b.s[i0 + i] += amp * env * Osc(w, phase);
    }
}

// Uses Tone's envelope on seeded noise, so equal seeds give identical bursts.
void NoiseBurst(Buffer& b, float start, float dur, float amp, float cut, float decay, uint32_t seed, float attack)
{
    Noise noise(seed);
    const size_t i0 = b.At(start), n = size_t(dur * b.rate);
    float lp = 0;
    for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
        const float t = float(i) / b.rate;
        // One-pole low-pass: lp moves a fraction cut toward each new noise sample, so cut 1 passes
        // raw noise and small values leave only slow rumble.
        lp += cut * (noise.Next() - lp);
        const float env = std::min(1.f, t / attack) * std::exp(-decay * t) * std::min(1.f, (dur - t) * 200.f);
        // A gain of 2 - cut lifts darker bursts that the filter has quietened: cut 0.08 gives
        // ×1.92 and cut 0.9 gives ×1.1.
        b.s[i0 + i] += amp * env * lp * (1.f + (1.f - cut));
    }
}

// Karplus-Strong: a ring of noise one period long is read and averaged in place, so the high
// partials die first.
void Pluck(Buffer& b, float start, float dur, float freq, float amp, uint32_t seed, float damping)
{
    Noise noise(seed);
    // Period in samples: 44100 / 196 gives 225. It is at least 2 so that k1 differs from k.
    const size_t period = std::max<size_t>(2, size_t(b.rate / freq));
    std::vector<float> ring(period);
    for (float& v : ring)
        v = noise.Next();
    const size_t i0 = b.At(start), n = size_t(dur * b.rate);
    for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
        const size_t k = i % period, k1 = (i + 1) % period;
        const float v = ring[k];
        // Each slot becomes the damped mean of itself and its successor before it comes round
        // again. Damping below 1 sets how fast the string dies.
        ring[k] = damping * 0.5f * (ring[k] + ring[k1]);
        // Linear fade over the last 10 ms, which is 441 samples at 44100 Hz; at i = n-1 the factor
        // is 1/441.
        const float fade = std::min(1.f, float(n - i) / (0.01f * b.rate));
        b.s[i0 + i] += amp * v * fade;
    }
}

// Scales the whole buffer so its largest absolute sample equals peak. An all-zero buffer is left
// as it is, because m stays 0.
void Normalise(Buffer& b, float peak)
{
    float m = 0;
    for (float v : b.s)
        m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : b.s)
            v *= peak / m;
}

// Produces mono 16-bit PCM: a 44-byte RIFF header, then one little-endian int16 per sample, built
// in memory and handed to gen::WriteBytes.
bool WriteWav(const std::filesystem::path& file, const Buffer& b)
{
    std::vector<uint8_t> out;
    // Little-endian byte by byte, so the output does not depend on the host's byte order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i])); };
    const uint32_t dataBytes = uint32_t(b.s.size() * 2);
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    // The fmt chunk holds 16 bytes: format 1 (PCM), 1 channel, the rate, a byte rate of rate*2,
    // block align 2 and 16 bits.
    tag("fmt "); u32(16); u16(1); u16(1); u32(uint32_t(b.rate)); u32(uint32_t(b.rate) * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    for (float v : b.s)
        u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
    return gen::WriteBytes(file, out);
}

// Encodes VBR stereo into an in-memory Ogg stream and writes it in one go. left.size() sets the
// length, so right must hold at least that many samples.
bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& left, const std::vector<float>& right, int rate,
              float quality, uint32_t serial)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // If the encoder rejects the rate or quality, the info is released and nothing is written.
    if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "fennimar gen-sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, int(serial));
    std::vector<uint8_t> bytes;
    ogg_page og;
    ogg_packet op;
    // force drains even partly filled pages through ogg_stream_flush; otherwise ogg_stream_pageout
    // takes only full pages.
    auto flushPages = [&](bool force) {
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            bytes.insert(bytes.end(), og.header, og.header + og.header_len);
            bytes.insert(bytes.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    // A forced flush puts the three header packets on their own pages, before any audio data.
    flushPages(true);
    const size_t total = left.size();
    size_t pos = 0;
    const size_t chunk = 4096;
    bool eos = false;
    while (!eos) {
        // Feeds at most 4096 frames per pass; n is 0 once pos reaches total.
        const size_t n = std::min(chunk, total - pos);
        if (n == 0) {
            // Writing zero samples tells libvorbis the input has ended, so it emits the final
            // blocks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            // libvorbis keeps one buffer per channel, so each channel is copied separately.
            std::memcpy(buf[0], left.data() + pos, n * sizeof(float));
            std::memcpy(buf[1], right.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        // Drains every block that the data written so far allows, turning each block into packets
        // and the packets into pages.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
                // Checks the last page taken out; an end-of-stream page ends the loop.
                if (ogg_page_eos(&og))
                    eos = true;
            }
        }
        // Stops the loop after the end-of-input pass even if no end-of-stream page has appeared.
        if (n == 0)
            eos = true;
    }
    // Pushes out whatever the last packets left in a partial page.
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return gen::WriteBytes(file, bytes);
}

namespace {

using Recipe = void (*)(Buffer&);

// Two short sine blips 60 ms apart, the second one higher. pitch scales both frequencies.
void Coin(Buffer& b, float at, float pitch = 1)
{
    Tone(b, at, 0.25f, 1975 * pitch, 1975 * pitch, 0.5f, Wave::Sine, 0.002f, 14);
    Tone(b, at + 0.06f, 0.35f, 2637 * pitch, 2637 * pitch, 0.5f, Wave::Sine, 0.002f, 10);
}

// size stretches the durations and divides the decays: size 1.2 gives a 0.72 s burst with decay
// 5.83, while 0.7 gives a short, fast-dying one.
void Boom(Buffer& b, float at, float size)
{
    NoiseBurst(b, at, 0.6f * size, 0.9f, 0.08f, 7 / size, 11);
    Tone(b, at, 0.5f * size, 110, 40, 0.8f, Wave::Sine, 0.003f, 6 / size);
}

// Maps a file stem to the function that renders it. Captureless lambdas convert to the Recipe
// pointer, and the static table is built once, on the first call.
const std::map<std::string, Recipe>& Recipes()
{
    static const std::map<std::string, Recipe> recipes = {
        {"click", [](Buffer& b) { Tone(b, 0, 0.05f, 1400, 1100, 0.7f, Wave::Triangle, 0.001f, 60); }},
        {"open", [](Buffer& b) { Tone(b, 0, 0.12f, 420, 900, 0.6f, Wave::Triangle, 0.005f, 18); }},
        {"close", [](Buffer& b) { Tone(b, 0, 0.12f, 900, 420, 0.6f, Wave::Triangle, 0.005f, 18); }},
        {"build", [](Buffer& b) {
             // Three knocks 130 ms apart, each with its own seed, then a two-note chord at 0.42 s.
             for (int i = 0; i < 3; ++i) {
                 NoiseBurst(b, i * 0.13f, 0.09f, 0.7f, 0.35f, 40, 20 + i);
                 Tone(b, i * 0.13f, 0.09f, 220, 150, 0.6f, Wave::Sine, 0.001f, 30);
             }
             Tone(b, 0.42f, 0.3f, 523, 523, 0.4f, Wave::Triangle, 0.005f, 8);
             Tone(b, 0.42f, 0.3f, 784, 784, 0.3f, Wave::Triangle, 0.005f, 8);
         }},
        {"upgrade", [](Buffer& b) {
             // The notes start 80 ms apart but each lasts 0.4 s, so they overlap.
             const float notes[] = {523, 659, 784, 1047};
             for (int i = 0; i < 4; ++i)
                 Tone(b, i * 0.08f, 0.4f, notes[i], notes[i], 0.45f, Wave::Triangle, 0.004f, 6);
         }},
        {"sell", [](Buffer& b) { Coin(b, 0); Coin(b, 0.1f, 0.94f); }},
        {"buy_spot", [](Buffer& b) { Coin(b, 0); Tone(b, 0.12f, 0.4f, 784, 1175, 0.4f, Wave::Sine, 0.01f, 5); }},
        {"gem", [](Buffer& b) {
             for (int i = 0; i < 5; ++i)
                 Tone(b, i * 0.05f, 0.3f, 2093 + i * 300, 2093 + i * 300, 0.35f, Wave::Sine, 0.002f, 12);
         }},
        {"blast", [](Buffer& b) { Boom(b, 0, 1.2f); }},
        {"explosion", [](Buffer& b) { Boom(b, 0, 1); }},
        {"artillery", [](Buffer& b) { Boom(b, 0, 0.7f); NoiseBurst(b, 0, 0.05f, 0.6f, 0.7f, 60, 5); }},
        {"teleport", [](Buffer& b) {
             Tone(b, 0, 0.5f, 300, 1500, 0.5f, Wave::Sine, 0.02f, 3);
             Tone(b, 0.05f, 0.45f, 450, 2200, 0.3f, Wave::Triangle, 0.02f, 3);
         }},
        {"win", [](Buffer& b) {
             const float notes[] = {523, 659, 784, 1047, 784, 1047};
             const float at[] = {0, 0.15f, 0.3f, 0.45f, 0.75f, 0.9f};
             for (int i = 0; i < 6; ++i)
                 Tone(b, at[i], i == 5 ? 1.2f : 0.4f, notes[i], notes[i], 0.4f, Wave::Square, 0.005f, i == 5 ? 2 : 5);
         }},
        {"lose", [](Buffer& b) {
             // The last of the four notes lasts 1.2 s and glides down by 10%.
             const float notes[] = {440, 415, 392, 330};
             for (int i = 0; i < 4; ++i)
                 Tone(b, i * 0.3f, i == 3 ? 1.2f : 0.45f, notes[i], notes[i] * (i == 3 ? 0.9f : 1), 0.45f, Wave::Saw, 0.01f, 3);
         }},
        {"meteor", [](Buffer& b) {
             // A slow noise swell with a 0.4 s attack, then a large boom at 0.55 s.
             NoiseBurst(b, 0, 0.6f, 0.5f, 0.3f, 1, 31, 0.4f);
             Boom(b, 0.55f, 1.3f);
         }},
        {"blizzard", [](Buffer& b) {
             NoiseBurst(b, 0, 1.2f, 0.7f, 0.15f, 2, 32, 0.2f);
             for (int i = 0; i < 6; ++i)
                 Tone(b, 0.1f + i * 0.12f, 0.2f, 3000 + i * 211, 3000 + i * 211, 0.15f, Wave::Sine, 0.002f, 20);
         }},
        {"acid_rain", [](Buffer& b) {
             // A separate Noise picks 14 start pitches: Next()+1 spans about 0..2, so f lies
             // between about 300 and 900 Hz, and each pitch glides up ×1.8.
             Noise n(33);
             for (int i = 0; i < 14; ++i) {
                 const float f = 300 + (n.Next() + 1) * 300;
                 Tone(b, i * 0.06f, 0.08f, f, f * 1.8f, 0.4f, Wave::Sine, 0.002f, 30);
             }
         }},
        {"roots", [](Buffer& b) {
             Tone(b, 0, 0.8f, 90, 70, 0.5f, Wave::Saw, 0.05f, 3);
             NoiseBurst(b, 0, 0.8f, 0.4f, 0.05f, 3, 34, 0.05f);
         }},
        {"hammer", [](Buffer& b) {
             NoiseBurst(b, 0, 0.05f, 0.7f, 0.8f, 60, 35);
             for (float f : {523.f, 1245.f, 1873.f, 2510.f})
                 Tone(b, 0, 1.0f, f, f, 0.25f, Wave::Sine, 0.001f, 4);
         }},
        {"hit_small", [](Buffer& b) { NoiseBurst(b, 0, 0.08f, 0.8f, 0.3f, 40, 40); Tone(b, 0, 0.06f, 300, 180, 0.5f); }},
        {"hit_big", [](Buffer& b) { NoiseBurst(b, 0, 0.12f, 0.8f, 0.15f, 30, 41); Tone(b, 0, 0.1f, 160, 90, 0.6f); }},
        {"hit_wing", [](Buffer& b) { NoiseBurst(b, 0, 0.1f, 0.8f, 0.5f, 35, 42); }},
        {"hit_ghost", [](Buffer& b) { Tone(b, 0, 0.15f, 900, 600, 0.5f, Wave::Sine, 0.005f, 20); }},
        {"die_small", [](Buffer& b) { Tone(b, 0, 0.3f, 700, 250, 0.5f, Wave::Triangle, 0.005f, 8); NoiseBurst(b, 0.05f, 0.2f, 0.3f, 0.3f, 15, 43); }},
        {"die_big", [](Buffer& b) { Tone(b, 0, 0.7f, 180, 60, 0.6f, Wave::Saw, 0.02f, 4); NoiseBurst(b, 0.1f, 0.5f, 0.4f, 0.1f, 6, 44); }},
        {"die_wing", [](Buffer& b) { Tone(b, 0, 0.35f, 1800, 600, 0.45f, Wave::Saw, 0.005f, 7); }},
        {"die_ghost", [](Buffer& b) {
             Tone(b, 0, 0.8f, 900, 200, 0.4f, Wave::Sine, 0.05f, 3);
             Tone(b, 0, 0.8f, 1350, 300, 0.2f, Wave::Sine, 0.05f, 3);
         }},
        {"special", [](Buffer& b) {
             for (int i = 0; i < 8; ++i)
                 Tone(b, i * 0.04f, 0.25f, 1200 + i * 150, 1200 + i * 150, 0.25f, Wave::Sine, 0.003f, 12);
         }},
        {"dart", [](Buffer& b) { Pluck(b, 0, 0.25f, 196, 0.8f, 50, 0.985f); NoiseBurst(b, 0, 0.06f, 0.3f, 0.6f, 50, 51); }},
        {"warp", [](Buffer& b) {
             Tone(b, 0, 0.35f, 220, 880, 0.5f, Wave::Sine, 0.01f, 6);
             Tone(b, 0.05f, 0.3f, 330, 1320, 0.3f, Wave::Triangle, 0.01f, 7);
         }},
        {"alchemy", [](Buffer& b) { Tone(b, 0, 0.18f, 250, 700, 0.6f, Wave::Sine, 0.003f, 14); Tone(b, 0.08f, 0.15f, 350, 900, 0.4f); }},
        {"coin", [](Buffer& b) { Coin(b, 0); }},
        {"fire", [](Buffer& b) {
             // Ten crackles about 30 ms apart, each shifted by up to about 20 ms and given its own
             // seed, over a longer, darker bed.
             Noise n(52);
             for (int i = 0; i < 10; ++i)
                 NoiseBurst(b, i * 0.03f + (n.Next() + 1) * 0.01f, 0.03f, 0.6f, 0.7f, 80, 60 + i);
             NoiseBurst(b, 0, 0.35f, 0.4f, 0.1f, 8, 53);
         }},
        {"thud", [](Buffer& b) { NoiseBurst(b, 0, 0.06f, 0.7f, 0.25f, 50, 54); Tone(b, 0, 0.05f, 220, 140, 0.4f); }},
        {"frost", [](Buffer& b) {
             for (int i = 0; i < 4; ++i)
                 Tone(b, i * 0.03f, 0.3f, 2600 + i * 420, 2600 + i * 420, 0.3f, Wave::Sine, 0.001f, 14);
         }},
        {"acid", [](Buffer& b) { NoiseBurst(b, 0, 0.4f, 0.7f, 0.9f, 8, 55, 0.02f); }},
    };
    return recipes;
}

} // namespace

// Looks up the recipe by stem, so "sounds/click.wav" finds "click". out is replaced only when a
// recipe exists.
bool MakeEffect(const std::string& file, Buffer& out)
{
    std::string stem = std::filesystem::path(file).stem().string();
    const auto it = Recipes().find(stem);
    if (it == Recipes().end())
        return false;
    // 88200 samples; any recipe part that runs past two seconds is cut off by the generators'
    // bounds checks.
    Buffer b(2.0f);
    it->second(b);
    // trim trailing silence, keep a short tail
    size_t last = 0;
    // Finds the last sample louder than 1e-3; for an all-silent render, last stays 0.
    for (size_t i = 0; i < b.s.size(); ++i)
        if (std::fabs(b.s[i]) > 1e-3f)
            last = i;
    // Keeps 20 ms (882 samples) after the last audible sample: last 10000 leaves 10883 samples.
    // The min keeps the buffer from growing.
    b.s.resize(std::min(b.s.size(), last + size_t(0.02f * b.rate) + 1));
    // Normalised after trimming, so every effect peaks at 0.8.
    Normalise(b, 0.8f);
    out = std::move(b);
    return true;
}

} // namespace snd
