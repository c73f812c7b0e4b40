/*
 * Splits semicolon sheet text into trimmed lines and fields, and reads integers, floats, flags and
 * hex colours from fields without the C locale. The splitters return views into the caller's text,
 * so that text must outlive their results. ParseInt and ParseFloat skip C white space and take one
 * sign themselves before std::from_chars reads the rest, and the other readers build on them.
 */
#include "TD/Data/TDSheetSyntax.h"

#include <charconv>

namespace tdsheet {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// White space as the C library's number readers skip it.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipCSpace(std::string_view text)
{
    // Unlike TrimBlank this also skips line ends and form feeds, so "\r 12" reads as 12.
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    return text.substr(i);
}

} // namespace

// Both ends move inward until a non-blank; an all-blank text gives an empty view.
std::string_view TrimBlank(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A text without "\n" gives one piece, and a text ending in "\n" gives a last empty piece:
    // "a\nb\n" gives "a", "b", "".
    while (true) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Example: " a ; ;b;" gives "a", "", "b", "". There is always at least one field, even for an
    // empty line.
    while (true) {
        const size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(TrimBlank(line.substr(start)));
            break;
        }
        fields.push_back(TrimBlank(line.substr(start, end - start)));
        start = end + 1;
    }
    return fields;
}

std::vector<std::vector<std::string_view>> SplitRows(std::string_view text)
{
    std::vector<std::vector<std::string_view>> rows;
    for (std::string_view line : SplitLines(TrimBlank(text))) {
        line = TrimBlank(line);
        if (!line.empty()) rows.push_back(SplitFields(line));
    }
    return rows;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    for (std::string_view piece : SplitFields(text, separator)) {
        if (!piece.empty()) pieces.emplace_back(piece);
    }
    return pieces;
}

std::optional<int32_t> ParseInt(std::string_view text)
{
    text = SkipCSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The sign is taken here so from_chars sees only digits; a second sign or no digit gives no
    // value, as for "+-1" or " x".
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    (void)end;
    // Reading into 64 bits lets the one extra negative magnitude pass: "-2147483648" gives
    // INT32_MIN, and "2147483648" gives no value. Trailing text is ignored, so "12abc" gives 12.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (error != std::errc() || magnitude > limit) return std::nullopt;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

std::optional<float> ParseFloat(std::string_view text)
{
    text = SkipCSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, so "+-1" cannot slip through.
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // A number beyond the float range is refused rather than saturated.
    if (error != std::errc()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<bool> ParseFlag(std::string_view text)
{
    // Integers are tried first, so "2" and "-1" set the flag and "0" clears it; the words must
    // match exactly, with no trimming.
    if (const std::optional<int32_t> number = ParseInt(text)) return *number != 0;
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

int32_t LeadingInt(std::string_view text)
{
    // Any failure gives 0, so "abc" and "99999999999" both give 0.
    return ParseInt(text).value_or(0);
}

int32_t TruncateToInt(float value)
{
    // NaN is the only value unequal to itself. The bounds are tested before the cast because an
    // out-of-range float-to-int conversion is undefined; 2147483647.0f rounds to 2^31.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t AccumulateHex(std::string_view text)
{
    uint32_t value = 0;
    for (char c : text) {
        // Unsigned shifts wrap, so only the last eight digits count. A non-hex character still
        // shifts, so "1g2" gives 0x102.
        value <<= 4;
        if (c >= '0' && c <= '9') value += static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') value += static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') value += static_cast<uint32_t>(c - 'A' + 10);
    }
    return value;
}

} // namespace tdsheet
