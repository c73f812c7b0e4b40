/*
 * Reads the upgrade catalogue from XML into entries of steps with named effect values, then
 * applies the bought step of each matching entry to global battlefield values or to tower values.
 * The game's state reaches it only through TDUpgradeContext: upgradeLevel picks the step of an
 * entry and isUnlocked decides whether an entry acts at all. Parse or LoadCatalogue must run
 * first; until then the apply calls change nothing.
 */
#include "TD/Data/TDUpgrades.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/Path.h"
#include "TD/Data/TDProto.h"
#include "TD/Data/TDSheetSyntax.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// Attribute readers that never touch the C locale.
int IntAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    // A missing attribute or one that is not a number reads as 0, and trailing text is ignored, so
    // "12px" gives 12.
    return value ? tdsheet::ParseInt(value).value_or(0) : 0;
}

float FloatAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? tdsheet::ParseFloat(value).value_or(0.0f) : 0.0f;
}

float Percent(float value)
{
    // Effect values are percentages: 25 gives 0.25.
    return value / 100.0f;
}

} // namespace

float TDUpgradeStep::Get(const std::string& name) const
{
    const auto found = attributes.find(name);
    return found != attributes.end() ? found->second : 0.0f;
}

std::vector<std::string> TDUpgrades::LoadCatalogue(const std::u16string& path)
{
    const std::string text = file::ReadTextFile(path);
    std::vector<std::string> warnings;
    if (text.empty()) {
        mEntries.clear();
        warnings.push_back(base::ConvertToNarrow(path) + " is missing or empty; no upgrades are offered");
    } else {
        warnings = Parse(text);
    }
    for (const std::string& warning : warnings) KV_LOG(u"upgrades: %s\n") << warning;
    return warnings;
}

std::vector<std::string> TDUpgrades::Parse(std::string_view xml)
{
    // Cleared first, so each failure below leaves an empty catalogue rather than the previous one.
    mEntries.clear();
    std::vector<std::string> warnings;
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        warnings.push_back(std::string("the catalogue does not parse (") + document.ErrorStr() +
                           "); no upgrades are offered");
        return warnings;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("upgrades");
    if (!root) {
        warnings.emplace_back("no \"upgrades\" element; no upgrades are offered");
        return warnings;
    }
    for (const auto* element = root->FirstChildElement("upgrade"); element;
         element = element->NextSiblingElement("upgrade")) {
        TDUpgradeEntry entry;
        entry.id = IntAttribute(element, "id");
        entry.section = IntAttribute(element, "section");
        const char* icon = element->Attribute("icon");
        entry.icon = base::ConvertToWide(icon ? icon : "");
        // Only the first "unlock", "targets" and "steps" child is read; missing ones keep 0 or
        // stay empty.
        if (const auto* unlock = element->FirstChildElement("unlock")) {
            entry.unlockEpisode = IntAttribute(unlock, "episode");
            entry.unlockLevel = IntAttribute(unlock, "level");
        }
        if (const auto* targets = element->FirstChildElement("targets")) {
            for (const auto* target = targets->FirstChildElement("target"); target;
                 target = target->NextSiblingElement("target"))
                entry.targets.push_back(IntAttribute(target, "id"));
        }
        if (const auto* steps = element->FirstChildElement("steps")) {
            for (const auto* stepElement = steps->FirstChildElement("step"); stepElement;
                 stepElement = stepElement->NextSiblingElement("step")) {
                TDUpgradeStep step;
                step.costG = IntAttribute(stepElement, "cost_g");
                step.costR = IntAttribute(stepElement, "cost_r");
                if (const auto* attributes = stepElement->FirstChildElement("attributes")) {
                    for (const auto* effect = attributes->FirstChildElement(); effect;
                         effect = effect->NextSiblingElement()) {
                        const char* name = effect->Attribute("name");
                        // Each child element of "attributes" counts, whatever its tag; one without
                        // "name" is skipped, and a repeated name keeps the later value.
                        if (name) step.attributes[name] = FloatAttribute(effect, "value");
                    }
                }
                entry.steps.push_back(std::move(step));
            }
        }
        // Every upgrade acts on at least one target; one without is left out.
        if (entry.targets.empty()) {
            warnings.push_back("upgrade " + std::to_string(entry.id) + " on line " +
                               std::to_string(element->GetLineNum()) + " has no target; it is left out");
            continue;
        }
        // An entry without steps is still kept; CurrentStep then gives null for it.
        mEntries.push_back(std::move(entry));
    }
    return warnings;
}

