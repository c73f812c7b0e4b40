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

// The displaced points of a lane's construction at t = 0, kTStep, ... (each t
// the float sum of the steps before it, as the walks over them take it), and
// the distance of each from the one before. Both walks of a lane read the
// same steps, so each is computed once, in blocks over plain arrays: a loop
// of arithmetic alone, without the bookkeeping of a step at a time.
class LaneSteps {
public:
    // The steps of one lane, in room kept from lane to lane: a level computes
    // hundreds of lanes of ten thousand steps each.
    static LaneSteps& Start(const Curve& curve, int offset)
    {
        thread_local LaneSteps steps;
        steps.mCurve = curve;
        steps.mOffset = static_cast<float>(offset);
        steps.mEnd = 0;
        if (steps.mX.empty()) {
            // Whole blocks: the last one reads past the table's end.
            const size_t count = (Times().size() + kBlock - 1) / kBlock * kBlock;
            for (std::vector<float>* values : {&steps.mX, &steps.mY, &steps.mNx, &steps.mNy, &steps.mWalked})
                values->resize(count);
        }
        return steps;
    }

    // Makes steps [0, i] available; the arrays below stay where they are.
    void Reach(size_t i)
    {
        while (i >= mEnd) Compute(mEnd);
    }
    size_t Reached() const { return mEnd; }

    const float* Walked() const { return mWalked.data(); }
    TDVec2 Point(size_t i) const { return {mX[i], mY[i]}; }
    TDVec2 Normal(size_t i) const { return {mNx[i], mNy[i]}; }

    // The times of the steps, padded with kTLimit to whole blocks; the walks
    // stop at the first step whose time reaches kTLimit (LastStep()).
    static const std::vector<float>& Times()
    {
        static const std::vector<float> times = [] {
            std::vector<float> t{0.0f};
            while (t.back() < kTLimit) t.push_back(t.back() + kTStep);
            t.resize((t.size() + kBlock - 1) / kBlock * kBlock, t.back());
            return t;
        }();
        return times;
    }
    static size_t LastStep()
    {
        static const size_t last = FirstStepFrom([](float t) { return t >= kTLimit; });
        return last;
    }
    // The first step past the curve's end (t > 1): the lane's length is
    // measured up to it, and its last sample lies before it.
    static size_t PastEnd()
    {
        static const size_t past = FirstStepFrom([](float t) { return t > 1.0f; });
        return past;
    }

private:
    static constexpr size_t kBlock = 256;

    template <typename Pred> static size_t FirstStepFrom(Pred pred)
    {
        const std::vector<float>& t = Times();
        return static_cast<size_t>(std::find_if(t.begin(), t.end(), pred) - t.begin());
    }

    // The same operations, in the same order, as Curve::Displaced and the
    // distance between consecutive steps, for the block of steps from
    // `begin`. Both sides of each choice are computed and one is picked, so
    // that the loop has no branches and runs several steps at once.
    void Compute(size_t begin)
    {
        const float* __restrict t = Times().data() + begin;
        float* __restrict xs = mX.data() + begin;
        float* __restrict ys = mY.data() + begin;
        float* __restrict nxs = mNx.data() + begin;
        float* __restrict nys = mNy.data() + begin;
        float* __restrict walked = mWalked.data() + begin;
        const Curve c = mCurve;
        const float offset = mOffset;
        const TDVec2 late = c.At(0.98f);
        for (size_t i = 0; i < kBlock; ++i) {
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
            xs[i] = p.x + offset * nxs[i];
            ys[i] = p.y + offset * nys[i];
        }
        // The first step of a block measures from the last of the one before.
        walked[0] = begin == 0 ? 0.0f : TDHypot(xs[0] - xs[-1], ys[0] - ys[-1]);
        for (size_t i = 1; i < kBlock; ++i) walked[i] = TDHypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
        mEnd = begin + kBlock;
    }

    Curve mCurve;
    float mOffset = 0.0f;
    size_t mEnd = 0;   // steps [0, mEnd) are computed
    std::vector<float> mX, mY, mNx, mNy, mWalked;
};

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

    // The walks read the times of their steps from the shared table rather
    // than summing them again, and the distances as plain arrays: each is a
    // chain of float additions, in step order.
    const std::vector<float>& times = LaneSteps::Times();
    const size_t pastEnd = LaneSteps::PastEnd(), lastStep = LaneSteps::LastStep();
    LaneSteps& steps = LaneSteps::Start(curve, offset);
    steps.Reach(pastEnd);
    const float* walkedAt = steps.Walked();
    float length = 0.0f;
    for (size_t i = 1; i <= pastEnd; ++i) length += walkedAt[i];

    TDPolyline polyline;
    auto sampleAt = [&](TDVec2 point, TDVec2 normal) { polyline.push_back({normal.x, normal.y, point.x, point.y, 0.0f}); };
    const float step = length / 20.0f;
    size_t i = 0;
    while (times[i] <= 1.0f) {
        sampleAt(steps.Point(i), steps.Normal(i));
        float walked = 0.0f;
        do {
            ++i;
            if (i >= steps.Reached()) steps.Reach(i);
            walked += walkedAt[i];
        } while (walked < step && i < lastStep);
    }
    // The lane ends where its link does, or walkers jump at every link change:
    // a short rest after the last sample moves that sample to the end, a
    // longer one gets a sample of its own.
    TDVec2 lastNormal;
    const TDVec2 last = curve.Displaced(1.0f, offset, &lastNormal);
    const float rest = Distance({polyline.back().x, polyline.back().y}, last);
    if (rest > 0.5f * step || polyline.size() < 2) {
        sampleAt(last, lastNormal);
    } else if (rest > 0.0f) {
        polyline.pop_back();
        sampleAt(last, lastNormal);
    }
    return polyline;
}

} // namespace TDPathGraph
