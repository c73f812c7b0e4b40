// Level backgrounds. Each normal level file is read for its points, links, build spots and
// artwork folder; the background is painted along the level's own roads: grass from layered
// noise, a road with soft banks, a darker rim and wheel ruts following every link's curve, and
// woods of three tree species, bushes, rocks and small ground details scattered where they do
// not cover a road or a build spot. The episode picks the setting (meadow, ashen autumn,
// winter). Hardcore levels name the same artwork folders.
#include "Art.h"

#include <tinyxml2.h>

#include <cstdio>
#include <map>

namespace art {
namespace {

constexpr int kW = 1366, kH = 768, kLeft = -171;

struct Level {
    std::map<int, Vec> points;
    struct Link {
        int s, e;
        Vec k;
    };
    std::vector<Link> links;
    std::vector<Vec> spots;
    std::string folder;   // below the data root
    int episode = 1;
};

bool ReadLevel(const std::filesystem::path& file, Level& lv)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.string().c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map)
        return false;
    if (const auto* li = map->FirstChildElement("li"); li && li->GetText()) {
        const std::string text = li->GetText();
        const size_t at = text.rfind("/td/data/");
        if (at == std::string::npos)
            return false;
        const std::string rel = "td/data/" + text.substr(at + 9);
        lv.folder = rel.substr(0, rel.find_last_of("/\\"));
    }
    if (const auto* pts = map->FirstChildElement("points"))
        for (const auto* p = pts->FirstChildElement(); p; p = p->NextSiblingElement())
            lv.points[p->IntAttribute("id")] = {p->FloatAttribute("x"), p->FloatAttribute("y")};
    if (const auto* links = map->FirstChildElement("links"))
        for (const auto* l = links->FirstChildElement(); l; l = l->NextSiblingElement())
            lv.links.push_back({l->IntAttribute("sid"), l->IntAttribute("eid"), {l->FloatAttribute("anchor_x"), l->FloatAttribute("anchor_y")}});
    if (const auto* spots = map->FirstChildElement("spots"))
        for (const auto* s = spots->FirstChildElement(); s; s = s->NextSiblingElement())
            lv.spots.push_back({s->FloatAttribute("x"), s->FloatAttribute("y")});
    return !lv.folder.empty();
}

// One setting per episode: ground, road and three tree species, kept darker and less saturated
// than the sprites so that towers, enemies and the road read first.
struct Palette {
    Color grassDark, grassLight, dirt, dirtDark, rock, trunk;
    Color leaf[3], leafDark[3];
    Color speck[3];      // small ground colours: flowers, leaves, ice glints
    float snow;          // 0: none; 1: snow on trees, rocks and ground details
};

const Palette kGreen{Color::Hex(0x41682c), Color::Hex(0x7a9c45), Color::Hex(0xd2b27e), Color::Hex(0x8a6a44),
                     Color::Hex(0x9a968a), Color::Hex(0x6a4a2a),
                     {Color::Hex(0x4f8f3a), Color::Hex(0x2f6a44), Color::Hex(0x8ab450)},
                     {Color::Hex(0x2f5a28), Color::Hex(0x1a3a26), Color::Hex(0x4a6a2a)},
                     {Color::Hex(0xfff0a0), Color::Hex(0xf2a0c8), Color::Hex(0xffffff)}, 0};
const Palette kAsh{Color::Hex(0x5a5238), Color::Hex(0x8a7e52), Color::Hex(0xc2a888), Color::Hex(0x6e5a48),
                   Color::Hex(0x7a7470), Color::Hex(0x4a3a30),
                   {Color::Hex(0xb0642a), Color::Hex(0x3e4a2c), Color::Hex(0x8a7a3a)},
                   {Color::Hex(0x6a3418), Color::Hex(0x222a1a), Color::Hex(0x5a4a2a)},
                   {Color::Hex(0xd87a30), Color::Hex(0xa84a22), Color::Hex(0x3a3430)}, 0};
