/*
 * Builds two lookup tables on first use and answers both directions by indexing with a range
 * check, where 0 means no mapping. The reverse table is derived from the forward one, so changing
 * a forward entry also changes the reverse lookup.
 */
#include "Core/Input/KeyMap.h"

#include <array>

namespace input {

namespace {

struct Tables {
    // Both arrays are value-initialised, so every entry not assigned below stays 0.
    std::array<int, KeyCodeCount> keyMap{};
    std::array<int, VirtualKeyCount> reverseMap{};

    Tables()
    {
        for (int code : {8, 9, 12, 13, 19, 27, 32}) keyMap[code] = code;
        for (int code = 48; code <= 57; ++code) keyMap[code] = code;
        // Two codes share one virtual key, so the reverse lookup of 186 gives 59.
        keyMap[58] = keyMap[59] = 186;
        for (int code = 97; code <= 122; ++code) keyMap[code] = code - 32;
        keyMap[127] = 46;
        for (int code = 256; code <= 265; ++code) keyMap[code] = code - 160;
        const int keypad[] = {110, 111, 106, 109, 107, 13};
        for (int i = 0; i < 6; ++i) keyMap[266 + i] = keypad[i];
        const int arrows[] = {38, 40, 39, 37};
        for (int i = 0; i < 4; ++i) keyMap[273 + i] = arrows[i];
        const int navigation[] = {45, 36, 35, 33, 34};
        for (int i = 0; i < 5; ++i) keyMap[277 + i] = navigation[i];
        for (int code = 282; code <= 296; ++code) keyMap[code] = code - 170;
        keyMap[300] = 144;
        keyMap[301] = 20;
        keyMap[302] = 145;
        const int modifiers[] = {161, 160, 163, 162, 164, 165};
        for (int i = 0; i < 6; ++i) keyMap[303 + i] = modifiers[i];
        keyMap[311] = 91;
        keyMap[312] = 92;
        keyMap[315] = 47;
        keyMap[316] = 42;
        keyMap[317] = 44;
        // Ascending walk: the highest code mapped to a key wins.
        for (int code = 0; code < KeyCodeCount; ++code)
            if (keyMap[code]) reverseMap[keyMap[code]] = code;
    }
};

const Tables& GetTables()
{
    // A function-local static: it is built once, on the first call.
    static const Tables tables;
    return tables;
}

} // namespace

int VirtualKeyForCode(int keyCode)
{
    return keyCode >= 0 && keyCode < KeyCodeCount ? GetTables().keyMap[keyCode] : 0;
}

int KeyCodeForVirtualKey(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < VirtualKeyCount ? GetTables().reverseMap[virtualKey] : 0;
}

} // namespace input
