#include "TD/Battle/TDPathGraph.h"

#include "TD/Battle/TDHypot.h"

#include <algorithm>
#include <cmath>
#include <span>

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

// The steps of a link's lanes at t = 0, kTStep, ... up to the first t past
// the curve's end (each t the float sum of the steps before it, as the walks
// over them take it): the curve's points and unit normals, shared by every
// lane of the link, and for each lane the distance of each of its displaced
// points from the one before. Each is a loop of arithmetic alone over plain
// arrays, which runs several steps at once.
class LaneSteps {
public:
    // The steps of the curve and of its lanes at `offsets`, in room kept
    // from link to link: a level builds hundreds of lanes of ten thousand
    // steps each.
    static const LaneSteps& Compute(const Curve& curve, std::span<const int> offsets)
    {
        thread_local LaneSteps steps;
        const size_t count = Times().size();
        for (std::vector<float>* values : {&steps.mX, &steps.mY, &steps.mNx, &steps.mNy}) values->resize(count);
        if (steps.mWalked.size() < offsets.size()) steps.mWalked.resize(offsets.size());
        steps.ComputeCurve(curve);
        for (size_t lane = 0; lane < offsets.size(); ++lane) {
            steps.mWalked[lane].resize(count);
            steps.ComputeWalked(static_cast<float>(offsets[lane]), steps.mWalked[lane].data());
        }
        return steps;
    }

    // The times of the steps; the last is the first past 1.
    static const std::vector<float>& Times()
    {
        static const std::vector<float> times = [] {
            std::vector<float> t{0.0f};
            while (t.back() <= 1.0f) t.push_back(t.back() + kTStep);
            return t;
        }();
        return times;
    }

    // Distances from the step before, of the lane at offsets[lane].
    const float* Walked(size_t lane) const { return mWalked[lane].data(); }
    // The sample of step i on the lane at `offset`.
    TDPathSample Sample(size_t i, float offset) const
    {
        return {mNx[i], mNy[i], mX[i] + offset * mNx[i], mY[i] + offset * mNy[i], 0.0f};
    }

private:
    // The same operations, in the same order, as Curve::Normal and
    // Curve::At. Both sides of each choice are computed and one is picked,
    // so that the loop has no branches.
    void ComputeCurve(const Curve& c)
    {
        const std::vector<float>& times = Times();
        const float* __restrict t = times.data();
        float* __restrict xs = mX.data();
        float* __restrict ys = mY.data();
        float* __restrict nxs = mNx.data();
        float* __restrict nys = mNy.data();
        const TDVec2 late = c.At(0.98f);
        for (size_t i = 0; i < times.size(); ++i) {
            const TDVec2 p = c.At(t[i]), q = c.At(t[i] + 0.01f);
            const bool atEnd = t[i] + 0.01f >= 1.0f;
            const float lateX = p.x - late.x, lateY = p.y - late.y, aheadX = q.x - p.x, aheadY = q.y - p.y;
            const float dx = atEnd ? lateX : aheadX;
            const float dy = atEnd ? lateY : aheadY;
            const float length = TDHypot(dx, dy);
            const bool flat = length == 0.0f;
            const float divisor = flat ? 1.0f : length;
            const float nx = -dy / divisor, ny = dx / divisor;
            nxs[i] = flat ? 0.0f : nx;
            nys[i] = flat ? 0.0f : ny;
            xs[i] = p.x;
            ys[i] = p.y;
        }
    }

    // The displaced points as Curve::Displaced gives them, and the distance
    // between consecutive ones.
    void ComputeWalked(float offset, float* __restrict walked) const
    {
        const float* __restrict xs = mX.data();
        const float* __restrict ys = mY.data();
        const float* __restrict nxs = mNx.data();
        const float* __restrict nys = mNy.data();
        walked[0] = 0.0f;
        for (size_t i = 1; i < mX.size(); ++i) {
            const float x = xs[i] + offset * nxs[i], y = ys[i] + offset * nys[i];
            const float before = xs[i - 1] + offset * nxs[i - 1], beforeY = ys[i - 1] + offset * nys[i - 1];
            walked[i] = TDHypot(x - before, y - beforeY);
        }
    }

    std::vector<float> mX, mY, mNx, mNy;   // the curve's points and normals
    std::vector<std::vector<float>> mWalked;
};

