// The intro video: dusk over the marches turns to dawn, a watchtower rises on the hill beside
// the road, the sun comes up behind it and the game's name appears, set in a serif face with
// a dark outline and a warm gilded fill. The landscape is painted once with the battlefield's
// painter (shaded, outlined shapes and noise-textured ground) and lit per frame; the title is
// rendered through FreeType from the system's DejaVu Serif. Everything is computed here and
// encoded with the engine's Theora/Vorbis writer.
#include "Canvas.h"
#include "Core/Video/TheoraWriter.h"
#include "GenOutput.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using gen::Canvas;
using gen::Color;
using gen::Vec;

// Every canvas and RGBA buffer in this file is sized from these two values.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// 25 fps over 6 s gives 150 frames. 44100 / 25 = 1764 audio frames per video frame, which divides
// evenly.
constexpr int kFps = 25;
constexpr float kSeconds = 6.0f;
constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265f;

// Smoothstep: 0 before edge0, 1 past edge1, and a cubic ease between them. With edge0 > edge1 it
// falls instead: Smooth(34, 32, 33) has t = 0.5.
float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Sets only the fill and the outline width; every other Style field keeps its default.
gen::Style Paint(Color fill, float outline = 1.6f)
{
    gen::Style s;
    s.fill = fill;
    s.outlineWidth = outline;
    return s;
}

// Two sines weighted 0.6 and 0.4 stay within ±amplitude of base. They are subtracted because y
// grows downward, so peaks rise above base.
float Ridge(float x, float base, float amplitude, float frequency, float phase)
{
    return base - amplitude * (0.6f * std::sin(x * frequency + phase) + 0.4f * std::sin(x * frequency * 2.3f + phase * 1.7f));
}

// A hill band from its ridge line down to the bottom, textured like the battlefield's ground.
void PaintHill(Canvas& c, float base, float amplitude, float frequency, float phase, Color dark, Color light, uint32_t seed)
{
    // Fills each column from one row above its ridge down to the bottom of the canvas.
    for (int x = 0; x < kWidth; ++x) {
        const float top = Ridge(float(x), base, amplitude, frequency, phase);
        for (int y = std::max(0, int(top) - 1); y < kHeight; ++y) {
            // Antialiases the ridge: with top at 250.3, row 250 gets 0.7 coverage and every lower
            // row gets 1.
            const float cov = std::clamp(y + 1 - top, 0.f, 1.f);
            const float n = gen::Fbm(x / 60.f, y / 30.f, seed);
            // Fbm noise picks a shade between dark and light. Scaling x by 1/60 and y by 1/30
            // makes the texture wider than tall.
            Color col = dark.Mix(light, std::clamp(n * 1.3f - 0.15f, 0.f, 1.f));
            // Darkens with depth, from ×1.08 at the ridge down to ×0.78 at 120 px or more below
            // it.
            col = col.Scaled(1.08f - 0.3f * std::clamp((y - top) / 120.f, 0.f, 1.f));
            if (y - top < 2.5f)
                col = col.Scaled(0.6f);   // the outline of the ridge
            c.Blend(x, y, col, cov);
        }
    }
}

void Tree(Canvas& c, float x, float y, float s, Color leaf, uint32_t seed)
{
    // A trunk box centred 6·s above y, then four leaf blobs whose offsets and radii are in units
    // of s.
    c.Fill(gen::Box(x, y - 6 * s, 5 * s, 14 * s, 1.5f), Paint(Color::Hex(0x5a3e24), 1.2f));
    const float blobs[4][3] = {{-7, -16, 9}, {7, -17, 9}, {0, -26, 10}, {-2, -33, 7}};
    for (int i = 0; i < 4; ++i)
        c.Fill(gen::Circle(x + (blobs[i][0] + gen::Hash01(int(x), i, seed) * 2) * s, y + blobs[i][1] * s, blobs[i][2] * s),
               gen::Style{leaf.Mix(leaf.Scaled(0.6f), 0.3f * (i % 2)), leaf.Scaled(0.35f), 1.4f, 0.7f, 0.35f, 5 * s, 1.1f});
}

