/*
 * Turns the arguments after the program name into a CommandLine value. A help flag as the first
 * argument wins outright. A first argument of --data_path or --pack must be followed by exactly
 * one non-empty folder. Anything else starts the game with the executable's folder as data root.
 * Parse builds a local copy and writes `result` only on success, so a failing call leaves the
 * caller's value untouched.
 */
#include "Core/App/CommandLine.h"

#include "Core/App/AppFolders.h"
#include "Core/Base/Log.h"

namespace app {

const char* CommandLine::Usage()
{
    return "usage: fennimar [--data_path <data root> | --pack <data root> | --help]\n"
           "  --data_path <data root>  play with the data below that folder (default: the program's folder)\n"
           "  --pack <data root>       rebuild that folder's data.dat from its loose files\n"
           "  --help                   print this text\n";
}

KVResultEnum CommandLine::Parse(const std::vector<std::u16string>& arguments, std::u16string_view executableFolder,
                                CommandLine& result)
{
    CommandLine parsed;
    parsed.dataRoot = NormaliseFolder(executableFolder);
    // Only the first argument is checked, so a help flag later in the list is logged and ignored
    // like any other argument.
    if (!arguments.empty() && (arguments[0] == u"--help" || arguments[0] == u"-h")) {
        parsed.mode = Mode::Help;
        result = parsed;
        return KV_OK;
    }
    const bool dataPath = !arguments.empty() && arguments[0] == u"--data_path";
    const bool pack = !arguments.empty() && arguments[0] == u"--pack";
    if (dataPath || pack) {
        // Example: '--pack' alone gives a count of 1 and '--pack a b' gives 3; both fail and log
        // that count.
        if (arguments.size() != 2) {
            KV_LOG(u"%s takes exactly one folder (%d arguments given)\n") << arguments[0]
                                                                          << static_cast<int>(arguments.size());
            return KV_FAIL;
        }
        // An empty folder would become "/" once normalised.
        if (arguments[1].empty()) {
            KV_LOG(u"%s: the folder is empty\n") << arguments[0];
            return KV_FAIL;
        }
        if (dataPath) {
            parsed.dataRoot = NormaliseFolder(arguments[1]);
        } else {
            parsed.mode = Mode::Pack;
            parsed.packFolder = arguments[1];
            // Pack mode also plays on the packed folder, so the data root follows it; packFolder
            // keeps the text exactly as typed.
            parsed.dataRoot = NormaliseFolder(arguments[1]);
        }
    } else {
        // Without a recognised first option each argument is only logged, and the mode stays Game
        // with the executable's folder as data root.
        for (const std::u16string& argument : arguments) KV_LOG(u"Ignoring the argument '%s'\n") << argument;
    }
    result = parsed;
    return KV_OK;
}

} // namespace app
