#pragma once
#include <cmath>

// The length of (x, y) for the battlefield's distance tests, which run for
// every pair of enemy and tower, projectile or ability and for every step of
// a lane's construction. The C library's float hypot is an out-of-line call
// that computes exactly this: the exact sum of the squares in double
// precision, its square root rounded to float. Inlined, it gives the same
// bits at a fraction of the cost.
inline float TDHypot(float x, float y)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}
