// The intro video: dusk over the hills turns to dawn, a watchtower rises on the
// hill, the sun comes up behind it and the game's name appears. Everything is
// computed here, frame by frame, and encoded with the engine's Theora/Vorbis writer.
#include "Core/Video/TheoraWriter.h"
#include "GenOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFps = 25;
constexpr float kSeconds = 6.0f;
constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Block letters, 5 × 7 cells, rows from the top.
const char* Glyph(char c)
{
    switch (c) {
    case 'F': return "11111" "10000" "10000" "11110" "10000" "10000" "10000";
    case 'E': return "11111" "10000" "10000" "11110" "10000" "10000" "11111";
    case 'N': return "10001" "11001" "10101" "10011" "10001" "10001" "10001";
    case 'I': return "11111" "00100" "00100" "00100" "00100" "00100" "11111";
    case 'M': return "10001" "11011" "10101" "10101" "10001" "10001" "10001";
    case 'A': return "01110" "10001" "10001" "11111" "10001" "10001" "10001";
    case 'R': return "11110" "10001" "10001" "11110" "10100" "10010" "10001";
    default: return "00000" "00000" "00000" "00000" "00000" "00000" "00000";
    }
}

// Whether (x, y) lies on the title, set in cells of `cell` pixels centred at (cx, cy).
bool OnTitle(int x, int y, int cx, int cy, int cell)
{
    static const char kTitle[] = "FENNIMAR";
    const int letters = sizeof(kTitle) - 1;
    const int letterWidth = 5 * cell, gap = cell;
    const int left = cx - (letters * letterWidth + (letters - 1) * gap) / 2;
    const int top = cy - 7 * cell / 2;
    if (y < top || y >= top + 7 * cell || x < left) return false;
    const int letter = (x - left) / (letterWidth + gap);
    const int inLetter = (x - left) % (letterWidth + gap);
    if (letter >= letters || inLetter >= letterWidth) return false;
    return Glyph(kTitle[letter])[((y - top) / cell) * 5 + inLetter / cell] == '1';
}

float Hill(float x, float base, float amplitude, float frequency, float phase)
{
    return base - amplitude * (0.6f * std::sin(x * frequency + phase) + 0.4f * std::sin(x * frequency * 2.3f + phase * 1.7f));
}

void DrawFrame(int frame, std::vector<uint8_t>& rgba)
{
    const float t = static_cast<float>(frame) / kFps;
    const float dawn = Smooth(0.5f, 4.0f, t);
    const float sunY = 250 - 120 * Smooth(1.0f, 5.0f, t);
    const float towerRise = Smooth(0.8f, 3.2f, t);
    const float titleAlpha = Smooth(3.4f, 4.4f, t);
    const float fade = Smooth(0.0f, 0.6f, t) * (1 - Smooth(5.4f, 6.0f, t));

    for (int y = 0; y < kHeight; ++y) {
        const float v = static_cast<float>(y) / kHeight;
        const Rgb night = Mix({0.04f, 0.05f, 0.14f}, {0.16f, 0.12f, 0.26f}, v);
        const Rgb morning = Mix({0.35f, 0.55f, 0.85f}, {0.98f, 0.72f, 0.45f}, v * 1.3f);
        const Rgb sky = Mix(night, morning, dawn);
        for (int x = 0; x < kWidth; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            Rgb c = sky;
            // Stars fade with the dawn.
            if (Hash(x, y) > 0.9975f) c = Mix(c, {1, 1, 0.9f}, (1 - dawn) * (0.5f + 0.5f * std::sin(t * 3 + x)));
            // The sun and its glow.
            const float sunDistance = std::hypot(fx - 400, fy - sunY);
            c = Mix(c, {1.0f, 0.85f, 0.5f}, 0.5f * std::exp(-sunDistance / 90) * dawn);
            if (sunDistance < 34) c = Mix(c, {1.0f, 0.93f, 0.7f}, Smooth(34, 32, sunDistance) * (0.3f + 0.7f * dawn));
            // Far hills, the tower, near hills.
            const Rgb farHill = Mix({0.08f, 0.09f, 0.18f}, {0.42f, 0.47f, 0.62f}, dawn);
            if (fy > Hill(fx, 250, 18, 0.012f, 1.0f)) c = farHill;
            const float towerTop = 290 - 150 * towerRise;
            const float towerHalf = fy < towerTop + 22 ? 26.0f : 20.0f;
            const bool battlement = fy < towerTop + 10 && static_cast<int>((fx - 214) / 10) % 2 == 1;
            if (std::fabs(fx - 240) < towerHalf && fy > towerTop && !battlement) {
                c = Mix({0.05f, 0.05f, 0.1f}, {0.32f, 0.28f, 0.3f}, dawn);
                // A lit window.
                if (std::fabs(fx - 240) < 5 && fy > towerTop + 40 && fy < towerTop + 58)
                    c = Mix({1.0f, 0.8f, 0.35f}, c, dawn * 0.7f);
            }
            const Rgb nearHill = Mix({0.03f, 0.06f, 0.05f}, {0.2f, 0.38f, 0.18f}, dawn);
            if (fy > Hill(fx, 300, 14, 0.02f, 2.5f)) c = Mix(nearHill, {0.1f, 0.2f, 0.08f}, (fy - 300) / 60);
            // The title, with a dark outline.
            if (titleAlpha > 0) {
                if (OnTitle(x, y, 320, 70, 6)) c = Mix(c, {1.0f, 0.95f, 0.8f}, titleAlpha);
                else if (OnTitle(x - 2, y - 2, 320, 70, 6)) c = Mix(c, {0.1f, 0.06f, 0.05f}, titleAlpha * 0.8f);
            }
            uint8_t* out = &rgba[(size_t(y) * kWidth + x) * 4];
            out[0] = static_cast<uint8_t>(std::clamp(c.r * fade, 0.0f, 1.0f) * 255);
            out[1] = static_cast<uint8_t>(std::clamp(c.g * fade, 0.0f, 1.0f) * 255);
            out[2] = static_cast<uint8_t>(std::clamp(c.b * fade, 0.0f, 1.0f) * 255);
            out[3] = 255;
        }
    }
}

