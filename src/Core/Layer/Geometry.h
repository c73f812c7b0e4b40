#pragma once
#include <cmath>
#include <limits>

namespace layer {

struct Point3 {
    float x = 0, y = 0, z = 0;
};

// An axis-aligned box. Empty while min > max (the initial state); a box of
// zero width is not empty but contains no point under the half-open test.
struct Box3 {
    float min[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::infinity()};
    float max[3] = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()};

    bool Empty() const { return !(min[0] <= max[0] && min[1] <= max[1] && min[2] <= max[2]); }
    void Clear() { *this = Box3(); }
    void Set(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        min[0] = x0, min[1] = y0, min[2] = z0;
        max[0] = x1, max[1] = y1, max[2] = z1;
    }
    void Include(float x, float y, float z)
    {
        min[0] = std::fmin(min[0], x), min[1] = std::fmin(min[1], y), min[2] = std::fmin(min[2], z);
        max[0] = std::fmax(max[0], x), max[1] = std::fmax(max[1], y), max[2] = std::fmax(max[2], z);
    }
    void Union(const Box3& other)
    {
        if (other.Empty()) return;
        Include(other.min[0], other.min[1], other.min[2]);
        Include(other.max[0], other.max[1], other.max[2]);
    }
    // Left and top edges inside, right and bottom edges outside; only the
    // near z plane counts. Written so that a NaN coordinate is never inside.
    bool ContainsHalfOpen(const Point3& p) const
    {
        return p.x >= min[0] && p.x < max[0] && p.y >= min[1] && p.y < max[1] && p.z >= min[2];
    }
    bool operator==(const Box3& other) const
    {
        for (int i = 0; i < 3; ++i)
            if (min[i] != other.min[i] || max[i] != other.max[i]) return false;
        return true;
    }
};

} // namespace layer