const Palette kWinter{Color::Hex(0xa9b8c8), Color::Hex(0xdbe4ee), Color::Hex(0x8c8378), Color::Hex(0x5e564e),
                      Color::Hex(0x707880), Color::Hex(0x4a3a32),
                      {Color::Hex(0x2e5a48), Color::Hex(0x3a6a70), Color::Hex(0x8a8070)},
                      {Color::Hex(0x16302a), Color::Hex(0x1e3a44), Color::Hex(0x4a4038)},
                      {Color::Hex(0xffffff), Color::Hex(0xbfe6ff), Color::Hex(0x8aa0b4)}, 1};

const Palette& PaletteOf(int episode) { return episode == 1 ? kGreen : (episode == 2 ? kAsh : kWinter); }

float Smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

Vec Bezier(Vec a, Vec k, Vec b, float t)
{
    const float u = 1 - t;
    return {u * u * a.x + 2 * t * u * k.x + t * t * b.x, u * u * a.y + 2 * t * u * k.y + t * t * b.y};
}

// Distance from every pixel to the nearest road centre line, up to a cut-off.
std::vector<float> RoadDistance(const Level& lv, float cutoff)
{
    std::vector<float> dist(size_t(kW) * kH, cutoff);
    for (const Level::Link& l : lv.links) {
        const auto a = lv.points.find(l.s), b = lv.points.find(l.e);
        if (a == lv.points.end() || b == lv.points.end())
            continue;
        const float approx = std::hypot(b->second.x - a->second.x, b->second.y - a->second.y) * 1.3f + 10;
        const int steps = int(approx / 3);
        for (int i = 0; i <= steps; ++i) {
            const Vec p = Bezier(a->second, l.k, b->second, i / float(steps));
            const float px = p.x - kLeft, py = p.y;
            const int x0 = std::max(0, int(px - cutoff)), x1 = std::min(kW - 1, int(px + cutoff));
            const int y0 = std::max(0, int(py - cutoff)), y1 = std::min(kH - 1, int(py + cutoff));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    float& d = dist[size_t(y) * kW + x];
                    d = std::min(d, std::hypot(x + 0.5f - px, y + 0.5f - py));
                }
        }
    }
    return dist;
}

void Shadow(Canvas& c, float x, float y, float w, float h) { c.Flat(Ellipse(x + w * 0.45f, y + 2, w, h), Color(0.03f, 0.05f, 0.02f, 0.33f), 4); }

// Broad-leaved tree: a crown of overlapping blobs on a short trunk.
void RoundTree(Canvas& c, float x, float y, float s, const Palette& pal, uint32_t seed)
{
    const Color leaf = pal.leaf[0], dark = pal.leafDark[0];
    Shadow(c, x, y, 28 * s, 9 * s);
    c.Fill(Box(x, y - 12 * s, 8 * s, 26 * s, 2), Paint(pal.trunk, 1.5f));
    const float blobs[5][3] = {{-12, -30, 15}, {12, -32, 15}, {0, -46, 17}, {-6, -58, 12}, {8, -56, 11}};
    for (int i = 0; i < 5; ++i) {
        const float j = Hash01(int(x), i, seed) * 4 - 2;
        c.Fill(Circle(x + (blobs[i][0] + j) * s, y + blobs[i][1] * s, blobs[i][2] * s),
               Style{leaf.Mix(dark, 0.25f * (i % 2)), dark.Scaled(0.55f), 1.8f, 0.7f, 0.35f, 8 * s, 1.2f});
    }
    c.Flat(Circle(x - 4 * s, y - 52 * s, 6 * s), leaf.Scaled(1.25f).WithAlpha(0.5f), 3);
    if (pal.snow > 0)   // snow lying on the top of the crown
        for (int i = 2; i < 5; ++i)
            c.Fill(Ellipse(x + blobs[i][0] * s, y + (blobs[i][1] - blobs[i][2] * 0.55f) * s, blobs[i][2] * 0.75f * s, blobs[i][2] * 0.35f * s),
                   Style{Color(0.95f, 0.97f, 1), Color(0.55f, 0.62f, 0.7f), 1, 0.4f, 0.1f, 3, 1});
}