// A slow pad moving from A minor to C major, and a bell as the title appears; stereo.
std::vector<float> MakeSoundTrack()
{
    const int frames = static_cast<int>(kSeconds * kSampleRate);
    std::vector<float> samples(size_t(frames) * 2);
    const float minor[] = {220.0f, 261.63f, 329.63f, 440.0f};
    const float major[] = {261.63f, 329.63f, 392.0f, 523.25f};
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float change = Smooth(2.5f, 4.0f, t);
        const float envelope = Smooth(0.0f, 1.5f, t) * (1 - Smooth(5.0f, 6.0f, t));
        float left = 0, right = 0;
        for (int n = 0; n < 4; ++n) {
            const float f = minor[n] + (major[n] - minor[n]) * change;
            const float wobble = 1 + 0.003f * std::sin(2 * kPi * (0.3f + 0.1f * n) * t);
            const float tone = std::sin(2 * kPi * f * wobble * t) + 0.3f * std::sin(4 * kPi * f * t);
            left += tone * (n % 2 ? 0.6f : 1.0f);
            right += tone * (n % 2 ? 1.0f : 0.6f);
        }
        float bell = 0;
        if (t > 3.4f) {
            const float b = t - 3.4f;
            bell = std::exp(-b * 2.5f) * (std::sin(2 * kPi * 1046.5f * b) + 0.4f * std::sin(2 * kPi * 2637.0f * b));
        }
        samples[size_t(i) * 2] = 0.06f * envelope * left + 0.18f * bell;
        samples[size_t(i) * 2 + 1] = 0.06f * envelope * right + 0.18f * bell;
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-video <data root>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "td" / "video";
    const std::vector<float> sound = MakeSoundTrack();
    const int samplesPerFrame = kSampleRate / kFps;

    video::TheoraWriter writer;
    video::TheoraWriter::Settings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.fpsNumerator = kFps;
    settings.quality = 44;
    settings.sampleRate = kSampleRate;
    if (!writer.Begin(settings)) {
        std::fprintf(stderr, "gen-video: the encoders could not be set up\n");
        return 1;
    }
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    const int frames = static_cast<int>(kSeconds * kFps);
    for (int frame = 0; frame < frames; ++frame) {
        DrawFrame(frame, rgba);
        writer.AddFrame(rgba.data(), kWidth * 4);
        writer.AddAudio(&sound[size_t(frame) * samplesPerFrame * 2], samplesPerFrame);
    }

    video::TheoraWriter soundOnly;
    video::TheoraWriter::Settings soundSettings;
    soundSettings.sampleRate = kSampleRate;
    soundOnly.Begin(soundSettings);
    soundOnly.AddAudio(sound.data(), static_cast<int>(sound.size() / 2));

    if (!gen::WriteBytes(folder / "intro.ogv", writer.Finish()) ||
        !gen::WriteBytes(folder / "intro.ogg", soundOnly.Finish())) {
        std::fprintf(stderr, "gen-video: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
