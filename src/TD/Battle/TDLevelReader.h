#pragma once
#include "TD/Battle/TDLevel.h"

#include <string>
#include <string_view>

// Level addresses and the level file reader.
namespace TDLevelReader {

// "td/levels_normal/level_01_05.xml" for mode 0..2, "td/levels_hardcore/..." for mode 3.
std::u16string LevelPath(int mode, int episode, int level);
// The path geometry cache beside the level file.
std::u16string CachePath(int mode, int episode, int level);

// Parses a level file. Returns false (leaving `out` empty) when the text is
// not XML or has no "map" root; the caller logs and keeps an empty field.
bool Parse(std::string_view text, TDLevel& out);

} // namespace TDLevelReader
