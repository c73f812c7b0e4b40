/*
 * Builds the prototype and episode tables from the four "td/" sheet texts, given in memory or read
 * through the file manager.
 */
#include "TD/Data/TDSheets.h"

#include "Core/Base/Log.h"
#include "Core/File/Path.h"

std::vector<std::string> TDSheets::BuildFromTexts(std::string_view units, std::string_view towers,
                                                  std::string_view ammo, std::string_view setup,
                                                  const TDSpriteResolver& resolver)
{
    std::vector<std::string> warnings;
    // Only the prototype build reports into `warnings`; the setup sheet's parse gives none back.
    mProtos.Build(units, towers, ammo, resolver, &warnings);
    mEpisodes.Parse(setup);
    return warnings;
}

std::vector<std::string> TDSheets::LoadSheets(const TDSpriteResolver& resolver)
{
    const std::string units = file::ReadTextFile(u"td/units_sheet.csv");
    const std::string towers = file::ReadTextFile(u"td/towers_sheet.csv");
    const std::string ammo = file::ReadTextFile(u"td/ammo_sheet.csv");
    const std::string setup = file::ReadTextFile(u"td/setup_sheet.csv");
    std::vector<std::string> warnings = BuildFromTexts(units, towers, ammo, setup, resolver);
    // Each message is logged once here and the same list is returned, so callers need not log it
    // again.
    for (const std::string& warning : warnings) KV_LOG(u"sheets: %s\n") << warning;
    return warnings;
}
