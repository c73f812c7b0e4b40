#include "TD/Battle/TDNumber.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace TDNumber {

namespace {

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The exponent of the largest power of two that divides a finite float; a
// large one for zero, which every power divides.
int LowestBitExponent(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value) & 0x7fffffffu;
    if (bits == 0) return 1000;
    const int exponent = static_cast<int>(bits >> 23);
    const uint32_t mantissa = bits & 0x7fffffu;
    if (exponent == 0) return std::countr_zero(mantissa) - 149;
    return std::countr_zero(mantissa | 0x800000u) + exponent - 150;
}

} // namespace

float ParseFloat(std::string_view text, float fallback)
{
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || !std::isfinite(value)) return fallback;
    return value;
}

int ParseInt(std::string_view text, int fallback)
{
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return fallback;
    return value;
}

int ToInt(double value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

int SaturatingAdd(int a, int64_t b)
{
    // b comes from an int (or its negation), so the sum fits in 64 bits.
    return static_cast<int>(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX));
}

bool RepeatedSubtraction(float value, float amount, uint32_t times, float& result)
{
    if (!std::isfinite(value) || !std::isfinite(amount) || !(amount > 0.0f) || times >= (1u << 29)) return false;
    // Every step lands on multiples of 2^grid. Within 2^(24 + grid) of zero
    // floats hold each such multiple, so each subtraction is exact, and so is
    // the product and the difference below in double precision.
    const int grid = std::min(LowestBitExponent(value), LowestBitExponent(amount));
    const double bound = std::ldexp(1.0, grid + 24);
    const double after = static_cast<double>(value) - static_cast<double>(times) * static_cast<double>(amount);
    if (std::fabs(static_cast<double>(value)) > bound || std::fabs(after) > bound) return false;
    result = static_cast<float>(after);
    return true;
}

} // namespace TDNumber
