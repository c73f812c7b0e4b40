#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct TDProtoValues;

// One purchasable step of an upgrade.
struct TDUpgradeStep {
    int costG = 0; // kept, used by no rule
    int costR = 0; // price in gems
    std::map<std::string, float> attributes;

    // The effect value of that name; 0 when the step does not name it.
    float Get(const std::string& name) const;
};

// One upgrade of the catalogue.
struct TDUpgradeEntry {
    int id = 0;
    int section = 0; // shop tab
    std::u16string icon;
    int unlockEpisode = 0;
    int unlockLevel = 0;
    std::vector<int> targets; // tower ids; a first target of -1 makes the upgrade global
    std::vector<TDUpgradeStep> steps;

    bool IsGlobal() const { return !targets.empty() && targets.front() == -1; }
};

// The battlefield-wide values set by global upgrades. The battlefield resets
// them to 0 at level start before ApplyGlobalUpgrades.
struct TDGlobalUpgrades {
    int extraHealth = 0;          // "maxHP"
    float enemyCostFactor = 0.0f; // "enemyCost" / 100
    float startBudgetFactor = 0.0f; // "startBudget" / 100
};

// What the catalogue needs to know about the game: the bought level of an
// upgrade (-1 nothing bought; always -1 in hardcore) and whether a tower or
// spell id is unlocked on the current level.
struct TDUpgradeContext {
    std::function<int(int upgradeId)> upgradeLevel;
    std::function<bool(int towerId)> isUnlocked;
};

// The catalogue of permanent upgrades ("td/upgrades.xml"): entries in file
// order, each with its steps. The effect of an upgrade is the effect of its
// current step only; steps do not add up.
class TDUpgrades {
public:
    // Reads the file through the file manager. A missing or broken file gives
    // an empty catalogue. Messages about what could not be used are logged and returned.
    std::vector<std::string> LoadCatalogue(const std::u16string& path);
    // Replaces the catalogue with the entries of an XML text; returns messages
    // about what could not be used. An unparsable text gives an empty catalogue.
    std::vector<std::string> Parse(std::string_view xml);

    const std::vector<TDUpgradeEntry>& Entries() const { return mEntries; }
    const TDUpgradeEntry* FindEntry(int id) const;
    static const TDUpgradeStep* GetStep(const TDUpgradeEntry& entry, int index);
    std::vector<const TDUpgradeEntry*> GetEntriesBySection(int section) const;

    // The step the player owns now, or null.
    static const TDUpgradeStep* CurrentStep(const TDUpgradeEntry& entry, const TDUpgradeContext& context);

    // True when one of the targets is -1 or a tower that `isUnlocked` accepts
    // (the shop passes the unlock test at the player's furthest progress).
    static bool IsEntryAvailable(const TDUpgradeEntry& entry, const std::function<bool(int)>& isUnlocked);

    // Global entries in catalogue order; every value above 0 overwrites, so
    // a later entry wins for the same effect.
    void ApplyGlobalUpgrades(TDGlobalUpgrades& values, const TDUpgradeContext& context) const;

    // Applies the current steps of the upgrades that act on the tower type
    // `values.id` to its values, each step on the result of the previous one:
    // range "r", damage "strength", "cost", reload "cooldown", "goldIncome" and
    // projectile "speed". Used on copies of prototype rows.
    void ApplyTowerUpgrades(TDProtoValues& values, const TDUpgradeContext& context) const;

    // The same selection for a built tower's level values: every percentage is
    // taken of the tower type's base values and added to the level's values
    // (speed is left alone).
    void ApplyTowerLevelUpgrades(TDProtoValues& levelValues, const TDProtoValues& base,
                                 const TDUpgradeContext& context) const;

private:
    std::vector<const TDUpgradeStep*> TowerSteps(int towerId, const TDUpgradeContext& context) const;

    std::vector<TDUpgradeEntry> mEntries;
};