// The watchtower, drawn like the battlefield's stone keeps: a shaded cylinder with courses of
// stone, a crenellated top, a lit window and a banner.
void PaintTower(Canvas& c, float cx, float foot)
{
    const Color stone = Color::Hex(0xa59a88);
    // The tower is 150 px tall and 48 px wide, standing on foot; every other part is placed from
    // top.
    const float top = foot - 150, w = 48;
    c.Fill(gen::Box(cx, (top + foot) / 2, w, foot - top, 5), Paint(stone, 2));
    for (int row = 1; row < 9; ++row)
        c.Flat(gen::Capsule({cx - w / 2 + 4, top + row * 16.f}, {cx + w / 2 - 4, top + row * 16.f}, 0.6f), stone.Scaled(0.7f));
    c.Fill(gen::Ellipse(cx, top, w / 2 + 6, 7), Paint(stone.Scaled(1.1f), 2));
    // Four merlons spaced (w+4)/3 ≈ 17.3 px apart, running from 2 px outside the left wall to 2 px
    // outside the right.
    for (int i = 0; i < 4; ++i)
        c.Fill(gen::Box(cx - w / 2 - 2 + i * (w + 4) / 3, top - 7, 9, 11, 2), Paint(stone.Scaled(1.05f), 1.6f));
    c.Fill(gen::Box(cx, top + 44, 10, 18, 4), Paint(Color::Hex(0xffd070), 1.6f));
    // A flagpole rising 40 px above the battlements, with a triangular banner to its right.
    c.Fill(gen::Capsule({cx + 14, top - 8}, {cx + 14, top - 48}, 1.5f), Paint(Color::Hex(0x5a3a20), 1.2f));
    c.Fill(gen::Polygon({{cx + 15, top - 47}, {cx + 40, top - 41}, {cx + 15, top - 34}}), Paint(Color::Hex(0xc03030), 1.4f));
}

// The title: the game's name in DejaVu Serif Bold, with a dark outline, a soft shadow and a
// fill that runs from pale gold at the top to a deeper gold at the baseline.
bool PaintTitle(Canvas& c, const std::filesystem::path& fontDir, const std::string& text, int pixel, float cx, float baseline)
{
    // Fails if FreeType or the font file cannot be loaded; PaintScene passes the failure on to
    // main.
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return false;
    FT_Face face;
    if (FT_New_Face(lib, (fontDir / "DejaVuSerif-Bold.ttf").string().c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        return false;
    }
    // A width of 0 lets FreeType derive it from the pixel height.
    FT_Set_Pixel_Sizes(face, 0, pixel);
    // coverage of the whole line, laid out with the face's advances
    std::vector<float> cov(size_t(kWidth) * kHeight, 0.f);
    // The first pass only measures the line. Advances are 26.6 fixed point, so /64 gives pixels,
    // and half the width is taken off cx to centre the line.
    float width = 0;
    for (char ch : text)
        if (!FT_Load_Char(face, FT_ULong(ch), FT_LOAD_DEFAULT))
            width += face->glyph->advance.x / 64.f;
    float pen = cx - width / 2;
    for (char ch : text) {
        // Characters that fail to load are skipped without moving the pen; the first pass also
        // left them out of the width.
        if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER))
            continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        // bitmap_top counts upward from the baseline, so it is subtracted, because canvas y grows
        // downward.
        const int x0 = int(pen) + face->glyph->bitmap_left, y0 = int(baseline) - face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned q = 0; q < bm.width; ++q) {
                const int x = x0 + int(q), y = y0 + int(r);
                // Pixels outside the canvas are dropped, and where glyphs overlap the stronger
                // coverage wins.
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                    cov[size_t(y) * kWidth + x] = std::max(cov[size_t(y) * kWidth + x], bm.buffer[r * bm.pitch + q] / 255.f);
            }
        pen += face->glyph->advance.x / 64.f;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    // outline: the coverage grown by a few pixels; shadow: the outline shifted down and right
    constexpr int kGrow = 3;
    // Dilates the coverage by a disc: offsets with dx²+dy² up to 10 count, so an edge spreads 3 px
    // straight out and a little less on the diagonals.
    std::vector<float> grown(cov.size(), 0.f);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float m = 0;
            for (int dy = -kGrow; dy <= kGrow; ++dy)
                for (int dx = -kGrow; dx <= kGrow; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight || dx * dx + dy * dy > kGrow * kGrow + 1)
                        continue;
                    m = std::max(m, cov[size_t(sy) * kWidth + sx]);
                }
            grown[size_t(y) * kWidth + x] = m;
        }
    // Top of the gold gradient: with pixel 76 and baseline 96 it is row 39, so row 67.5 gets v =
    // 0.5.
    const float top = baseline - pixel * 0.75f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Per pixel, the shadow goes down first (grown coverage shifted 4 px right and down,
            // at 45% alpha), then the dark outline, then the gold fill. The first 4 rows and
            // columns have no shadow source.
            if (x >= 4 && y >= 4)
                c.Blend(x, y, Color(0.05f, 0.03f, 0.02f, 0.45f), grown[size_t(y - 4) * kWidth + x - 4]);
            c.Blend(x, y, Color::Hex(0x2a1608), grown[size_t(y) * kWidth + x]);
            const float v = std::clamp((y - top) / (baseline - top), 0.f, 1.f);
            const Color gold = Color::Hex(0xfff0b0).Mix(Color::Hex(0xd08a20), v);
            c.Blend(x, y, gold, cov[size_t(y) * kWidth + x]);
        }
    return true;
}

