// Level backgrounds. Each normal level file is read for its points, links, build spots and
// artwork folder; the background is painted along the level's own roads: grass from layered
// noise, a dirt road with soft banks and wheel ruts following every link's curve, and trees,
// bushes and rocks scattered where they do not cover a road or a build spot. Hardcore levels
// name the same artwork folders.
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

struct Palette {
    Color grassDark, grassLight, dirt, dirtDark, leaf, leafDark, trunk, rock;
};

const Palette kGreen{Color::Hex(0x4f7a33), Color::Hex(0x8fb04e), Color::Hex(0xc9a877), Color::Hex(0x8d6e4a),
                     Color::Hex(0x4f8f3a), Color::Hex(0x2f5a28), Color::Hex(0x6a4a2a), Color::Hex(0x9a968a)};
const Palette kAsh{Color::Hex(0x6b6446), Color::Hex(0x9a9060), Color::Hex(0xb09a80), Color::Hex(0x6e5c4c),
                   Color::Hex(0x8a7a3a), Color::Hex(0x5a4a2a), Color::Hex(0x4a3a30), Color::Hex(0x7a7470)};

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

void Tree(Canvas& c, float x, float y, float s, const Palette& pal, uint32_t seed)
{
    c.Flat(Ellipse(x + 14 * s, y + 2, 26 * s, 9 * s), Color(0.05f, 0.08f, 0.02f, 0.35f), 4);
    c.Fill(Box(x, y - 12 * s, 8 * s, 26 * s, 2), Paint(pal.trunk, 1.5f));
    const float blobs[5][3] = {{-12, -30, 15}, {12, -32, 15}, {0, -46, 17}, {-6, -58, 12}, {8, -56, 11}};
    for (int i = 0; i < 5; ++i) {
        const float j = Hash01(int(x), i, seed) * 4 - 2;
        c.Fill(Circle(x + (blobs[i][0] + j) * s, y + blobs[i][1] * s, blobs[i][2] * s),
               Style{pal.leaf.Mix(pal.leafDark, 0.25f * (i % 2)), pal.leafDark.Scaled(0.55f), 1.8f, 0.7f, 0.35f, 8 * s, 1.2f});
    }
    c.Flat(Circle(x - 4 * s, y - 52 * s, 6 * s), pal.leaf.Scaled(1.25f).WithAlpha(0.5f), 3);
}

void Bush(Canvas& c, float x, float y, float s, const Palette& pal)
{
    c.Flat(Ellipse(x + 6 * s, y + 1, 18 * s, 6 * s), Color(0.05f, 0.08f, 0.02f, 0.3f), 3);
    for (int i = 0; i < 3; ++i)
        c.Fill(Circle(x + (i - 1) * 9 * s, y - 8 * s - (i == 1) * 4 * s, 9 * s),
               Style{pal.leaf.Scaled(0.9f), pal.leafDark.Scaled(0.55f), 1.5f, 0.7f, 0.3f, 5 * s, 1.2f});
}

void Rock(Canvas& c, float x, float y, float s, const Palette& pal)
{
    c.Flat(Ellipse(x + 5 * s, y + 2, 16 * s, 5 * s), Color(0, 0, 0, 0.3f), 3);
    c.Fill(Polygon({{x - 14 * s, y}, {x - 10 * s, y - 10 * s}, {x + 2 * s, y - 14 * s}, {x + 13 * s, y - 6 * s}, {x + 12 * s, y}}),
           Style{pal.rock, pal.rock.Scaled(0.4f), 1.6f, 0.8f, 0.3f, 5 * s, 1.2f});
}

