// Feeds arbitrary bytes to every semicolon-sheet reader (entity sheets,
// setup sheet, unlock table, strings file), to the upgrades catalogue and to
// the JSON dump of the result. Broken data must never crash, hang or read out
// of bounds, and every record must stay consistent with the lookups.
#include "TD/Data/LocalStrings.h"
#include "TD/Data/TDDataJson.h"
#include "TD/Data/TDSheets.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes serve as units sheet, and split at the first 0x01 byte as
    // towers and ammo sheets, so nesting across several sheets is exercised.
    const size_t split = text.find('\x01');
    const std::string_view first = text.substr(0, split);
    const std::string_view rest = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    TDSheets sheets;
    sheets.BuildFromTexts(text, first, rest, text);
    for (const auto& record : sheets.Protos().Records()) {
        if (!sheets.FindProto(record->id)) __builtin_trap(); // every top-level id is found
        for (const auto& child : record->children) {
            if (!child->children.empty()) __builtin_trap(); // one level of nesting only
            if (!FindLevelRow(*record, child->levelid)) __builtin_trap();
        }
        CopyProto(*record);
    }
    for (const auto& [key, row] : sheets.Episodes().Rows()) {
        if (key == -1 || sheets.EpisodeLevels(key) != row.levels) __builtin_trap();
    }

    TDUnlockTable unlocks;
    unlocks.Parse(text);
    for (const auto& [position, available] : unlocks.AvailableMap()) {
        for (int id : unlocks.Announced(position.first, position.second)) {
            if (!unlocks.IsAvailable(id, position.first, position.second)) __builtin_trap();
        }
    }

    TDUpgrades upgrades;
    upgrades.Parse(text);

    LocalStrings strings(text, "");
    for (const auto& [key, value] : strings.table) strings.Get(key);

    DescribeDataAsJson(sheets, unlocks, upgrades);
    return 0;
}
