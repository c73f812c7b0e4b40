#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace animation {

// One keyframe: 36 bytes on file.
struct Key {
    enum Shape : int32_t { ShapeTcb = 0, ShapeHermite = 1, ShapeBezier = 2, ShapeLinear = 3, ShapeStepped = 4,
                           ShapeBezier2D = 5 };
    float value = 0;
    float time = 0;
    int32_t shape = ShapeTcb;
    // TCB: tension, continuity, bias. Hermite and Bezier: incoming and
    // outgoing tangent. 2D Bezier: incoming time and value offsets, outgoing
    // time and value offsets.
    float params[4] = {0, 0, 0, 0};
    // Kept as read; not used by the evaluation.
    uint32_t extra[2] = {0, 0};
};

// A value over time given by keyframes. Before the first and after the last
// key the behaviours decide; between two keys the later key's shape does.
class Envelope {
public:
    enum Behaviour : uint32_t { Reset = 0, Constant = 1, Repeat = 2, Oscillate = 3, Offset = 4, Linear = 5 };

    // 0 without keys, the value of a single key at every time.
    float Evaluate(float time) const;

    uint32_t preBehaviour = Constant;
    uint32_t postBehaviour = Constant;
    std::vector<Key> keys;

private:
    float Outgoing(size_t index) const;
    float Incoming(size_t index) const;
};

} // namespace animation
