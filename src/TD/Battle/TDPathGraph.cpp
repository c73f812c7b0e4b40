#include "TD/Battle/TDPathGraph.h"

#include "TD/Battle/TDHypot.h"

#include <algorithm>
#include <cmath>

namespace TDPathGraph {

namespace {

TDVec2 Bezier(const TDVec2& a, const TDVec2& k, const TDVec2& b, float t)
{
    const float u = 1.0f - t;
    return {u * u * a.x + 2.0f * t * u * k.x + t * t * b.x, u * u * a.y + 2.0f * t * u * k.y + t * t * b.y};
}

float Distance(const TDVec2& a, const TDVec2& b)
{
    return TDHypot(b.x - a.x, b.y - a.y);
}

struct Curve {
    TDVec2 a, k, b;
    TDVec2 At(float t) const { return Bezier(a, k, b, t); }

    TDVec2 Normal(float t) const
    {
        TDVec2 d;
        if (t + 0.01f >= 1.0f) {
            const TDVec2 from = At(0.98f), to = At(t);
            d = {to.x - from.x, to.y - from.y};
        } else {
            const TDVec2 p = At(t), q = At(t + 0.01f);
            d = {q.x - p.x, q.y - p.y};
        }
        const float length = TDHypot(d.x, d.y);
        if (length == 0.0f) return {};
        return {-d.y / length, d.x / length};
    }

