#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Named values of a level point or build spot ("spawn", "goal", "cost_gold",
// "radius_mult" ...). Each value is kept both as a number and as text; an
// absent name reads as 0.
class TDParams {
public:
    struct Entry {
        std::string name;
        float number = 0.0f;
        std::string text;
    };

    void Set(const std::string& name, const std::string& text);
    float Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return mEntries; }

private:
    std::vector<Entry> mEntries;
};
