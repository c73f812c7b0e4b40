/*
 * Holds a float RGBA buffer with premultiplied alpha, plus shapes that each provide a signed
 * distance function and a bounding box. Fill scans a shape's box widened by the outline width plus
 * 2 px, evaluates the distance at each pixel centre, turns it into an anti-aliased outline ring
 * and a shaded fill, and blends both through Blend. Draw composites another canvas through an
 * affine transform with bilinear sampling, and Rgba8 and Bounds export pixels. Hash, ValueNoise
 * and Fbm give repeatable noise from integer lattice points and a seed.
 */
#pragma once
// A small software painter for the demo art: premultiplied float RGBA pixels, shapes given as
// signed distance functions (anti-aliased by their distance), soft top-left lighting, dark
// outlines, value noise and affine copies between canvases. Everything is deterministic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace gen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static Color Hex(uint32_t rgb, float a = 1)
    {
        // Each byte maps to 0..1: Hex(0xff8000) gives r 1, g 128/255 ≈ 0.502, b 0.
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    // Only the top is clamped and alpha is kept, so k above 1 brightens up to full channel values.
    Color Scaled(float k) const { return {std::min(1.f, r * k), std::min(1.f, g * k), std::min(1.f, b * k), a}; }
    Color WithAlpha(float na) const { return {r, g, b, na}; }
    Color Mix(const Color& o, float t) const
    {
        // Linear blend of all four channels, alpha included: t 0 returns this colour and t 1
        // returns o.
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

struct Vec {
    float x = 0, y = 0;
};

// 2D affine transform: p' = (a*x + b*y + tx, c*x + d*y + ty).
struct Xf {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Xf Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Xf Rotate(float deg)
    {
        const float r = deg * 3.14159265f / 180.f;
        // With y pointing down, a positive angle turns points clockwise on screen.
        return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    }
    static Xf Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // this applied after o
    Xf operator*(const Xf& o) const
    {
        // The matrix product applies o first, so Translate(p) * Rotate(a) * Translate(-p) rotates
        // about p.
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vec Apply(Vec p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Xf Inverse() const
    {
        // The transform must have a nonzero determinant, since it is divided through here.
        const float det = a * d - b * c;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
};

// Deterministic hash noise.
inline uint32_t Hash(int x, int y, uint32_t seed)
{
    // Mixes the coordinates and seed with odd multipliers and xor-shifts, so neighbouring lattice
    // points get unrelated values for the same seed.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// Keeps the low 24 bits, so the result lies in [0, 1], both ends included.
inline float Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / float(0xffffff); }

inline float ValueNoise(float x, float y, uint32_t seed)
{
    // floor instead of truncation keeps negative coordinates in the right cell: x = -0.3 gives ix
    // = -1 and fx = 0.7.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // Smoothstep weights 3f² - 2f³ make the slope zero at lattice points; f = 0.5 gives 0.5 and f
    // = 0.25 gives 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corner values: lerp along x on both rows, then lerp between the
    // rows by sy.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums octaves whose frequency grows 2.03× and whose amplitude halves, each with its own seed.
// Dividing by the amplitude total (0.9375 for 4 octaves) keeps the result in [0, 1].
inline float Fbm(float x, float y, uint32_t seed, int octaves = 4)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Shapes as signed distances in pixels (negative inside).
struct Shape {
    virtual ~Shape() = default;
    virtual float Sdf(float x, float y) const = 0;
    // Fill scans only this box plus the outline margin, so each constructor must set bounds that
    // enclose the whole shape.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;   // bounds
};

struct Circle : Shape {
    float cx, cy, r;
    Circle(float x, float y, float rr) : cx(x), cy(y), r(rr) { minX = x - r; maxX = x + r; minY = y - r; maxY = y + r; }
    float Sdf(float x, float y) const override { return std::hypot(x - cx, y - cy) - r; }
};

struct Ellipse : Shape {
    float cx, cy, rx, ry, rot;
    Ellipse(float x, float y, float a, float b, float deg = 0) : cx(x), cy(y), rx(a), ry(b), rot(deg * 3.14159265f / 180)
    {
        const float m = std::max(a, b);
        minX = x - m; maxX = x + m; minY = y - m; maxY = y + m;
    }
    float Sdf(float x, float y) const override
    {
        const float c = std::cos(rot), s = std::sin(rot);
        const float dx = x - cx, dy = y - cy;
        const float u = c * dx + s * dy, v = -s * dx + c * dy;
        // A scaled radial distance rather than an exact one: exact for circles, and for other
        // ellipses it has the right sign but is only approximate away from the edge. The bounds
        // use the larger radius on both axes, so any rotation fits inside them.
        const float k = std::hypot(u / rx, v / ry);
        return (k - 1) * std::min(rx, ry);
    }
};

struct Capsule : Shape {
    Vec a, b;
    float r0, r1;
    // A negative or omitted rb gives equal end radii; different radii make a tapered limb.
    Capsule(Vec p, Vec q, float ra, float rb = -1) : a(p), b(q), r0(ra), r1(rb < 0 ? ra : rb)
    {
        const float m = std::max(r0, r1);
        minX = std::min(p.x, q.x) - m; maxX = std::max(p.x, q.x) + m;
        minY = std::min(p.y, q.y) - m; maxY = std::max(p.y, q.y) + m;
    }
    float Sdf(float x, float y) const override
    {
        const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
        const float len2 = bx * bx + by * by;
        // h projects the point onto segment ab, clamped to the ends; a zero-length segment falls
        // back to a circle at a. The radius is interpolated with h.
        const float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.f, 1.f) : 0.f;
        return std::hypot(px - bx * h, py - by * h) - (r0 + (r1 - r0) * h);
    }
};

struct Box : Shape {
    float cx, cy, hw, hh, round, rot;
    // w and h are full sizes. The corner radius is taken off the half sizes and added back as
    // distance, so the outer size stays w by h. The bounds use the half diagonal so every rotation
    // fits.
    Box(float x, float y, float w, float h, float rnd = 0, float deg = 0)
        : cx(x), cy(y), hw(w / 2), hh(h / 2), round(rnd), rot(deg * 3.14159265f / 180)
    {
        const float m = std::hypot(hw, hh);
        minX = x - m; maxX = x + m; minY = y - m; maxY = y + m;
    }
    float Sdf(float x, float y) const override
    {
        const float c = std::cos(rot), s = std::sin(rot);
        const float dx = x - cx, dy = y - cy;
        const float u = std::fabs(c * dx + s * dy) - (hw - round), v = std::fabs(-s * dx + c * dy) - (hh - round);
        const float ox = std::max(u, 0.f), oy = std::max(v, 0.f);
        return std::hypot(ox, oy) + std::min(std::max(u, v), 0.f) - round;
    }
};

struct Polygon : Shape {
    std::vector<Vec> pts;
    explicit Polygon(std::vector<Vec> p) : pts(std::move(p))
    {
        // Starts with inverted extremes so the first vertex sets every bound.
        minX = minY = 1e9f; maxX = maxY = -1e9f;
        for (const Vec& v : pts) {
            minX = std::min(minX, v.x); maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y); maxY = std::max(maxY, v.y);
        }
    }
    float Sdf(float x, float y) const override
    {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last vertex, so the closing edge from last to first is included. The
        // distance is the minimum over all edges, and the sign comes from an even-odd count of
        // edges crossed by a ray toward +x.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec a = pts[j], b = pts[i];
            const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
            const float len2 = ex * ex + ey * ey;
            const float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
            d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * ex)
                inside = !inside;
        }
        return inside ? -d : d;
    }
};

// Fill darkens the fill by an amount that grows toward the lower right, with up to rim extra
// darkening within rimWidth of the edge; outlineWidth is the ring width outside the edge.
struct Style {
    Color fill;
    Color outline = Color(0.12f, 0.09f, 0.08f, 1);
    float outlineWidth = 2.0f;
    float shade = 0.35f;   // strength of the top-left light across the shape
    float rim = 0.25f;     // darkening towards the edge
    float rimWidth = 5.0f;
    float soft = 1.0f;     // edge softness in pixels
};

class Canvas {
public:
    // Pixels start at zero, so a new canvas is fully transparent.
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}
    int W() const { return w_; }
    int H() const { return h_; }

    void Clear(Color c)
    {
        for (size_t i = 0; i < px_.size(); i += 4) {
            px_[i] = c.r * c.a; px_[i + 1] = c.g * c.a; px_[i + 2] = c.b * c.a; px_[i + 3] = c.a;
        }
    }

    // Blends a straight colour with the given coverage (source-over).
    void Blend(int x, int y, Color c, float cov)
    {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || cov <= 0)
            return;
        // Coverage scales the alpha. Storage is premultiplied, so straight colour times a is added
        // over the old value: red at alpha 0.5 over transparent stores (0.5, 0, 0, 0.5).
        const float a = std::clamp(c.a * cov, 0.f, 1.f);
        float* p = &px_[(size_t(y) * w_ + x) * 4];
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    // Multiplies colour channels (not alpha) in place, for shadows painted onto opaque ground.
    void Darken(int x, int y, float k)
    {
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return;
        float* p = &px_[(size_t(y) * w_ + x) * 4];
        p[0] *= k; p[1] *= k; p[2] *= k;
    }

    Color Get(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return {0, 0, 0, 0};
        const float* p = &px_[(size_t(y) * w_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};   // premultiplied
    }

    void Fill(const Shape& s, const Style& st)
    {
        // A transparent outline colour turns the outline off, and Flat relies on this.
        const float ow = st.outline.a > 0 ? st.outlineWidth : 0.f;
        const int x0 = std::max(0, int(std::floor(s.minX - ow - 2))), x1 = std::min(w_ - 1, int(std::ceil(s.maxX + ow + 2)));
        const int y0 = std::max(0, int(std::floor(s.minY - ow - 2))), y1 = std::min(h_ - 1, int(std::ceil(s.maxY + ow + 2)));
        const float cx = (s.minX + s.maxX) * 0.5f, cy = (s.minY + s.maxY) * 0.5f;
        const float hw = std::max(1.f, (s.maxX - s.minX) * 0.5f), hh = std::max(1.f, (s.maxY - s.minY) * 0.5f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float d = s.Sdf(fx, fy);
                if (ow > 0) {
                    // Ring coverage is the coverage inside distance ow minus the coverage inside
                    // the shape. With soft 1 and ow 2: at d = 1 it is 1 - 0 = 1, and at d = -1 it
                    // is 1 - 1 = 0.
                    const float co = std::clamp((0.5f - (d - ow)) / st.soft, 0.f, 1.f) - std::clamp((0.5f - d) / st.soft, 0.f, 1.f);
                    if (co > 0)
                        Blend(x, y, st.outline, co);
                }
                // Coverage is 0.5 on the edge (d = 0) and reaches 1 half a softness inside. The
                // outline is blended first, so the fill's anti-aliased edge lands over the ring's
                // inner side.
                const float cf = std::clamp((0.5f - d) / st.soft, 0.f, 1.f);
                if (cf <= 0)
                    continue;
                // t is +1 toward the upper left of the box and -1 toward the lower right, so with
                // shade 0.35 the brightness factor runs from 0.825 to 1.175.
                const float t = std::clamp(-0.55f * (fx - cx) / hw - 0.85f * (fy - cy) / hh, -1.f, 1.f);
                float k = 1 + st.shade * 0.5f * t;
                if (st.rim > 0 && d > -st.rimWidth)
                    k *= 1 - st.rim * (1 - (-d / st.rimWidth));
                Blend(x, y, st.fill.Scaled(k), cf);
            }
    }

    // Plain fill without shading or outline.
    void Flat(const Shape& s, Color c, float soft = 1.0f)
    {
        Style st;
        st.fill = c;
        st.outline.a = 0;
        st.shade = 0;
        st.rim = 0;
        st.soft = soft;
        Fill(s, st);
    }

    // Soft radial glow (additive-looking through source-over with low alpha).
    void Glow(float cx, float cy, float r, Color c)
    {
        // The window is truncated to whole pixels and clipped to the canvas.
        const int x0 = std::max(0, int(cx - r)), x1 = std::min(w_ - 1, int(cx + r));
        const int y0 = std::max(0, int(cy - r)), y1 = std::min(h_ - 1, int(cy + r));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                if (d < 1)
                    Blend(x, y, c, (1 - d) * (1 - d));
            }
    }

    // Draws src through the transform (src pixel -> this canvas), bilinear, with an opacity.
    void Draw(const Canvas& src, const Xf& xf, float alpha = 1.f)
    {
        // Maps each destination pixel back into src, so every pixel in the window gets exactly one
        // sample and no gaps appear.
        const Xf inv = xf.Inverse();
        float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
        // The window is the box around the four transformed source corners, clipped to this
        // canvas.
        for (Vec c : {Vec{0, 0}, Vec{float(src.w_), 0}, Vec{0, float(src.h_)}, Vec{float(src.w_), float(src.h_)}}) {
            const Vec p = xf.Apply(c);
            minx = std::min(minx, p.x); maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y); maxy = std::max(maxy, p.y);
        }
        const int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(w_ - 1, int(std::ceil(maxx)));
        const int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(h_ - 1, int(std::ceil(maxy)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec s = inv.Apply({x + 0.5f, y + 0.5f});
                // The half-pixel shift puts sample points on pixel centres, so the identity
                // transform reads each source pixel with weight 1.
                const float sx = s.x - 0.5f, sy = s.y - 0.5f;
                const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
                const float fx = sx - ix, fy = sy - iy;
                float acc[4] = {0, 0, 0, 0};
                const float wts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
                const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    // Get returns transparent outside src, so transformed edges fade out instead
                    // of smearing.
                    const Color c = src.Get(ix + ox[k], iy + oy[k]);
                    acc[0] += c.r * wts[k]; acc[1] += c.g * wts[k]; acc[2] += c.b * wts[k]; acc[3] += c.a * wts[k];
                }
                const float a = acc[3] * alpha;
                if (a <= 0)
                    continue;
                float* p = &px_[(size_t(y) * w_ + x) * 4];
                // The source is already premultiplied, so its colour is scaled by the opacity and
                // laid over the destination with source-over.
                p[0] = acc[0] * alpha + p[0] * (1 - a);
                p[1] = acc[1] * alpha + p[1] * (1 - a);
                p[2] = acc[2] * alpha + p[2] * (1 - a);
                p[3] = a + p[3] * (1 - a);
            }
    }

    // Straight RGBA8 of a sub-rectangle.
    std::vector<uint8_t> Rgba8(int x0, int y0, int w, int h) const
    {
        // Pixels that are transparent or outside the canvas stay all zero.
        std::vector<uint8_t> out(size_t(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color c = Get(x0 + x, y0 + y);
                uint8_t* o = &out[(size_t(y) * w + x) * 4];
                if (c.a <= 0.f)
                    continue;
                // Divides out the premultiplication to store straight colour; alpha is capped at 1
                // first.
                const float a = std::min(1.f, c.a);
                o[0] = uint8_t(std::lround(std::clamp(c.r / a, 0.f, 1.f) * 255));
                o[1] = uint8_t(std::lround(std::clamp(c.g / a, 0.f, 1.f) * 255));
                o[2] = uint8_t(std::lround(std::clamp(c.b / a, 0.f, 1.f) * 255));
                o[3] = uint8_t(std::lround(a * 255));
            }
        return out;
    }

    // Smallest rectangle holding every pixel with visible alpha (empty: a 1x1 rectangle at 0,0).
    void Bounds(int& x0, int& y0, int& x1, int& y1) const
    {
        // Starts inverted so the first visible pixel sets all four values; x1 and y1 are
        // inclusive.
        x0 = w_; y0 = h_; x1 = -1; y1 = -1;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (px_[(size_t(y) * w_ + x) * 4 + 3] > 1.f / 255) {
                    x0 = std::min(x0, x); x1 = std::max(x1, x);
                    y0 = std::min(y0, y); y1 = std::max(y1, y);
                }
        if (x1 < 0) {
            x0 = y0 = 0;
            x1 = y1 = 0;
        }
    }

private:
    int w_, h_;
    std::vector<float> px_;
};

} // namespace gen
