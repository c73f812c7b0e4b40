/*
 * Keeps named parameters in a vector searched linearly. Set parses the text once, giving 0 for
 * text that does not parse, and replaces an entry of the same name in place; Get returns the
 * stored number, 0 when absent.
 */
#include "TD/Battle/TDParams.h"

#include "TD/Battle/TDNumber.h"

void TDParams::Set(const std::string& name, const std::string& text)
{
    Entry entry{name, TDNumber::ParseFloat(text, 0.0f), text};
    for (Entry& existing : mEntries) {
        if (existing.name == name) {
            existing = std::move(entry);
            return;
        }
    }
    mEntries.push_back(std::move(entry));
}

float TDParams::Get(std::string_view name) const
{
    for (const Entry& entry : mEntries)
        if (entry.name == name) return entry.number;
    return 0.0f;
}

bool TDParams::Has(std::string_view name) const
{
    for (const Entry& entry : mEntries)
        if (entry.name == name) return true;
    return false;
}
