#pragma once
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDSpellSlot.h"
#include "TD/Data/TDProto.h"
#include "TD/Data/TDSheets.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"

#include <string>
#include <vector>

class TDProfile;

// The game data a battlefield plays with: the sheets with the spell buttons,
// the upgrades catalogue and the unlock table, read through the file manager
// (so a mounted pack answers for "td/"). `Services` connects a battlefield to
// them and to the player's profile.
class TDBattleData {
public:
    // Reads everything; returns the messages about what could not be fully
    // understood (they are logged too). `resolver` gives the rows their sprite
    // sets, on every reload as well.
    std::vector<std::string> Load(TDSpriteResolver resolver = {});
    // Reads the sheets and the spell buttons again; the rows of the previous
    // read are gone afterwards.
    std::vector<std::string> ReloadSheets();

    // The services of a battlefield over this data. With a profile, its bought
    // upgrades change the rows, the built towers and the global values (never
    // in hardcore), the unlock table decides which towers and spells the
    // current level offers, and the result goes into the profile. Without
    // one, nothing is bought, everything is offered and nothing is stored.
    // `localize` gives the shown texts (empty: the keys themselves).
    TDBattleServices Services(TDProfile* profile, TDBattleEvents* events = nullptr,
                              std::function<std::u16string(const std::u16string&)> localize = {});

    TDSheets sheets;
    std::vector<TDSpellSheetRow> spellRows;
    TDUpgrades upgrades;
    TDUnlockTable unlocks;

private:
    // The bought levels and the unlocks of a battlefield's current level.
    TDUpgradeContext UpgradeContext(const TDMap& map, TDProfile& profile) const;

    TDSpriteResolver mResolver;
};

// Reads a file below the data root through the file manager, bytes as they
// are; false when it is missing or cannot be read.
bool ReadDataFile(const std::u16string& path, std::string& out);