// Four layers painted once and reused on every frame, kept apart so the tower can move and the
// title can fade on its own.
struct Scene {
    Canvas far{kWidth, kHeight}, tower{kWidth, kHeight}, near{kWidth, kHeight}, title{kWidth, kHeight};
};

// Fails only when the title's font cannot be used.
bool PaintScene(Scene& s, const std::filesystem::path& fontDir)
{
    PaintHill(s.far, 250, 18, 0.012f, 1.0f, Color::Hex(0x50608a), Color::Hex(0x7a88a8), 11);
    PaintTower(s.tower, 240, 300);
    PaintHill(s.near, 300, 14, 0.02f, 2.5f, Color::Hex(0x41682c), Color::Hex(0x7a9c45), 23);
    // the road winding down from the tower
    for (int i = 0; i < 60; ++i) {
        const float t = i / 59.f;
        const float x = 250 + 260 * t + 40 * std::sin(t * 5), y = 302 + 58 * t * t;
        s.near.Flat(gen::Circle(x, y, 5 + 16 * t), Color::Hex(0xc9a877));
    }
    for (int i = 0; i < 14; ++i) {
        // Hash01 with fixed arguments puts the trees in the same places on every run.
        const float x = 20 + i * 46 + gen::Hash01(i, 1, 5) * 20, y = 318 + gen::Hash01(i, 2, 5) * 40;
        if (std::fabs(x - 380) < 70)
            continue;
        Tree(s.near, x, y, 0.9f + 0.5f * gen::Hash01(i, 3, 5), Color::Hex(i % 3 ? 0x4f8f3a : 0x2f6a44), 7);
    }
    // The text is set at 76 px on a baseline at row 96, centred on column 320.
    return PaintTitle(s.title, fontDir, "Fennimar", 76, 320, 96);
}

// rgba must hold kWidth*kHeight*4 bytes. Each stage is a Smooth ramp over time: frame 50 is t = 2,
// where dawn ≈ 0.39.
void DrawFrame(const Scene& s, int frame, std::vector<uint8_t>& rgba)
{
    const float t = static_cast<float>(frame) / kFps;
    const float dawn = Smooth(0.5f, 4.0f, t);
    // The sun climbs from row 250 to row 130 between 1 s and 5 s.
    const float sunY = 250 - 120 * Smooth(1.0f, 5.0f, t);
    const float towerRise = Smooth(0.8f, 3.2f, t);
    const float titleAlpha = Smooth(3.4f, 4.4f, t);
    // Fades in over the first 0.6 s and out over the last 0.6 s.
    const float fade = Smooth(0.0f, 0.6f, t) * (1 - Smooth(5.4f, 6.0f, t));

    Canvas c(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float v = static_cast<float>(y) / kHeight;
        const Color night = Color(0.04f, 0.05f, 0.14f).Mix(Color(0.16f, 0.12f, 0.26f), v);
        // The morning gradient reaches its warm horizon colour at 1/1.3 ≈ 77% of the height.
        const Color morning = Color(0.35f, 0.55f, 0.85f).Mix(Color(0.98f, 0.72f, 0.45f), std::min(1.f, v * 1.3f));
        const Color sky = night.Mix(morning, dawn);
        for (int x = 0; x < kWidth; ++x) {
            Color col = sky;
            // Pixels whose hash passes 0.9975 become stars that twinkle with a phase set by x and
            // vanish as dawn rises.
            if (gen::Hash01(x, y, 3) > 0.9975f)
                col = col.Mix(Color(1, 1, 0.9f), (1 - dawn) * (0.5f + 0.5f * std::sin(t * 3 + x)));
            const float sunDistance = std::hypot(x - 400.f, y - sunY);
            // The sun's glow falls off exponentially over about 90 px and grows with dawn.
            col = col.Mix(Color(1.0f, 0.85f, 0.5f), 0.5f * std::exp(-sunDistance / 90) * dawn);
            if (sunDistance < 34)
                col = col.Mix(Color(1.0f, 0.93f, 0.7f), Smooth(34, 32, sunDistance) * (0.3f + 0.7f * dawn));
            c.Blend(x, y, col, 1);
        }
    }
    // the land is lit from night blue to day by drawing it over a darkened copy
    const float light = 0.25f + 0.75f * dawn;
    // Darkens a copy of the layer by light and draws that copy, so the stored layers stay unlit
    // for the next frame.
    auto lit = [&](const Canvas& layer, const gen::Xf& xf) {
        Canvas tinted(kWidth, kHeight);
        tinted.Draw(layer, gen::Xf());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                tinted.Darken(x, y, light);
        c.Draw(tinted, xf);
    };
    lit(s.far, gen::Xf());
    // The tower starts 150 px lower, its full height, and rises into place; the near hill drawn
    // after it covers its lower part.
    lit(s.tower, gen::Xf::Translate(0, 150 * (1 - towerRise)));
    lit(s.near, gen::Xf());
    if (titleAlpha > 0)
        c.Draw(s.title, gen::Xf::Translate(0, 8 * (1 - titleAlpha)), titleAlpha);
    const std::vector<uint8_t> px = c.Rgba8(0, 0, kWidth, kHeight);
    // Scales RGB by fade and forces alpha to opaque.
    for (size_t i = 0; i < px.size(); i += 4) {
        rgba[i] = uint8_t(px[i] * fade);
        rgba[i + 1] = uint8_t(px[i + 1] * fade);
        rgba[i + 2] = uint8_t(px[i + 2] * fade);
        rgba[i + 3] = 255;
    }
}

