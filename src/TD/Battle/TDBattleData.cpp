/*
 * Loads the battle data and wires a battlefield's service hooks to it. Load keeps the sprite
 * resolver for every later ReloadSheets, then reads the sheets, spell rows, upgrades and unlocks,
 * and returns their warnings. Services hands out pointers and lambdas that capture this object and
 * the profile, so both must outlive the battlefield holding them. Without a profile, only data
 * access, sheet reloading, localisation and events are set.
 */
#include "TD/Battle/TDBattleData.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "TD/Battle/TDTower.h"
#include "TD/Progress/TDProfile.h"

#include <memory>

bool ReadDataFile(const std::u16string& path, std::string& out)
{
    // The whole stream is read at once with its reported size. A short read fails and leaves `out`
    // untouched; an empty file gives an empty string.
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(path));
    if (!info) return false;
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return false;
    const uint32_t size = stream->GetSize();
    std::string bytes(size, '\0');
    if (size != 0 && stream->Read(bytes.data(), size) != size) return false;
    out = std::move(bytes);
    return true;
}

std::vector<std::string> TDBattleData::Load(TDSpriteResolver resolver)
{
    mResolver = std::move(resolver);
    // Sheet warnings come first without a prefix; the warnings of the other two files carry their
    // file name.
    std::vector<std::string> warnings = ReloadSheets();
    for (std::string& warning : upgrades.LoadCatalogue(u"td/upgrades.xml"))
        warnings.push_back("upgrades.xml: " + std::move(warning));
    for (std::string& warning : unlocks.Load()) warnings.push_back("unlocks.csv: " + std::move(warning));
    return warnings;
}

std::vector<std::string> TDBattleData::ReloadSheets()
{
    std::vector<std::string> warnings = sheets.LoadSheets(mResolver);
    // The spell sheet is parsed from whatever text ReadTextFile returns, and adds no warnings.
    spellRows = ParseSpellSheet(file::ReadTextFile(u"td/spells_sheet.csv"));
    return warnings;
}

TDUpgradeContext TDBattleData::UpgradeContext(const TDMap& map, TDProfile& profile) const
{
    TDUpgradeContext context;
    // Bought upgrades never apply to hardcore, whatever mode the profile holds.
    const bool hardcore = map.mode == TDProfile::kHardcore;
    // Hardcore answers -1 for every upgrade. Both lambdas capture the profile and map by
    // reference, so the context must not outlive them.
    context.upgradeLevel = [&profile, hardcore](int id) { return hardcore ? -1 : profile.GetUpgradeLevel(id); };
    context.isUnlocked = [this, &map](int id) { return unlocks.IsAvailable(id, map.episode, map.levelIndex); };
    return context;
}

TDBattleServices TDBattleData::Services(TDProfile* profile, TDBattleEvents* events,
                                        std::function<std::u16string(const std::u16string&)> localize)
{
    TDBattleServices services;
    services.protos = &sheets.Protos();
    services.episodes = &sheets.Episodes();
    services.upgrades = &upgrades;
    services.unlocks = &unlocks;
    services.readFile = ReadDataFile;
    // A reload drops the sheet warnings, and the map receives a copy of the new spell rows.
    services.reloadSheets = [this](TDMap& map) {
        ReloadSheets();
        map.spellRows = spellRows;
    };
    services.localize = std::move(localize);
    services.events = events;
    services.profile = profile;
    // Without a profile, the availability and upgrade hooks stay empty.
    if (!profile) return services;

    services.isAvailable = [this](const TDMap& map, int id) { return unlocks.IsAvailable(id, map.episode, map.levelIndex); };
    services.applyGlobalUpgrades = [this, profile](TDMap& map) {
        TDGlobalUpgrades values;
        upgrades.ApplyGlobalUpgrades(values, UpgradeContext(map, *profile));
        map.healthBonus = values.extraHealth;
        map.rewardBonus = values.enemyCostFactor;
        map.budgetBonus = values.startBudgetFactor;
    };
    services.applyTowerUpgrades = [this, profile](const TDMap& map, TDProto& row) {
        upgrades.ApplyTowerUpgrades(row, UpgradeContext(map, *profile));
    };
    services.applyTowerLevelUpgrades = [this, profile](TDTower& tower) {
        // The additions of the level upgrades, taken of the tower type's base
        // values, go into the frame bonus the tower reads its tier values with.
        TDProtoValues added;
        upgrades.ApplyTowerLevelUpgrades(added, tower.Base(), UpgradeContext(tower.map, *profile));
        tower.bonus.r += added.r;
        tower.bonus.strength += added.strength;
        // Range and strength rise by the added amount, while the cooldown is lowered by it.
        tower.bonus.cooldown -= added.cooldown;
    };
    return services;
}
