#pragma once
#include "TD/Battle/TDLevel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct TDVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// One sample of a lane polyline: the curve's unit normal, the displaced
// position and a fifth value carried by cache files.
struct TDPathSample {
    float nx = 0.0f;
    float ny = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float extra = 0.0f;
};

using TDPolyline = std::vector<TDPathSample>;

// Geometry and routing over a level's points and links. Every query copes
// with links that name missing points (they have no curve and no length) and
// with levels that have no goal or unreachable goals (empty routes).
namespace TDPathGraph {

// Curve point of a link at t; false when one of its points is missing.
bool CurvePoint(const TDLevel& level, const TDLink& link, float t, TDVec2& out);
// Sum of the distances between curve points at t = 0, 0.1, ... while t <= 1 in
// single precision, so the last tenth of the curve is not counted.
float LinkLength(const TDLevel& level, const TDLink& link);
// Other ends of the links touching `pointId`, each once, in link order.
std::vector<int> Neighbours(const TDLevel& level, int pointId);
// Index of the first link joining the two points in either direction, or -1.
int LinkBetween(const TDLevel& level, int a, int b);
// Shortest route of point ids from start to goal (edge weight: straight
// distance between the points); ties go to the earlier point. Empty when the
// goal cannot be reached or either point is missing.
std::vector<int> FindRoute(const TDLevel& level, int startId, int goalId);
// Lane polyline of a link at a lane offset, in the link's own direction.
TDPolyline ComputeLane(const TDLevel& level, const TDLink& link, int offset);
// The link's lanes at several offsets, one for each, built together: they
// share the steps along the curve.
std::vector<TDPolyline> ComputeLanes(const TDLevel& level, const TDLink& link, std::span<const int> offsets);
// Position at `progress` (0..1) along a polyline; clamped to its ends.
// Inline: every walking enemy asks for it in every frame.
inline TDVec2 Interpolate(const TDPolyline& polyline, float progress)
{
    const size_t size = polyline.size();
    if (size == 0) return {};
    if (size == 1) return {polyline[0].x, polyline[0].y};
    const float clamped = progress >= 0.0f ? std::min(progress, 1.0f) : 0.0f;   // NaN reads as 0
    const float position = clamped * static_cast<float>(size - 1);
    // `position` lies in [0, size - 1]: a 32-bit conversion is exact for it.
    const size_t index = std::min(static_cast<size_t>(static_cast<uint32_t>(position)), size - 2);
    const float fraction = std::clamp(position - static_cast<float>(index), 0.0f, 1.0f);
    const TDPathSample& a = polyline[index];
    const TDPathSample& b = polyline[index + 1];
    return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

} // namespace TDPathGraph