// Conifer: three stacked skirts of needles, snow-capped in winter.
void Conifer(Canvas& c, float x, float y, float s, const Palette& pal, uint32_t seed)
{
    const Color leaf = pal.leaf[1], dark = pal.leafDark[1];
    Shadow(c, x, y, 20 * s, 7 * s);
    c.Fill(Box(x, y - 6 * s, 6 * s, 14 * s, 1.5f), Paint(pal.trunk, 1.3f));
    const float lean = Hash01(int(x), int(y), seed + 3) * 4 - 2;
    for (int i = 0; i < 3; ++i) {
        const float base = y - 8 * s - i * 17 * s, w = (22 - i * 5) * s, h = (30 - i * 3) * s;
        c.Fill(Polygon({{x - w, base}, {x + lean * i * s, base - h}, {x + w, base}, {x + w * 0.4f, base + 4 * s}, {x - w * 0.4f, base + 4 * s}}),
               Style{leaf.Mix(dark, 0.2f * i), dark.Scaled(0.5f), 1.6f, 0.8f, 0.3f, 6 * s, 1.1f});
        if (pal.snow > 0)
            c.Fill(Polygon({{x - w * 0.55f, base - h * 0.45f}, {x + lean * i * s, base - h}, {x + w * 0.55f, base - h * 0.45f},
                            {x + w * 0.2f, base - h * 0.38f}, {x - w * 0.15f, base - h * 0.48f}}),
                   Style{Color(0.93f, 0.96f, 1), Color(0.55f, 0.62f, 0.7f), 1, 0.4f, 0.1f, 3, 1});
    }
}

// Slender tree: a pale forked trunk with a few small leaf clusters (bare in winter).
void Slender(Canvas& c, float x, float y, float s, const Palette& pal, uint32_t seed)
{
    const Color bark = pal.snow > 0 ? Color::Hex(0xe8e4dc) : (pal.leaf[2].r > 0.5f ? Color::Hex(0xe6e0d2) : pal.trunk.Scaled(1.3f));
    Shadow(c, x, y, 18 * s, 6 * s);
    const float bend = Hash01(int(x), int(y), seed + 11) * 10 - 5;
    const Vec top{x + bend * s, y - 60 * s};
    c.Fill(Capsule({x, y}, top, 3.6f * s, 2 * s), Style{bark, bark.Scaled(0.35f), 1.4f, 0.5f, 0.2f, 3, 1});
    for (int i = 0; i < 3; ++i)
        c.Flat(Box(x + bend * s * (0.2f + i * 0.25f), y - (14 + i * 15) * s, 5 * s, 1.6f * s, 0.5f), bark.Scaled(0.3f));
    const Vec forks[3] = {{-14, -44}, {13, -50}, {-6, -66}};
    for (const Vec& f : forks) {
        const Vec from{x + bend * s * 0.6f, y - 38 * s};
        const Vec to{x + f.x * s + bend * s * 0.5f, y + f.y * s};
        c.Fill(Capsule(from, to, 1.6f * s, 1 * s), Style{bark.Scaled(0.85f), bark.Scaled(0.3f), 1.1f, 0.3f, 0, 2, 1});
        if (pal.snow > 0)
            c.Flat(Capsule({from.x, from.y - 1.5f * s}, {to.x, to.y - 1.5f * s}, 0.9f * s), Color(0.97f, 0.98f, 1));
        else
            for (int k = 0; k < 3; ++k)
                c.Fill(Circle(to.x + (k - 1) * 6 * s, to.y - (k % 2) * 5 * s, 7 * s),
                       Style{pal.leaf[2].Mix(pal.leafDark[2], 0.3f * k), pal.leafDark[2].Scaled(0.5f), 1.3f, 0.6f, 0.3f, 4 * s, 1});
    }
}

