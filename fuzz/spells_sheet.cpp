// The spells sheet reader on arbitrary bytes: any text gives a list of rows
// without crashing.
#include "TD/Battle/TDSpellSlot.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<TDSpellSheetRow> rows =
        ParseSpellSheet(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const TDSpellSheetRow& row : rows)
        if (row.iconPath.size() > size || row.fillPath.size() > size) __builtin_trap();
    return 0;
}
