#pragma once
#include "TD/Data/TDProto.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The records of the three entity sheets: every top-level row of the units
// sheet, then of the towers sheet, then of the ammo sheet, each in file order,
// with their child rows nested below them.
class TDProtoTable {
public:
    // Replaces the table with the rows of the three sheet texts. Messages
    // about rows that could not be fully understood are added to `warnings`.
    void Build(std::string_view unitsText, std::string_view towersText, std::string_view ammoText,
               const TDSpriteResolver& resolver = {}, std::vector<std::string>* warnings = nullptr);
    void Clear() { mRecords.clear(); }

    // The first top-level record with this id; a top-level record that does
    // not match has its children searched first, in order.
    const TDProto* FindProto(int id) const;

    const std::vector<std::unique_ptr<TDProto>>& Records() const { return mRecords; }

private:
    std::vector<std::unique_ptr<TDProto>> mRecords;
};
