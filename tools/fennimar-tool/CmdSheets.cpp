#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "TD/Data/TDDataJson.h"
#include "TD/Data/TDSheets.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"
#include "ToolCommand.h"

#include <cstdio>
#include <string>

namespace {

// Prints as JSON what the game reads from a data root: the prototype table
// with its children, the episode table, the unlock table and the upgrades
// catalogue. Rows that could not be fully understood are reported on
// standard error (and in the log); the status is 1 when there were any.
int RunSheets(const std::vector<std::string>& args)
{
    if (args.size() != 1) return UsageError("sheets", "one data root, please");
    file::FileManager& files = file::FileManager::Instance();
    if (files.SetCurrentDirectory(base::ConvertToWide(args[0])) != 0) {
        std::fprintf(stderr, "sheets: cannot open the data root %s\n", args[0].c_str());
        return 1;
    }
    // The game answers every "td/" path from the pack when there is one.
    if (files.FileExists(u"data.dat")) {
        files.Mount(u"td/", u"data.dat");
        const std::u16string damage = files.MountedPackDamage(u"td/");
        if (!damage.empty()) {
            std::fprintf(stderr, "sheets: the pack %s/data.dat %s\n", args[0].c_str(),
                         base::ConvertToNarrow(damage).c_str());
            return 1;
        }
    }

    TDSheets sheets;
    TDUnlockTable unlocks;
    TDUpgrades upgrades;
    std::vector<std::string> warnings = sheets.LoadSheets();
    for (std::string& warning : unlocks.Load()) warnings.push_back("unlocks.csv " + std::move(warning));
    for (std::string& warning : upgrades.LoadCatalogue(u"td/upgrades.xml"))
        warnings.push_back("upgrades.xml " + std::move(warning));

    const std::string json = DescribeDataAsJson(sheets, unlocks, upgrades);
    std::fwrite(json.data(), 1, json.size(), stdout);
    for (const std::string& warning : warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    return warnings.empty() ? 0 : 1;
}

const ToolCommand kSheets("sheets", "<data root>  print the data tables the game reads, as JSON", RunSheets);

} // namespace
