#pragma once
#include "Core/Base/Result.h"

#include <string>
#include <vector>

namespace app {

// What the command line (the arguments after the program name) asks for:
//   (none, or a first argument other than the two below)  the game; data root = executable folder
//   --data_path <folder>                                  the game; data root = folder
//   --pack <folder>                                       the pack tool on the data root folder
//   --help                                                the usage text
// With --data_path or --pack exactly these two arguments are allowed; other
// arguments are logged and ignored.
struct CommandLine {
    enum class Mode { Game, Pack, Help };

    // The usage text, one option a line.
    static const char* Usage();

    Mode mode = Mode::Game;
    std::u16string dataRoot;   // normalised folder (the pack tool packs this root)
    std::u16string packFolder; // as given (pack mode only)

    // KV_FAIL (with a log entry) on a wrong argument count or an empty folder.
    static KVResultEnum Parse(const std::vector<std::u16string>& arguments, std::u16string_view executableFolder,
                              CommandLine& result);
};

} // namespace app
