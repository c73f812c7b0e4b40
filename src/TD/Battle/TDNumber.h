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
// Sets `result` to `value` less `amount` subtracted `times` over, one float
// subtraction after the other, when it can tell that result without doing
// them: `amount` is positive and every step stays on the float grid (value,
// amount and all that lies between value and the result are whole multiples
// of a power of two that floats hold exactly at those magnitudes). False
// when it cannot tell; `result` is then unchanged.
bool RepeatedSubtraction(float value, float amount, uint32_t times, float& result);

} // namespace TDNumber
