/*
 * Evaluates keyframed curves. Evaluate first maps a time outside the keys through the pre- or
 * post-behaviour: reset, repeat, oscillate, offset, linear extrapolation or constant. It then
 * finds the segment holding the time and interpolates by the later key's shape. Outgoing and
 * Incoming give the tangent leaving or entering a key for the TCB, linear, Hermite/Bezier and 2D
 * Bezier shapes; HermiteBasis weighs them together with the two key values. For 2D Bezier segments
 * the time curve is solved by bisection. TimeRatio turns zero-length spans into 0 rather than a
 * division by zero.
 */
#include "Core/Animation/Envelope.h"

#include <cmath>

namespace animation {

namespace {

// Hermite basis at t.
void HermiteBasis(float t, float& h1, float& h2, float& h3, float& h4)
{
    // The basis gives h1 + h2 = 1. At t = 0 only h1 is 1, and at t = 1 only h2 is. At t = 0.5 the
    // weights are h1 = h2 = 0.5, h3 = 0.125 and h4 = -0.125.
    const float t2 = t * t, t3 = t2 * t;
    h2 = 3 * t2 - 2 * t3;
    h1 = 1 - h2;
    h4 = t3 - t2;
    h3 = h4 - t2 + t;
}

float Bezier(float x0, float x1, float x2, float x3, float t)
{
    const float u = 1 - t;
    // This is the cubic Bernstein form: t = 0 gives x0 and t = 1 gives x3.
    return u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
}

// The curve parameter at which the time curve reaches `time` (bisection; the
// time curve of a well-formed segment rises monotonically).
float BezierParameterAt(float x0, float x1, float x2, float x3, float time)
{
    // Thirty-two halvings narrow the interval to about 2^-32, or the search stops early once
    // within 1e-5 of the time.
    float lo = 0, hi = 1, t = 0.5f;
    for (int i = 0; i < 32; ++i) {
        t = (lo + hi) / 2;
        const float x = Bezier(x0, x1, x2, x3, t);
        if (std::fabs(x - time) < 1e-5f) break;
        if (x < time)
            lo = t;
        else
            hi = t;
    }
    return t;
}

// Wraps v into [lo, hi) and gives the number of whole cycles it was moved by.
float WrapIntoRange(float v, float lo, float hi, double& cycles)
{
    const double r = double(hi) - double(lo);
    // When the first and last keys share a time there is no range to wrap into, so the first time
    // is returned with no cycles.
    if (r == 0) {
        cycles = 0;
        return lo;
    }
    // With lo 0 and hi 2, v = 5 gives 2 cycles and returns 1, while v = -1 gives -1 cycle and
    // returns 1.
    cycles = std::floor((double(v) - lo) / r);
    return float(double(v) - r * cycles);
}

float TimeRatio(float numerator, float denominator)
{
    return denominator != 0 ? numerator / denominator : 0.0f;
}

} // namespace

float Envelope::Outgoing(size_t i) const
{
    // This needs a key after i, that is i + 1 < keys.size().
    const Key& k0 = keys[i];
    const Key& k1 = keys[i + 1];
    const Key* prev = i > 0 ? &keys[i - 1] : nullptr;
    switch (k0.shape) {
    case Key::ShapeTcb: {
        const float tension = k0.params[0], continuity = k0.params[1], bias = k0.params[2];
        // Tension, continuity and bias all 0 give a = b = 1, so the tangent is the plain sum of
        // the two neighbouring chords.
        const float a = (1 - tension) * (1 + continuity) * (1 + bias);
        const float b = (1 - tension) * (1 - continuity) * (1 - bias);
        const float d = k1.value - k0.value;
        // The first key has no earlier neighbour, so only the chord to the next key counts.
        if (!prev) return b * d;
        // The ratio scales the tangent to this segment's share of the two-segment span. For keys
        // at times 0, 1 and 3 and i = 1, it is (3 - 1) / (3 - 0) = 2/3.
        return TimeRatio(k1.time - k0.time, k1.time - prev->time) * (a * (k0.value - prev->value) + b * d);
    }
    case Key::ShapeLinear: {
        const float d = k1.value - k0.value;
        if (!prev) return d;
        return TimeRatio(k1.time - k0.time, k1.time - prev->time) * (k0.value - prev->value + d);
    }
    case Key::ShapeBezier:
    case Key::ShapeHermite: {
        float out = k0.params[1];
        if (prev) out *= TimeRatio(k1.time - k0.time, k1.time - prev->time);
        return out;
    }
    case Key::ShapeBezier2D: {
        const float out = k0.params[3] * (k1.time - k0.time);
        // The slope is value offset over time offset, times the segment length. A time offset
        // within 1e-5 of zero is replaced by multiplying by 1e5.
        return std::fabs(k0.params[2]) > 1e-5f ? out / k0.params[2] : out * 1e5f;
    }
    default:
        return 0;
    }
}

float Envelope::Incoming(size_t i) const
{
    // This needs 1 <= i < keys.size().
    const Key& k0 = keys[i - 1];
    const Key& k1 = keys[i];
    const Key* next = i + 1 < keys.size() ? &keys[i + 1] : nullptr;
    switch (k1.shape) {
    case Key::ShapeLinear: {
        const float d = k1.value - k0.value;
        if (!next) return d;
        return TimeRatio(k1.time - k0.time, next->time - k0.time) * (next->value - k1.value + d);
    }
    case Key::ShapeTcb: {
        const float tension = k1.params[0], continuity = k1.params[1], bias = k1.params[2];
        const float a = (1 - tension) * (1 - continuity) * (1 + bias);
        const float b = (1 - tension) * (1 + continuity) * (1 - bias);
        const float d = k1.value - k0.value;
        if (!next) return a * d;
        return TimeRatio(k1.time - k0.time, next->time - k0.time) * (b * (next->value - k1.value) + a * d);
    }
    case Key::ShapeBezier:
    case Key::ShapeHermite: {
        // params[0] is the incoming tangent, scaled below by the same kind of span ratio as
        // Outgoing.
        float in = k1.params[0];
        if (next) in *= TimeRatio(k1.time - k0.time, next->time - k0.time);
        return in;
    }
    case Key::ShapeBezier2D: {
        const float in = k1.params[1] * (k1.time - k0.time);
        return std::fabs(k1.params[0]) > 1e-5f ? in / k1.params[0] : in * 1e5f;
    }
    default:
        return 0;
    }
}

float Envelope::Evaluate(float time) const
{
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys[0].value;

    const Key& first = keys.front();
    const Key& last = keys.back();
    float offset = 0;
    double cycles = 0;
    // Times before the first key go through preBehaviour. Every case that does not return leaves
    // time inside the key range.
    if (time < first.time) {
        switch (preBehaviour) {
        case Reset:
            return 0;
        case Repeat:
            time = WrapIntoRange(time, first.time, last.time, cycles);
            break;
        case Oscillate:
            time = WrapIntoRange(time, first.time, last.time, cycles);
            // Odd cycle counts run backwards. For keys at 0 and 2, time -0.5 wraps to 1.5 with -1
            // cycle and is mirrored to 0.5.
            if (std::fmod(std::fabs(cycles), 2.0) == 1.0) time = first.time + last.time - time;
            break;
        case Offset:
            time = WrapIntoRange(time, first.time, last.time, cycles);
            // Each cycle shifts the curve by the rise from the first to the last value. For values
            // 0 and 10 over times 0 to 2, time 5 wraps to 1 with 2 cycles, adding 20.
            offset = float(cycles * (double(last.value) - first.value));
            break;
        case Linear:
            // The slope is the first key's outgoing tangent over the first segment's length; a
            // zero-length first segment divides by 1 instead.
            return Outgoing(0) / (keys[1].time - first.time != 0 ? keys[1].time - first.time : 1.0f) *
                       (time - first.time) +
                   first.value;
        // This also covers any behaviour number outside the enum.
        default: // constant
            return first.value;
        }
    } else if (time > last.time) {
        switch (postBehaviour) {
        case Reset:
            return 0;
        case Repeat:
            time = WrapIntoRange(time, first.time, last.time, cycles);
            break;
        case Oscillate:
            time = WrapIntoRange(time, first.time, last.time, cycles);
            if (std::fmod(std::fabs(cycles), 2.0) == 1.0) time = first.time + last.time - time;
            break;
        case Offset:
            time = WrapIntoRange(time, first.time, last.time, cycles);
            offset = float(cycles * (double(last.value) - first.value));
            break;
        case Linear: {
            const size_t n = keys.size();
            const float span = last.time - keys[n - 2].time;
            // Beyond the last key, the slope is the last key's incoming tangent over the last
            // segment's length.
            return Incoming(n - 1) / (span != 0 ? span : 1.0f) * (time - last.time) + last.value;
        }
        default: // constant
            return last.value;
        }
    }

    // The segment [k0, k1] holding the time; bounded even for unsorted keys.
    size_t i = 0;
    while (i + 2 < keys.size() && time > keys[i + 1].time) ++i;
    const Key& k0 = keys[i];
    const Key& k1 = keys[i + 1];
    // Exact key times return the key's value and skip interpolation.
    if (time == k0.time) return k0.value + offset;
    if (time == k1.time) return k1.value + offset;
    // This is the fraction through the segment: with k0 at 1, k1 at 3 and time 2, t is 0.5. Equal
    // key times give 0.
    const float t = TimeRatio(time - k0.time, k1.time - k0.time);

    switch (k1.shape) {
    case Key::ShapeTcb:
    case Key::ShapeHermite:
    case Key::ShapeBezier: {
        float h1, h2, h3, h4;
        HermiteBasis(t, h1, h2, h3, h4);
        // TCB, Hermite and Bezier segments differ only in how Outgoing and Incoming derive the
        // tangents.
        return h1 * k0.value + h2 * k1.value + h3 * Outgoing(i) + h4 * Incoming(i + 1) + offset;
    }
    case Key::ShapeBezier2D: {
        // The first control point comes from k0's own outgoing offsets when k0 is also 2D Bezier.
        // Otherwise it lies a third of the segment later, a third of k0's outgoing tangent higher.
        const float x1 = k0.shape == Key::ShapeBezier2D ? k0.time + k0.params[2] : k0.time + (k1.time - k0.time) / 3;
        const float y1 = k0.shape == Key::ShapeBezier2D ? k0.value + k0.params[3] : k0.value + k0.params[1] / 3;
        // The time curve is solved for the parameter u, and the value curve is evaluated at that
        // same u. The second control point is k1's incoming offsets.
        const float u = BezierParameterAt(k0.time, x1, k1.time + k1.params[0], k1.time, time);
        return Bezier(k0.value, y1, k1.value + k1.params[1], k1.value, u) + offset;
    }
    case Key::ShapeLinear:
        return k0.value + t * (k1.value - k0.value) + offset;
    case Key::ShapeStepped:
        // A stepped segment holds k0's value until k1's time.
        return k0.value + offset;
    default:
        // An unknown shape gives only the cycle offset.
        return offset;
    }
}

} // namespace animation