// A slow pad moving from A minor to C major, and a bell as the title appears; stereo.
std::vector<float> MakeSoundTrack()
{
    // 264600 stereo frames, stored interleaved as left, right.
    const int frames = static_cast<int>(kSeconds * kSampleRate);
    std::vector<float> samples(size_t(frames) * 2);
    // Each voice glides from its minor frequency to its major one as change goes from 0 to 1.
    const float minor[] = {220.0f, 261.63f, 329.63f, 440.0f};
    const float major[] = {261.63f, 329.63f, 392.0f, 523.25f};
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float change = Smooth(2.5f, 4.0f, t);
        const float envelope = Smooth(0.0f, 1.5f, t) * (1 - Smooth(5.0f, 6.0f, t));
        float left = 0, right = 0;
        for (int n = 0; n < 4; ++n) {
            const float f = minor[n] + (major[n] - minor[n]) * change;
            // A slow ±0.3% vibrato at 0.3 to 0.6 Hz, a different rate for each voice.
            const float wobble = 1 + 0.003f * std::sin(2 * kPi * (0.3f + 0.1f * n) * t);
            // The octave overtone at 0.3 does not take the vibrato.
            const float tone = std::sin(2 * kPi * f * wobble * t) + 0.3f * std::sin(4 * kPi * f * t);
            // Odd voices lean right and even voices lean left.
            left += tone * (n % 2 ? 0.6f : 1.0f);
            right += tone * (n % 2 ? 1.0f : 0.6f);
        }
        float bell = 0;
        // The bell starts at 3.4 s, together with the title's fade-in, and falls by a factor e
        // every 0.4 s. It is not scaled by envelope.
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
    // gen-video --frame <seconds> <png file> <font folder>: one frame, for the documentation
    if (argc == 5 && std::string(argv[1]) == "--frame") {
        // argv[2] is in seconds: 2.5 becomes frame 62.
        Scene scene;
        if (!PaintScene(scene, argv[4])) {
            std::fprintf(stderr, "gen-video: cannot render the title with %s/DejaVuSerif-Bold.ttf\n", argv[4]);
            return 1;
        }
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        DrawFrame(scene, static_cast<int>(std::atof(argv[2]) * kFps), rgba);
        return gen::WritePng(argv[3], kWidth, kHeight, rgba) ? 0 : 1;
    }
    // In the normal mode, the output goes to <data root>/td/video.
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-video <data root> <folder of the DejaVu fonts>\n"
                             "       gen-video --frame <seconds> <png file> <folder of the DejaVu fonts>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "td" / "video";
    Scene scene;
    if (!PaintScene(scene, argv[2])) {
        std::fprintf(stderr, "gen-video: cannot render the title with %s/DejaVuSerif-Bold.ttf\n", argv[2]);
        return 1;
    }
    const std::vector<float> sound = MakeSoundTrack();
    // 1764 stereo frames per video frame, so the 150 frames use exactly the whole 264600-frame
    // track.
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
        DrawFrame(scene, frame, rgba);
        writer.AddFrame(rgba.data(), kWidth * 4);
        // The offset is doubled because sound is interleaved stereo.
        writer.AddAudio(&sound[size_t(frame) * samplesPerFrame * 2], samplesPerFrame);
    }

    // A second writer, given only the sample rate, takes the whole track in one call; its output
    // becomes intro.ogg.
    video::TheoraWriter soundOnly;
    video::TheoraWriter::Settings soundSettings;
    soundSettings.sampleRate = kSampleRate;
    soundOnly.Begin(soundSettings);
    soundOnly.AddAudio(sound.data(), static_cast<int>(sound.size() / 2));

    // The video is written first; if that write fails, short-circuiting skips intro.ogg and main
    // returns 1.
    if (!gen::WriteBytes(folder / "intro.ogv", writer.Finish()) ||
        !gen::WriteBytes(folder / "intro.ogg", soundOnly.Finish())) {
        std::fprintf(stderr, "gen-video: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