// Walks four lanes of a link side by side: each walk is a chain of float
// additions in step order, and chains of different lanes overlap. The chains
// are spelled out one by one so that each stays in a register.
constexpr size_t kTogether = 4;

void WalkLanes(const Curve& curve, const LaneSteps& steps, std::span<const int> offsets, size_t first, TDPolyline* lanes)
{
    const size_t count = std::min(kTogether, offsets.size() - first);
    const size_t pastEnd = LaneSteps::Times().size() - 1;
    // Missing places repeat the last lane: walked, never kept.
    const auto walkedOf = [&](size_t k) { return steps.Walked(first + std::min(k, count - 1)); };
    const float *w0 = walkedOf(0), *w1 = walkedOf(1), *w2 = walkedOf(2), *w3 = walkedOf(3);
    float l0 = 0.0f, l1 = 0.0f, l2 = 0.0f, l3 = 0.0f;
    for (size_t i = 1; i <= pastEnd; ++i) {
        l0 += w0[i];
        l1 += w1[i];
        l2 += w2[i];
        l3 += w3[i];
    }
    const float step[kTogether] = {l0 / 20.0f, l1 / 20.0f, l2 / 20.0f, l3 / 20.0f};
    for (size_t k = 0; k < count; ++k) lanes[k].push_back(steps.Sample(0, static_cast<float>(offsets[first + k])));
    // A lane's next sample is where the distance walked from its last one
    // reaches a twentieth of its length; none lies past the curve's end.
    float a0 = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    const auto reached = [&](float& along, size_t k, size_t i) {
        if (along < step[k]) return;
        if (k < count) lanes[k].push_back(steps.Sample(i, static_cast<float>(offsets[first + k])));
        along = 0.0f;
    };
    for (size_t i = 1; i < pastEnd; ++i) {
        a0 += w0[i];
        a1 += w1[i];
        a2 += w2[i];
        a3 += w3[i];
        if ((a0 < step[0]) & (a1 < step[1]) & (a2 < step[2]) & (a3 < step[3])) continue;
        reached(a0, 0, i);
        reached(a1, 1, i);
        reached(a2, 2, i);
        reached(a3, 3, i);
    }
    // A lane ends where its link does, or walkers jump at every link change:
    // a short rest after the last sample moves that sample to the end, a
    // longer one gets a sample of its own.
    for (size_t k = 0; k < count; ++k) {
        TDPolyline& lane = lanes[k];
        TDVec2 normal;
        const TDVec2 last = curve.Displaced(1.0f, offsets[first + k], &normal);
        const float rest = Distance({lane.back().x, lane.back().y}, last);
        const TDPathSample end{normal.x, normal.y, last.x, last.y, 0.0f};
        if (rest > 0.5f * step[k] || lane.size() < 2) {
            lane.push_back(end);
        } else if (rest > 0.0f) {
            lane.back() = end;
        }
    }
}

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

std::vector<TDPolyline> ComputeLanes(const TDLevel& level, const TDLink& link, std::span<const int> offsets)
{
    std::vector<TDPolyline> lanes(offsets.size());
    Curve curve;
    if (offsets.empty() || !MakeCurve(level, link, curve)) return lanes;

    // A link whose points and anchor coincide has no direction to displace
    // along: its two ends are the whole lane.
    float plain = 0.0f;
    for (float t = 0.1f; t <= 1.0f; t += 0.1f) plain += Distance(curve.At(t - 0.1f), curve.At(t));
    if (plain < 1e-3f) {
        const TDVec2 a = curve.At(0.0f), b = curve.At(1.0f);
        for (TDPolyline& lane : lanes) lane = {{0.0f, 0.0f, a.x, a.y, 0.0f}, {0.0f, 0.0f, b.x, b.y, 0.0f}};
        return lanes;
    }

    const LaneSteps& steps = LaneSteps::Compute(curve, offsets);
    for (size_t first = 0; first < offsets.size(); first += kTogether)
        WalkLanes(curve, steps, offsets, first, &lanes[first]);
    return lanes;
}

TDPolyline ComputeLane(const TDLevel& level, const TDLink& link, int offset)
{
    return std::move(ComputeLanes(level, link, std::span<const int>(&offset, 1)).front());
}


} // namespace TDPathGraph