    TDVec2 Displaced(float t, int offset, TDVec2* normalOut = nullptr) const
    {
        const TDVec2 p = At(t), n = Normal(t);
        if (normalOut) *normalOut = n;
        return {p.x + offset * n.x, p.y + offset * n.y};
    }
};

bool MakeCurve(const TDLevel& level, const TDLink& link, Curve& out)
{
    const TDPoint* a = level.FindPoint(link.startId);
    const TDPoint* b = level.FindPoint(link.endId);
    if (!a || !b) return false;
    out = {{a->x, a->y}, {link.anchorX, link.anchorY}, {b->x, b->y}};
    return true;
}

constexpr float kUnreached = 10000000.0f;
constexpr float kTStep = 0.0001f;
// Stepping stops here even if the displaced curve is degenerate.
constexpr float kTLimit = 2.0f;

} // namespace

bool CurvePoint(const TDLevel& level, const TDLink& link, float t, TDVec2& out)
{
    Curve curve;
    if (!MakeCurve(level, link, curve)) return false;
    out = curve.At(t);
    return true;
}

float LinkLength(const TDLevel& level, const TDLink& link)
{
    Curve curve;
    if (!MakeCurve(level, link, curve)) return 0.0f;
    float length = 0.0f;
    TDVec2 previous = curve.At(0.0f);
    for (float t = 0.1f; t <= 1.0f; t += 0.1f) {
        const TDVec2 point = curve.At(t);
        length += Distance(previous, point);
        previous = point;
    }
    return length;
}

std::vector<int> Neighbours(const TDLevel& level, int pointId)
{
    std::vector<int> result;
    auto add = [&result](int id) {
        if (std::find(result.begin(), result.end(), id) == result.end()) result.push_back(id);
    };
    for (const TDLink& link : level.links) {
        if (link.startId == pointId) add(link.endId);
        if (link.endId == pointId) add(link.startId);
    }
    return result;
}

int LinkBetween(const TDLevel& level, int a, int b)
{
    for (size_t i = 0; i < level.links.size(); ++i) {
        const TDLink& link = level.links[i];
        if ((link.startId == a && link.endId == b) || (link.startId == b && link.endId == a))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> FindRoute(const TDLevel& level, int startId, int goalId)
{
    const int start = level.FindPointIndex(startId);
    const int goal = level.FindPointIndex(goalId);
    if (start < 0 || goal < 0) return {};

    struct Node {
        int predecessor = -1;
        float distance = kUnreached;
        bool visited = false;
        std::vector<int> neighbours;   // point indexes
    };
    const size_t count = level.points.size();
    std::vector<Node> nodes(count);
    for (size_t i = 0; i < count; ++i)
        for (int id : Neighbours(level, level.points[i].id)) {
            const int index = level.FindPointIndex(id);
            if (index >= 0) nodes[i].neighbours.push_back(index);
        }

    int current = start;
    nodes[static_cast<size_t>(start)].distance = 0.0f;
    for (;;) {
        Node& node = nodes[static_cast<size_t>(current)];
        node.visited = true;
        const TDPoint& here = level.points[static_cast<size_t>(current)];
        for (int index : node.neighbours) {
            Node& next = nodes[static_cast<size_t>(index)];
            const TDPoint& there = level.points[static_cast<size_t>(index)];
            const float weight = TDHypot(there.x - here.x, there.y - here.y);
            if (!next.visited && next.distance > node.distance + weight) {
                next.predecessor = current;
                next.distance = node.distance + weight;
            }
        }
        int best = -1;
        float bestDistance = kUnreached + 1.0f;
        for (size_t i = 0; i < count; ++i)
            if (!nodes[i].visited && nodes[i].distance < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = nodes[i].distance;
            }
        if (best < 0) break;
        current = best;
    }

    // Walking back may end elsewhere than at the start when the goal lies in
    // another component (unreached nodes are still expanded in turn).
    std::vector<int> route;
    for (int index = goal; index >= 0 && route.size() <= count; index = nodes[static_cast<size_t>(index)].predecessor)
        route.push_back(level.points[static_cast<size_t>(index)].id);
    std::reverse(route.begin(), route.end());
    if (route.empty() || route.front() != startId || nodes[static_cast<size_t>(goal)].distance >= kUnreached)
        return {};
    return route;
}

TDPolyline ComputeLane(const TDLevel& level, const TDLink& link, int offset)
{
    Curve curve;
    if (!MakeCurve(level, link, curve)) return {};

    // A link whose points and anchor coincide has no direction to displace
    // along: its two ends are the whole lane.
    float plain = 0.0f;
    for (float t = 0.1f; t <= 1.0f; t += 0.1f) plain += Distance(curve.At(t - 0.1f), curve.At(t));
    if (plain < 1e-3f) {
        const TDVec2 a = curve.At(0.0f), b = curve.At(1.0f);
        return {{0.0f, 0.0f, a.x, a.y, 0.0f}, {0.0f, 0.0f, b.x, b.y, 0.0f}};
    }

    // Both walks below step t from 0 by kTStep (each t the float sum of the
    // steps before it), so the i-th step's displaced point, and its distance
    // from the point before, are the same in both: each is computed once.
    struct Step {
        TDVec2 point, normal;
        float walked = 0.0f;   // from the previous step's point
    };
    // Kept from lane to lane: a level computes hundreds of lanes, and fresh
    // room for ten thousand steps each time costs the system more than the
    // steps themselves.
    thread_local std::vector<Step> steps;
    steps.clear();
    steps.reserve(static_cast<size_t>(kTLimit / kTStep) + 2);
    auto displaced = [&](size_t i, float t) -> const Step& {
        if (i == steps.size()) {
            Step step;
            step.point = curve.Displaced(t, offset, &step.normal);
            if (i > 0) step.walked = Distance(steps[i - 1].point, step.point);
            steps.push_back(step);
        }
        return steps[i];
    };

    float length = 0.0f;
    displaced(0, 0.0f);
    size_t i = 1;
    for (float t = kTStep;; t += kTStep, ++i) {
        length += displaced(i, t).walked;
        if (t > 1.0f) break;
    }

    TDPolyline polyline;
    auto sampleAt = [&](const Step& at) {
        polyline.push_back({at.normal.x, at.normal.y, at.point.x, at.point.y, 0.0f});
    };
    const float step = length / 20.0f;
    float t = 0.0f;
    i = 0;
    while (t <= 1.0f) {
        sampleAt(displaced(i, t));
        float walked = 0.0f;
        do {
            t += kTStep;
            ++i;
            walked += displaced(i, t).walked;
        } while (walked < step && t < kTLimit);
    }
    // The lane ends where its link does, or walkers jump at every link change:
    // a short rest after the last sample moves that sample to the end, a
    // longer one gets a sample of its own.
    Step last;
    last.point = curve.Displaced(1.0f, offset, &last.normal);
    const float rest = Distance({polyline.back().x, polyline.back().y}, last.point);
    if (rest > 0.5f * step || polyline.size() < 2) {
        sampleAt(last);
    } else if (rest > 0.0f) {
        polyline.pop_back();
        sampleAt(last);
    }
    return polyline;
}

TDVec2 Interpolate(const TDPolyline& polyline, float progress)
{
    if (polyline.empty()) return {};
    if (polyline.size() == 1) return {polyline[0].x, polyline[0].y};
    const float clamped = progress >= 0.0f ? std::min(progress, 1.0f) : 0.0f;   // NaN reads as 0
    const float position = clamped * static_cast<float>(polyline.size() - 1);
    const size_t index = std::min(static_cast<size_t>(position), polyline.size() - 2);
    const float fraction = std::clamp(position - static_cast<float>(index), 0.0f, 1.0f);
    const TDPathSample& a = polyline[index];
    const TDPathSample& b = polyline[index + 1];
    return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

} // namespace TDPathGraph
