/*
 * Turns the semicolon-separated spells sheet into rows and counts down one spell button's
 * cooldown. Parsing trims each line and each field, then skips blank lines, lines whose first
 * field is "#" and lines with fewer than six fields. Numbers are read from their leading digits
 * only.
 */
#include "TD/Battle/TDSpellSlot.h"

#include <cstdlib>

namespace {

// Only spaces and tabs are stripped, from both ends.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The integer spelled by the leading decimal digits (an optional sign first).
int LeadingInt(std::string_view text)
{
    long value = 0;
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at each digit keeps the value within int range, so "99999999999" gives
        // 2147483647, "-7x" gives -7, and text with no digits gives 0.
        if (value > 2147483647L) value = 2147483647L;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::vector<TDSpellSheetRow> ParseSpellSheet(std::string_view text)
{
    std::vector<TDSpellSheetRow> rows;
    text = Trim(text);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line has no newline, and consuming it empties the text so the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        std::vector<std::string_view> fields;
        for (;;) {
            const size_t semicolon = line.find(';');
            fields.push_back(Trim(line.substr(0, semicolon)));
            if (semicolon == std::string_view::npos) break;
            line.remove_prefix(semicolon + 1);
        }
        // The split always yields at least one field, so fields[0] exists before the size check;
        // apart from this test, the first field is never read.
        if (fields[0] == "#" || fields.size() < 6) continue;
        TDSpellSheetRow row;
        row.protoId = LeadingInt(fields[1]);
        row.iconPath = std::string(fields[2]);
        row.fillPath = std::string(fields[3]);
        row.key = LeadingInt(fields[4]);
        row.extra = LeadingInt(fields[5]);
        rows.push_back(std::move(row));
    }
    return rows;
}

void TDSpellSlot::Update(float scaledDt)
{
    if (!cooling) return;
    cooldown -= scaledDt;
    // Reaching zero ends the cooldown and clamps it to 0, so a frame that overshoots leaves no
    // negative remainder.
    if (cooldown <= 0.0f) {
        cooling = false;
        cooldown = 0.0f;
    }
}
