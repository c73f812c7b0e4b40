#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text syntax shared by every semicolon sheet of the game, and the number
// readers used on sheet and profile values. Nothing here depends on the
// process locale: a decimal point is always ".".
namespace tdsheet {

// Spaces and tabs only; "\r" is never trimmed here.
std::string_view TrimBlank(std::string_view text);

// Splits at "\n". Every piece is returned untrimmed.
std::vector<std::string_view> SplitLines(std::string_view text);

// Splits at `separator`; every field trimmed of spaces and tabs, empty fields
// kept (also a trailing one).
std::vector<std::string_view> SplitFields(std::string_view line, char separator = ';');

// The rows of a sheet without header or decimal commas (strings file, spells
// sheet): the text trimmed, split into lines, every line trimmed and skipped
// when empty, then split into trimmed fields. A "\r" line end stays in the
// last field.
std::vector<std::vector<std::string_view>> SplitRows(std::string_view text);

// The pieces of `text` split at `separator`, trimmed, empty pieces dropped.
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);

// A decimal integer as "%d" reads it: leading white space, an optional sign,
// at least one digit; anything after the digits is ignored. No value when
// there are no digits or the number does not fit in 32 bits.
std::optional<int32_t> ParseInt(std::string_view text);

// A decimal number as "%f" reads it (leading white space, sign, digits,
// fraction, exponent, "inf", "nan"); the rest is ignored. A number beyond
// the float range gives no value.
std::optional<float> ParseFloat(std::string_view text);

// An integer (non-zero is set) or one of the words "true" / "false".
std::optional<bool> ParseFlag(std::string_view text);

// The integer spelled by the leading decimal digits (optional sign first);
// 0 when there are none. The reading of "atoi".
int32_t LeadingInt(std::string_view text);

// Truncates toward zero, saturating at the int range (NaN gives 0), so that
// absurd data values never make an undefined conversion.
int32_t TruncateToInt(float value);

// Hexadecimal colour accumulation: every character shifts the value left by
// four bits and adds its digit value (0 for a non-hex character).
uint32_t AccumulateHex(std::string_view text);

} // namespace tdsheet