const TDUpgradeEntry* TDUpgrades::FindEntry(int id) const
{
    // Linear search; with a repeated id the first entry wins.
    for (const TDUpgradeEntry& entry : mEntries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

const TDUpgradeStep* TDUpgrades::GetStep(const TDUpgradeEntry& entry, int index)
{
    // A negative index, such as the -1 of nothing bought, gives null.
    if (index < 0 || static_cast<size_t>(index) >= entry.steps.size()) return nullptr;
    return &entry.steps[static_cast<size_t>(index)];
}

std::vector<const TDUpgradeEntry*> TDUpgrades::GetEntriesBySection(int section) const
{
    // The pointers point into mEntries, so the next Parse or LoadCatalogue invalidates them.
    std::vector<const TDUpgradeEntry*> entries;
    for (const TDUpgradeEntry& entry : mEntries) {
        if (entry.section == section) entries.push_back(&entry);
    }
    return entries;
}

const TDUpgradeStep* TDUpgrades::CurrentStep(const TDUpgradeEntry& entry, const TDUpgradeContext& context)
{
    // Without an upgradeLevel callback nothing counts as bought; a level past the last step also
    // gives null.
    const int level = context.upgradeLevel ? context.upgradeLevel(entry.id) : -1;
    return level >= 0 ? GetStep(entry, level) : nullptr;
}

bool TDUpgrades::IsEntryAvailable(const TDUpgradeEntry& entry, const std::function<bool(int)>& isUnlocked)
{
    // With no isUnlocked, only an entry with a -1 target is available.
    return std::any_of(entry.targets.begin(), entry.targets.end(),
                       [&](int target) { return target == -1 || (isUnlocked && isUnlocked(target)); });
}

void TDUpgrades::ApplyGlobalUpgrades(TDGlobalUpgrades& values, const TDUpgradeContext& context) const
{
    for (const TDUpgradeEntry& entry : mEntries) {
        // Only entries whose first target is -1 count; a -1 further down the list does not make an
        // entry global.
        if (!entry.IsGlobal()) continue;
        const TDUpgradeStep* step = CurrentStep(entry, context);
        if (!step) continue;
        // Only values above 0 are written, so a step with 0 or a negative value keeps the earlier
        // value. Example: maxHP 3.7 gives extraHealth 3, and enemyCost 90 gives 0.9.
        if (const float maxHP = step->Get("maxHP"); maxHP > 0.0f) values.extraHealth = tdsheet::TruncateToInt(maxHP);
        if (const float enemyCost = step->Get("enemyCost"); enemyCost > 0.0f)
            values.enemyCostFactor = Percent(enemyCost);
        if (const float startBudget = step->Get("startBudget"); startBudget > 0.0f)
            values.startBudgetFactor = Percent(startBudget);
    }
}

std::vector<const TDUpgradeStep*> TDUpgrades::TowerSteps(int towerId, const TDUpgradeContext& context) const
{
    std::vector<const TDUpgradeStep*> steps;
    for (const TDUpgradeEntry& entry : mEntries) {
        // The entry applies while one of its targets is global or unlocked here.
        const bool usable = std::any_of(entry.targets.begin(), entry.targets.end(), [&](int target) {
            return target == -1 || (context.isUnlocked && context.isUnlocked(target));
        });
        if (!usable) continue;
        // Being usable is not enough: the tower id must be listed itself, so a global entry
        // reaches only the towers it also names.
        if (std::find(entry.targets.begin(), entry.targets.end(), towerId) == entry.targets.end()) continue;
        if (const TDUpgradeStep* step = CurrentStep(entry, context)) steps.push_back(step);
    }
    return steps;
}

void TDUpgrades::ApplyTowerUpgrades(TDProtoValues& values, const TDUpgradeContext& context) const
{
    for (const TDUpgradeStep* step : TowerSteps(values.id, context)) {
        // Each step works on the result of the one before, so two 25% radius steps turn 100 into
        // 125, then 156.25.
        values.r += Percent(step->Get("radius")) * values.r;
        // Rounding differs per effect: strength 7 with 20% adds ceil(1.4) = 2; cost 95 with -10%
        // adds floor(-9.5) = -10, giving 85; goldIncome 15 with 10% adds 1 after truncation.
        values.strength += std::ceil(Percent(step->Get("strength")) * values.strength);
        values.cost += std::floor(Percent(step->Get("cost")) * values.cost);
        // Cooldown goes down for a positive value: 2.0 with 25 gives 1.5.
        values.cooldown -= Percent(step->Get("cooldown")) * values.cooldown;
        values.goldIncome += tdsheet::TruncateToInt(Percent(step->Get("goldIncome")) * static_cast<float>(values.goldIncome));
        values.speed += std::floor(Percent(step->Get("speed")) * values.speed);
    }
}

void TDUpgrades::ApplyTowerLevelUpgrades(TDProtoValues& levelValues, const TDProtoValues& base,
                                         const TDUpgradeContext& context) const
{
    for (const TDUpgradeStep* step : TowerSteps(base.id, context)) {
        // Percentages are taken of base, not of the running level values, so steps do not
        // compound: base strength 10, level strength 14 and 25% give 14 + ceil(2.5) = 17. Cost is
        // not floored here.
        levelValues.r += Percent(step->Get("radius")) * base.r;
        levelValues.strength += std::ceil(Percent(step->Get("strength")) * base.strength);
        levelValues.cost += Percent(step->Get("cost")) * base.cost;
        levelValues.cooldown -= Percent(step->Get("cooldown")) * base.cooldown;
        levelValues.goldIncome +=
            tdsheet::TruncateToInt(Percent(step->Get("goldIncome")) * static_cast<float>(base.goldIncome));
    }
}