bool PaintLevel(const Level& lv, const std::filesystem::path& root, uint32_t seed)
{
    const Palette& pal = lv.episode == 1 ? kGreen : kAsh;
    const std::vector<float> dist = RoadDistance(lv, 80);
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float n = Fbm(x / 210.f, y / 210.f, seed);
            const float n2 = Fbm(x / 23.f, y / 23.f, seed + 7, 3);
            Color g = pal.grassDark.Mix(pal.grassLight, std::clamp(n * 1.4f - 0.2f, 0.f, 1.f));
            g = g.Scaled(0.88f + 0.24f * n2);
            const float d = dist[size_t(y) * kW + x];
            // ambient shade along the banks
            g = g.Scaled(1 - 0.22f * (1 - Smooth(30, 52, d)));
            const float dn = Fbm(x / 14.f, y / 14.f, seed + 13, 3);
            Color road = pal.dirt.Mix(pal.dirtDark, std::clamp(dn * 0.8f - 0.1f, 0.f, 1.f) * 0.6f);
            const float rut = 1 - Smooth(1.5f, 4.f, std::fabs(d - 13));
            road = road.Scaled(1 - 0.18f * rut);
            const float edge = Smooth(26 + 5 * n2, 36 + 4 * n2, d);   // 0 on the road, 1 on grass
            Color col = road.Mix(g, edge);
            // sunlight from the top left, darker corners
            const float vx = (x - kW * 0.5f) / (kW * 0.5f), vy = (y - kH * 0.5f) / (kH * 0.5f);
            const float light = 1.06f - 0.1f * (x / float(kW) + y / float(kH)) * 0.5f - 0.18f * std::max(0.f, vx * vx + vy * vy - 0.5f);
            col = col.Scaled(light);
            c.Blend(x, y, col, 1);
            // speckles: flowers on grass, pebbles on the road
            const uint32_t h = Hash(x, y, seed + 99);
            if ((h & 1023) == 0 && edge > 0.9f)
                c.Blend(x, y, (h >> 10) & 1 ? Color(1, 0.95f, 0.6f) : Color(0.95f, 0.6f, 0.8f), 0.9f);
            else if ((h & 511) == 1 && edge < 0.2f)
                c.Blend(x, y, pal.dirtDark.Scaled(0.8f), 0.8f);
        }
    // decorations on a jittered grid, painted top to bottom so nearer ones overlap
    struct Deco {
        float x, y, s;
        int kind;
    };
    std::vector<Deco> decos;
    for (int gy = 0; gy < kH / 56 + 1; ++gy)
        for (int gx = 0; gx < kW / 56 + 1; ++gx) {
            const float r = Hash01(gx, gy, seed + 5);
            if (r < 0.42f)
                continue;
            const float x = gx * 56 + Hash01(gx, gy, seed + 6) * 40 + 8, y = gy * 56 + Hash01(gx, gy, seed + 8) * 40 + 8;
            if (x >= kW || y >= kH)
                continue;
            const float d = dist[size_t(std::min(kH - 1, int(y))) * kW + std::min(kW - 1, int(x))];
            if (d < 62)
                continue;
            bool nearSpot = false;
            for (const Vec& s : lv.spots)
                nearSpot = nearSpot || std::hypot(s.x - kLeft - x, s.y - y) < 70;
            if (nearSpot)
                continue;
            const int kind = r > 0.8f ? 0 : (r > 0.6f ? 1 : 2);
            decos.push_back({x, y, 0.8f + Hash01(gx, gy, seed + 9) * 0.5f, kind});
        }
    std::stable_sort(decos.begin(), decos.end(), [](const Deco& a, const Deco& b) { return a.y < b.y; });
    for (const Deco& d : decos) {
        if (d.kind == 0)
            Tree(c, d.x, d.y, d.s, pal, seed);
        else if (d.kind == 1)
            Bush(c, d.x, d.y, d.s, pal);
        else
            Rock(c, d.x, d.y, d.s * 0.8f, pal);
    }
    LayoutWriter out(root / lv.folder);
    bool ok = out.AddImage("back", c, kLeft, 0, false);
    // ambient effect anchors: above the first trees inside the visible area
    int fx = 0;
    for (const Deco& d : decos)
        if (d.kind == 0 && d.x + kLeft > 40 && d.x + kLeft < 980 && d.y > 120 && fx < 2)
            ok = out.AddPoint("fx/p" + std::to_string(fx++), int(d.x + kLeft), int(d.y - 50)) && ok;
    return out.Finish() && ok;
}

} // namespace

bool PaintLevels(const std::filesystem::path& sources, const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sources / "levels_normal", ec))
        if (e.path().extension() == ".xml")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = !files.empty();
    uint32_t seed = 1;
    for (const auto& f : files) {
        Level lv;
        if (!ReadLevel(f, lv)) {
            std::fprintf(stderr, "gen-art: cannot read level %s\n", f.string().c_str());
            ok = false;
            continue;
        }
        int e = 1, l = 1;
        std::sscanf(f.filename().string().c_str(), "level_%d_%d", &e, &l);
        lv.episode = e;
        ok = PaintLevel(lv, root, seed++ * 7919u + 3) && ok;
    }
    return ok;
}

} // namespace art
