#pragma once
#include <cstdint>
#include <string_view>

// Locale-independent number reading for level files. Values that do not
// parse, and values that are not finite, give the fallback: a level file
// never puts NaN or infinity into the path geometry.
namespace TDNumber {

float ParseFloat(std::string_view text, float fallback);
int ParseInt(std::string_view text, int fallback);
// Truncation toward zero, saturated to the int range (a cast of an
// out-of-range float is undefined).
int ToInt(double value);
// a + b, held at the int range instead of wrapping (gold, gems and scores).
int SaturatingAdd(int a, int64_t b);

} // namespace TDNumber
