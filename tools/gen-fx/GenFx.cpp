// Draws the particle atlas used by the effect library: a 4 × 4 grid of 64 × 64
// cells, white shapes on transparent ground (effects tint them through their
// colour curves). Cell order is documented in docs/particles.md.
#include "GenOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Atlas geometry is 16 cells of 64 px on a 256 px square image, and main indexes shapes by cell
// number.
constexpr int kCell = 64;
constexpr int kGrid = 4;
constexpr int kSize = kCell * kGrid;
constexpr float kPi = 3.14159265f;

// Smooth value noise in [0, 1] for the smoke puff.
float Noise(float x, float y)
{
    // Hashes an integer lattice corner to [0, 1] from the low 16 bits of the mixed value, so the
    // same corner always gives the same height and the atlas is reproducible.
    auto hash = [](int ix, int iy) {
        uint32_t h = static_cast<uint32_t>(ix) * 374761393u + static_cast<uint32_t>(iy) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // Smoothstep weights: fx = 0.25 gives 0.0625 * 2.5 = 0.15625, and fx = 0.5 gives 0.5. The four
    // corner values are then blended bilinearly with these weights.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
    const float bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Coverage of a shape with signed distance d (negative inside), anti-aliased over one pixel.
float Inside(float d)
{
    // d = -0.5 gives 1, the edge itself (d = 0) gives 0.5, and d = 0.5 gives 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float Segment(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // t is the projection of the point onto the segment, clamped to [0, 1] so that points past
    // either end measure to that endpoint.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t);
}

// A bird seen from afar: two wing strokes from the body, raised by `lift` (-1 down .. 1 up).
float Bird(float x, float y, float lift)
{
    // Image y grows downward, so lift 1 puts the wing tips at y = -14, above the body. Each wing
    // bends at x = ±12, at 60 % of the tip height.
    const float tipY = -lift * 14.0f;
    const float wing = std::min({Segment(x, y, 0, 2, -12, tipY * 0.6f + 1), Segment(x, y, -12, tipY * 0.6f + 1, -24, tipY),
                                 Segment(x, y, 0, 2, 12, tipY * 0.6f + 1), Segment(x, y, 12, tipY * 0.6f + 1, 24, tipY)});
    const float body = std::hypot(x / 1.6f, (y - 3) / 1.0f) - 3.0f;
    // Taking the minimum unites the wing strokes (thickened to 2.2 px) with the small elliptical
    // body.
    return Inside(std::min(wing - 2.2f, body));
}

// Shape of each cell: (x, y) relative to the cell centre in pixels → (brightness, alpha).
using Shape = std::function<std::pair<float, float>(float, float)>;

// The list must hold exactly kGrid * kGrid entries in cell order, because main calls shapes[cell]
// for every cell. Each entry returns brightness and alpha.
std::vector<Shape> Shapes()
{
    auto radius = [](float x, float y) { return std::hypot(x, y); };
    return {
        // 0 soft glow
        [=](float x, float y) { float r = radius(x, y) / 30; return std::pair{1.0f, std::pow(std::max(0.0f, 1 - r), 2.0f)}; },
        // 1 spark: bright core, short falloff
        [=](float x, float y) { float r = radius(x, y); return std::pair{1.0f, std::clamp(1.3f - r / 10, 0.0f, 1.0f) * std::exp(-r / 14)}; },
        // 2 four-pointed sparkle
        [=](float x, float y) {
            const float ax = std::fabs(x), ay = std::fabs(y);
            // Each ray is a narrow exponential band along one axis that fades linearly to zero at
            // 30 px. The exp(-r/5) core is added and capped at 1.
            const float rays = std::max(std::exp(-ay / 1.6f) * std::max(0.0f, 1 - ax / 30), std::exp(-ax / 1.6f) * std::max(0.0f, 1 - ay / 30));
            return std::pair{1.0f, std::min(1.0f, rays + std::exp(-radius(x, y) / 5))};
        },
        // 3 ring
        [=](float x, float y) { float d = std::fabs(radius(x, y) - 22); return std::pair{1.0f, std::exp(-d * d / 10)}; },
        // 4 smoke puff
        [=](float x, float y) {
            // Two octaves are mixed 60/40. The +10 offset moves the coarse octave to other lattice
            // cells than the fine one.
            const float n = Noise(x / 9 + 10, y / 9 + 10) * 0.6f + Noise(x / 4.5f, y / 4.5f) * 0.4f;
            const float edge = std::clamp(1 - radius(x, y) / 29, 0.0f, 1.0f);
            // The -0.1 clears thin noise near the rim, which gives a ragged edge instead of a
            // perfect disc.
            return std::pair{0.75f + 0.25f * n, std::clamp(edge * (0.55f + 0.9f * n) * 1.1f - 0.1f, 0.0f, 1.0f)};
        },
        // 5 flame tongue (pointing up)
        [=](float x, float y) {
            // The half-width grows as a square root from 0 at y = -28 to 14 px at y = 22, so the
            // tip is at the top. Alpha ramps up over 8 px inside the box edge.
            const float w = 14 * std::sqrt(std::clamp((y + 28) / 50, 0.0f, 1.0f));
            const float d = std::max(std::fabs(x) - w, std::fabs(y - 1) - 27);
            return std::pair{1.0f, std::clamp(-d / 8, 0.0f, 1.0f)};
        },
        // 6 snowflake
        [=](float x, float y) {
            float d = 1e9f;
            for (int i = 0; i < 6; ++i) {
                // Six arms of 26 px at 60° steps. Each arm has two 8 px side branches starting 15
                // px out, turned ±0.8 radians from the arm.
                const float a = i * kPi / 3, c = std::cos(a), s = std::sin(a);
                d = std::min(d, Segment(x, y, 0, 0, c * 26, s * 26));
                d = std::min(d, Segment(x, y, c * 15, s * 15, c * 15 + std::cos(a + 0.8f) * 8, s * 15 + std::sin(a + 0.8f) * 8));
                d = std::min(d, Segment(x, y, c * 15, s * 15, c * 15 + std::cos(a - 0.8f) * 8, s * 15 + std::sin(a - 0.8f) * 8));
            }
            return std::pair{1.0f, Inside(d - 2.0f)};
        },
        // 7 leaf
        [=](float x, float y) {
            // The point is rotated 45°, and then an ellipse with semi-axes 26 and 11 is tested.
            // Multiplying d by 11 turns the normalised distance into roughly pixels across the
            // narrow axis.
            const float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
            const float d = std::hypot(u / 26, v / 11) - 1;
            const float vein = std::fabs(v) < 1.0f && std::fabs(u) < 24 ? 0.7f : 1.0f;
            return std::pair{vein, Inside(d * 11)};
        },
        // 8-11 bird flapping: up, middle, down, middle
        [=](float x, float y) { return std::pair{1.0f, Bird(x, y, 1.0f)}; },
        [=](float x, float y) { return std::pair{1.0f, Bird(x, y, 0.2f)}; },
        [=](float x, float y) { return std::pair{1.0f, Bird(x, y, -0.7f)}; },
        [=](float x, float y) { return std::pair{1.0f, Bird(x, y, 0.2f)}; },
        // 12 bubble: thin rim and a highlight
        [=](float x, float y) {
            const float r = radius(x, y);
            // A Gaussian rim at radius 24 plus a faint 0.15 fill inside it. The highlight sits 9
            // px up and left of the centre.
            const float rim = std::exp(-std::pow(r - 24, 2.0f) / 6) + 0.15f * (r < 24);
            const float shine = std::exp(-(std::pow(x + 9, 2.0f) + std::pow(y + 9, 2.0f)) / 18);
            return std::pair{1.0f, std::min(1.0f, rim + shine)};
        },
        // 13 streak (horizontal, for trails aligned with their motion)
        [=](float x, float y) { return std::pair{1.0f, std::exp(-y * y / 8) * std::max(0.0f, 1 - std::fabs(x) / 31)}; },
        // 14 rock shard
        [=](float x, float y) {
            // The shard is the intersection of three slanted slabs (maximum of their distances).
            // Shade brightens toward the top-left, where -x-y is large.
            const float d = std::max({std::fabs(x * 0.9f + y * 0.3f) - 16, std::fabs(y * 0.95f - x * 0.35f) - 13, std::fabs(x + y) * 0.7f - 17});
            const float shade = 0.65f + 0.35f * std::clamp((-x - y) / 30 + 0.5f, 0.0f, 1.0f);
            return std::pair{shade, Inside(d)};
        },
        // 15 cross sparkle (plus sign, soft)
        [=](float x, float y) {
            const float ax = std::fabs(x), ay = std::fabs(y);
            const float bar = std::max(std::exp(-ay * ay / 12) * std::max(0.0f, 1 - ax / 26), std::exp(-ax * ax / 12) * std::max(0.0f, 1 - ay / 26));
            return std::pair{1.0f, bar};
        },
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-fx <output folder>\n");
        return 2;
    }
    const std::vector<Shape> shapes = Shapes();
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4, 0);
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
        const int cx = (cell % kGrid) * kCell, cy = (cell / kGrid) * kCell;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Four samples per pixel, and a clear one-pixel border so neighbours never bleed in.
                float bright = 0, alpha = 0;
                for (int s = 0; s < 4; ++s) {
                    // Sub-samples sit at 0.25 and 0.75 of the pixel, relative to the cell centre.
                    // For example, x = 0 with s = 0 gives -31.75.
                    const float px = x + 0.25f + 0.5f * (s & 1) - kCell / 2.0f;
                    const float py = y + 0.25f + 0.5f * (s >> 1) - kCell / 2.0f;
                    const auto [b, a] = shapes[cell](px, py);
                    bright += b * a;
                    alpha += a;
                }
                alpha *= 0.25f;
                // Brightness is averaged weighted by alpha, so transparent samples do not darken
                // the colour. Fully transparent pixels stay white.
                const float shade = alpha > 0 ? bright * 0.25f / alpha : 1.0f;
                // The border is cleared after the shade is computed, so border pixels keep their
                // colour with zero alpha.
                if (x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1) alpha = 0;
                uint8_t* out = &pixels[(size_t(cy + y) * kSize + cx + x) * 4];
                // Adding 0.5 before truncating rounds to the nearest byte value.
                out[0] = out[1] = out[2] = static_cast<uint8_t>(std::clamp(shade, 0.0f, 1.0f) * 255 + 0.5f);
                out[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
            }
        }
    }
    // WritePng creates the output folder if it is missing.
    const std::filesystem::path file = std::filesystem::path(argv[1]) / "particles.png";
    if (!gen::WritePng(file, kSize, kSize, pixels)) {
        std::fprintf(stderr, "gen-fx: cannot write %s\n", file.string().c_str());
        return 1;
    }
    return 0;
}