void Bush(Canvas& c, float x, float y, float s, const Palette& pal)
{
    Shadow(c, x - 4 * s, y, 18 * s, 6 * s);
    for (int i = 0; i < 3; ++i)
        c.Fill(Circle(x + (i - 1) * 9 * s, y - 8 * s - (i == 1) * 4 * s, 9 * s),
               Style{pal.leaf[0].Scaled(0.85f), pal.leafDark[0].Scaled(0.55f), 1.5f, 0.7f, 0.3f, 5 * s, 1.2f});
    if (pal.snow > 0)
        c.Fill(Ellipse(x, y - 15 * s, 14 * s, 4 * s), Paint(Color(0.95f, 0.97f, 1), 1));
}

void Rock(Canvas& c, float x, float y, float s, const Palette& pal)
{
    c.Flat(Ellipse(x + 5 * s, y + 2, 16 * s, 5 * s), Color(0, 0, 0, 0.3f), 3);
    c.Fill(Polygon({{x - 14 * s, y}, {x - 10 * s, y - 10 * s}, {x + 2 * s, y - 14 * s}, {x + 13 * s, y - 6 * s}, {x + 12 * s, y}}),
           Style{pal.rock, pal.rock.Scaled(0.4f), 1.6f, 0.8f, 0.3f, 5 * s, 1.2f});
    if (pal.snow > 0)
        c.Fill(Polygon({{x - 10 * s, y - 9 * s}, {x + 2 * s, y - 14 * s}, {x + 11 * s, y - 7 * s}, {x + 1 * s, y - 9 * s}}),
               Paint(Color(0.95f, 0.97f, 1), 1));
}

// Small flat details scattered over the ground: tufts, flowers, fallen leaves, stumps, ice.
void GroundDetail(Canvas& c, float x, float y, float s, const Palette& pal, uint32_t h)
{
    const int kind = int(h % 4);
    if (kind == 0) {   // a tuft of grass, or of dry reeds in the snow
        const Color blade = pal.snow > 0 ? Color::Hex(0x8a7a5a) : pal.grassDark.Scaled(0.8f);
        for (int i = 0; i < 5; ++i) {
            const float a = (i - 2) * 0.35f;
            c.Flat(Capsule({x + i * 2 * s - 4 * s, y}, {x + std::sin(a) * 10 * s + i * 2 * s - 4 * s, y - (8 + (i % 2) * 4) * s}, 0.9f * s), blade);
        }
    } else if (kind == 1) {   // a cluster of flowers, leaves or glints
        for (int i = 0; i < 5; ++i) {
            const float dx = Hash01(int(x), i, h) * 18 - 9, dy = Hash01(int(y), i, h + 1) * 8 - 4;
            const Color col = pal.speck[(h >> 4) % 3];
            if (pal.snow > 0)
                c.Flat(Ellipse(x + dx * s, y + dy * s, 3 * s, 1.2f * s), col.WithAlpha(0.8f));
            else
                c.Fill(Circle(x + dx * s, y + dy * s, 2.2f * s), Style{col, col.Scaled(0.45f), 0.8f, 0.3f, 0, 1, 1});
        }
    } else if (kind == 2) {   // a stump or, in the snow, a drift
        if (pal.snow > 0) {
            c.Fill(Ellipse(x, y, 22 * s, 7 * s), Style{Color(0.96f, 0.98f, 1), Color(0.7f, 0.76f, 0.84f), 1.2f, 0.6f, 0.2f, 4, 2});
        } else {
            Shadow(c, x, y, 10 * s, 4 * s);
            c.Fill(Box(x, y - 5 * s, 12 * s, 10 * s, 2), Paint(pal.trunk));
            c.Fill(Ellipse(x, y - 10 * s, 6 * s, 2.5f * s), Paint(pal.trunk.Scaled(1.5f), 1));
        }
    } else {   // a flat patch: a frozen puddle, or darker earth with pebbles
        if (pal.snow > 0) {
            c.Fill(Ellipse(x, y, 20 * s, 8 * s, 8), Style{Color::Hex(0xb4d8f0), Color(0.5f, 0.62f, 0.75f), 1.2f, -0.4f, 0, 1, 1.5f});
            c.Flat(Capsule({x - 8 * s, y - 2 * s}, {x + 2 * s, y - 4 * s}, 1 * s), Color(1, 1, 1, 0.8f));
        } else {
            for (int i = 0; i < 4; ++i)
                c.Fill(Circle(x + (Hash01(int(x), i, h + 5) * 20 - 10) * s, y + (Hash01(int(y), i, h + 6) * 8 - 4) * s, (1.5f + i % 2) * s),
                       Paint(pal.rock.Scaled(0.9f + 0.1f * i), 0.8f));
        }
    }
}

bool PaintLevel(const Level& lv, const std::filesystem::path& root, uint32_t seed)
{
    const Palette& pal = PaletteOf(lv.episode);
    const std::vector<float> dist = RoadDistance(lv, 80);
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float n = Fbm(x / 210.f, y / 210.f, seed);
            const float n2 = Fbm(x / 23.f, y / 23.f, seed + 7, 3);
            Color g = pal.grassDark.Mix(pal.grassLight, std::clamp(n * 1.4f - 0.2f, 0.f, 1.f));
            g = g.Scaled(0.9f + 0.2f * n2);
            const float d = dist[size_t(y) * kW + x];
            // the ground darkens towards the road's banks, so the road stands out as a lit band
            g = g.Scaled(1 - 0.26f * (1 - Smooth(30, 56, d)));
            const float dn = Fbm(x / 14.f, y / 14.f, seed + 13, 3);
            Color road = pal.dirt.Mix(pal.dirtDark, std::clamp(dn * 0.8f - 0.1f, 0.f, 1.f) * 0.6f);
            const float rut = 1 - Smooth(1.5f, 4.f, std::fabs(d - 13));
            road = road.Scaled(1 - 0.2f * rut);
            // a darker rim where the road meets the ground
            const float rim = 1 - Smooth(2.f, 5.f, std::fabs(d - (29 + 4 * n2)));
            road = road.Scaled(1 - 0.25f * rim);
            const float edge = Smooth(27 + 5 * n2, 33 + 4 * n2, d);   // 0 on the road, 1 on grass
            Color col = road.Mix(g, edge);
            // sunlight from the top left, darker corners
            const float vx = (x - kW * 0.5f) / (kW * 0.5f), vy = (y - kH * 0.5f) / (kH * 0.5f);
            const float light = 1.06f - 0.1f * (x / float(kW) + y / float(kH)) * 0.5f - 0.18f * std::max(0.f, vx * vx + vy * vy - 0.5f);
            col = col.Scaled(light);
            c.Blend(x, y, col, 1);
            // speckles: small colour on the ground, pebbles on the road
            const uint32_t h = Hash(x, y, seed + 99);
            if ((h & 1023) == 0 && edge > 0.9f)
                c.Blend(x, y, pal.speck[(h >> 10) % 3], 0.9f);
            else if ((h & 511) == 1 && edge < 0.2f)
                c.Blend(x, y, pal.dirtDark.Scaled(0.8f), 0.8f);
        }
    // decorations on a jittered grid, painted top to bottom so nearer ones overlap: three tree
    // species, bushes and rocks away from the roads and spots, flat details closer in
    enum Kind { kRound, kConifer, kSlender, kBush, kRock, kDetail };
    struct Deco {
        float x, y, s;
        Kind kind;
        uint32_t h;
    };
    // each setting favours its own species: meadow oaks, autumn conifers and birches, winter pines
    const float mix[3][3] = {{0.55f, 0.2f, 0.25f}, {0.4f, 0.3f, 0.3f}, {0.1f, 0.65f, 0.25f}};
    const float* m = mix[std::clamp(lv.episode - 1, 0, 2)];
    std::vector<Deco> decos;
    constexpr int kCell = 48;
    for (int gy = 0; gy < kH / kCell + 1; ++gy)
        for (int gx = 0; gx < kW / kCell + 1; ++gx) {
            const float r = Hash01(gx, gy, seed + 5);
            const float x = gx * kCell + Hash01(gx, gy, seed + 6) * 36 + 6, y = gy * kCell + Hash01(gx, gy, seed + 8) * 36 + 6;
            if (x >= kW || y >= kH || r < 0.18f)
                continue;
            const float d = dist[size_t(std::min(kH - 1, int(y))) * kW + std::min(kW - 1, int(x))];
            float nearSpot = 1e9f;
            for (const Vec& s : lv.spots)
                nearSpot = std::min(nearSpot, std::hypot(s.x - kLeft - x, s.y - y));
            const uint32_t h = Hash(gx, gy, seed + 17);
            const float size = 0.8f + Hash01(gx, gy, seed + 9) * 0.5f;
            // woods gather where the large-scale noise is high, clearings elsewhere
            const float wood = Fbm(x / 260.f, y / 260.f, seed + 23);
            if (d >= 62 && nearSpot >= 70 && r > 0.7f - wood * 0.32f) {
                const float pick = Hash01(gx, gy, seed + 31);
                const Kind k = pick < m[0] ? kRound : (pick < m[0] + m[1] ? kConifer : kSlender);
                decos.push_back({x, y, size, r > 0.93f ? kRock : (r < 0.5f ? kBush : k), h});
            } else if (d >= 40 && nearSpot >= 48 && r < 0.5f) {
                decos.push_back({x, y, size * 0.9f, r < 0.3f ? kDetail : (r < 0.4f ? kRock : kBush), h});
            }
        }
    std::stable_sort(decos.begin(), decos.end(), [](const Deco& a, const Deco& b) { return a.y < b.y; });
    for (const Deco& d : decos) {
        switch (d.kind) {
        case kRound: RoundTree(c, d.x, d.y, d.s, pal, seed); break;
        case kConifer: Conifer(c, d.x, d.y, d.s, pal, seed); break;
        case kSlender: Slender(c, d.x, d.y, d.s, pal, seed); break;
        case kBush: Bush(c, d.x, d.y, d.s * 0.9f, pal); break;
        case kRock: Rock(c, d.x, d.y, d.s * 0.8f, pal); break;
        case kDetail: GroundDetail(c, d.x, d.y, d.s, pal, d.h); break;
        }
    }
    LayoutWriter out(root / lv.folder);
    bool ok = out.AddImage("back", c, kLeft, 0, false);
    // ambient effect anchors: above the first trees inside the visible area
    int fx = 0;
    for (const Deco& d : decos)
        if (d.kind <= kSlender && d.x + kLeft > 40 && d.x + kLeft < 980 && d.y > 120 && fx < 2)
            ok = out.AddPoint("fx/p" + std::to_string(fx++), int(d.x + kLeft), int(d.y - 50)) && ok;
    return out.Finish() && ok;
}

} // namespace

bool PaintLevel(const std::filesystem::path& file, const std::filesystem::path& root)
{
    Level lv;
    if (!ReadLevel(file, lv)) {
        std::fprintf(stderr, "gen-art: cannot read level %s\n", file.string().c_str());
        return false;
    }
    int e = 1, l = 1;
    std::sscanf(file.filename().string().c_str(), "level_%d_%d", &e, &l);
    lv.episode = e;
    // the seed comes from the level's own address, so a level paints the same whatever else exists
    return PaintLevel(lv, root, uint32_t(e * 100 + l) * 7919u + 3);
}

bool PaintLevels(const std::filesystem::path& sources, const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sources / "levels_normal", ec))
        if (e.path().extension() == ".xml")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = !files.empty();
    for (const auto& f : files)
        ok = PaintLevel(f, root) && ok;
    return ok;
}

} // namespace art
