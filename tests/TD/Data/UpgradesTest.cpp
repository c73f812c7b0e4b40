/*
 * Tests the upgrade catalogue against the inline XML below. It covers entries and steps,
 * availability through unlocked targets, and how the bought step of each entry changes global
 * values, tower copies and tower tiers. The fixture keeps a map of bought levels and a
 * towers-unlocked flag. Its TDUpgradeContext lambdas read both through `this`, so tests change
 * them between calls. A level of -1 means "not bought", and level n selects steps[n].
 */
#include "TD/Data/TDProto.h"
#include "TD/Data/TDUpgrades.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Entry 5 has no targets and is dropped. Entry 2 uses <x> rather than <a> for its attributes and
// is still read, and its "12,5" value reads as 12.
const char kCatalogue[] = R"(<?xml version="1.0"?>
<upgrades>
    <note>ignored</note>
    <upgrade id="1" section="0" icon="heart">
        <unlock episode="1" level="2"/>
        <targets><target id="-1"/></targets>
        <steps>
            <step cost_g="5" cost_r="10"><attributes><a name="maxHP" value="3"/><a name="startBudget" value="10"/></attributes></step>
            <step cost_g="5" cost_r="20"><attributes><a name="maxHP" value="5"/></attributes></step>
        </steps>
    </upgrade>
    <upgrade id="2" section="1" icon="coin">
        <targets><target id="-1"/></targets>
        <steps><step cost_r="7"><attributes><x name="startBudget" value="20"/><x name="enemyCost" value="12,5"/></attributes></step></steps>
    </upgrade>
    <upgrade id="3" section="1" icon="sword">
        <targets><target id="100"/><target id="200"/></targets>
        <steps>
            <step cost_r="1"><attributes><a name="strength" value="10"/><a name="radius" value="50"/></attributes></step>
            <step cost_r="2"/>
        </steps>
    </upgrade>
    <upgrade id="4" section="2" icon="sword2">
        <targets><target id="100"/></targets>
        <steps><step cost_r="3"><attributes>
            <a name="strength" value="10"/><a name="cost" value="15"/><a name="cooldown" value="50"/>
            <a name="goldIncome" value="50"/><a name="speed" value="10"/>
        </attributes></step></steps>
    </upgrade>
    <upgrade id="5" section="2"><steps><step cost_r="1"/></steps></upgrade>
</upgrades>)";

struct Fixture {
    TDUpgrades catalogue;
    std::map<int, int> levels;
    bool towersUnlocked = true;
    // The lambdas capture `this`, so a Fixture must not be copied or moved: the copy's context
    // would still read the original's members. Checking count() first keeps the lookup from
    // inserting missing ids.
    TDUpgradeContext context{[this](int id) { return levels.count(id) ? levels[id] : -1; },
                             [this](int) { return towersUnlocked; }};

    Fixture() { warnings = catalogue.Parse(kCatalogue); }
    std::vector<std::string> warnings;
};

TEST(UpgradesTest, CatalogueLayout)
{
    Fixture f;
    ASSERT_EQ(f.catalogue.Entries().size(), 4u); // the entry without targets is left out
    ASSERT_EQ(f.warnings.size(), 1u);
    const TDUpgradeEntry* first = f.catalogue.FindEntry(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->icon, u"heart");
    EXPECT_EQ(first->unlockEpisode, 1);
    EXPECT_EQ(first->unlockLevel, 2);
    EXPECT_EQ(first->steps[1].costR, 20);
    EXPECT_EQ(first->steps[1].costG, 5);
    // Step indices outside the entry's steps give null, for 2 past the end and for -1 alike.
    EXPECT_EQ(TDUpgrades::GetStep(*first, 2), nullptr);
    EXPECT_EQ(TDUpgrades::GetStep(*first, -1), nullptr);
    EXPECT_EQ(f.catalogue.GetEntriesBySection(1).size(), 2u);
    EXPECT_EQ(f.catalogue.FindEntry(5), nullptr);
    EXPECT_FLOAT_EQ(f.catalogue.FindEntry(2)->steps[0].Get("enemyCost"), 12.0f); // no comma rule in XML
    EXPECT_FLOAT_EQ(f.catalogue.FindEntry(2)->steps[0].Get("unknown"), 0.0f);

    f.towersUnlocked = false;
    // Entry 1 targets -1, so it is available whatever the predicate says. Entry 3 needs one of its
    // targets unlocked, and 200 alone is enough.
    EXPECT_TRUE(TDUpgrades::IsEntryAvailable(*first, [](int) { return false; }));
    EXPECT_FALSE(TDUpgrades::IsEntryAvailable(*f.catalogue.FindEntry(3), [](int) { return false; }));
    EXPECT_TRUE(TDUpgrades::IsEntryAvailable(*f.catalogue.FindEntry(3), [](int id) { return id == 200; }));

    TDUpgrades broken;
    // Truncated XML gives warnings and leaves no entries.
    EXPECT_FALSE(broken.Parse("<upgrades><upgrade").empty());
    EXPECT_TRUE(broken.Entries().empty());
}

TEST(UpgradesTest, GlobalEffectsUseTheCurrentStepAndLaterEntriesWin)
{
    Fixture f;
    TDGlobalUpgrades values;
    // The map is empty, so every level is -1 and nothing applies.
    f.catalogue.ApplyGlobalUpgrades(values, f.context);
    EXPECT_EQ(values.extraHealth, 0); // nothing bought

    f.levels = {{1, 1}};
    f.catalogue.ApplyGlobalUpgrades(values, f.context);
    // Level 1 selects the second step alone. That step has no startBudget, so the first step's 10
    // does not apply.
    EXPECT_EQ(values.extraHealth, 5); // the second step only: steps do not add up
    EXPECT_FLOAT_EQ(values.startBudgetFactor, 0.0f);

    // Values are reset so results from earlier calls cannot leak into the next check.
    values = {};
    f.levels = {{1, 0}, {2, 0}};
    f.catalogue.ApplyGlobalUpgrades(values, f.context);
    EXPECT_EQ(values.extraHealth, 3);
    // Entry 1 step 0 gives startBudget 10, then entry 2 gives 20. The later entry's value, read as
    // a percentage, is 20 / 100 = 0.2.
    EXPECT_FLOAT_EQ(values.startBudgetFactor, 0.2f); // entry 2 comes later
    EXPECT_FLOAT_EQ(values.enemyCostFactor, 0.12f);

    // Hardcore: the profile answers -1 for every upgrade, so nothing applies.
    values = {};
    f.levels = {{1, -1}, {2, -1}};
    f.catalogue.ApplyGlobalUpgrades(values, f.context);
    EXPECT_EQ(values.extraHealth, 0);
}

TEST(UpgradesTest, TowerEffectsCompoundOnCopies)
{
    Fixture f;
    TDProto base;
    base.id = 100;
    base.strength = 10.0f;
    base.r = 100.0f;
    base.cost = 50.0f;
    base.cooldown = 2.0f;
    base.goldIncome = 7;
    base.speed = 15.0f;

    // Entries 3 and 4 both target tower 100 at step 0. Their effects compound in catalogue order
    // on the copy, so entry 4's percentages apply to values entry 3 already raised.
    f.levels = {{3, 0}, {4, 0}};
    const auto copy = CopyProto(base);
    f.catalogue.ApplyTowerUpgrades(*copy, f.context);
    EXPECT_FLOAT_EQ(copy->strength, 13.0f); // 10 + ceil(1) = 11, then 11 + ceil(1.1) = 13
    EXPECT_FLOAT_EQ(copy->r, 150.0f);
    EXPECT_FLOAT_EQ(copy->cost, 57.0f);     // 50 + floor(7.5)
    EXPECT_FLOAT_EQ(copy->cooldown, 1.0f);
    EXPECT_EQ(copy->goldIncome, 10);        // 7 + trunc(3.5)
    EXPECT_FLOAT_EQ(copy->speed, 16.0f);    // 15 + floor(1.5)
    EXPECT_FLOAT_EQ(base.strength, 10.0f);  // the shared row is untouched

    // A step without attributes has no effect; a tower that is no target is untouched.
    f.levels = {{3, 1}};
    const auto plain = CopyProto(base);
    f.catalogue.ApplyTowerUpgrades(*plain, f.context);
    EXPECT_FLOAT_EQ(plain->strength, 10.0f);
    // Tower 300 is a target of neither entry, so bought levels do not touch it.
    TDProtoValues other = base;
    other.id = 300;
    f.levels = {{3, 0}, {4, 0}};
    f.catalogue.ApplyTowerUpgrades(other, f.context);
    EXPECT_FLOAT_EQ(other.strength, 10.0f);

    // Towers locked on this level: their upgrades do not apply.
    f.towersUnlocked = false;
    const auto locked = CopyProto(base);
    f.catalogue.ApplyTowerUpgrades(*locked, f.context);
    EXPECT_FLOAT_EQ(locked->strength, 10.0f);
}

TEST(UpgradesTest, LevelEffectsTakePercentOfTheBase)
{
    Fixture f;
    TDProto base;
    base.id = 100;
    base.strength = 10.0f;
    base.r = 100.0f;
    base.cost = 50.0f;
    base.cooldown = 2.0f;
    base.goldIncome = 8;
    base.speed = 15.0f;
    TDProtoValues tier = base;
    tier.strength = 30.0f;
    tier.r = 120.0f;
    tier.cost = 80.0f;
    tier.cooldown = 1.0f;
    tier.goldIncome = 10;

    f.levels = {{3, 0}, {4, 0}};
    // The percentages are taken from base, not from tier, and added once per entry. For radius
    // that is 120 + 50% of 100 = 170.
    f.catalogue.ApplyTowerLevelUpgrades(tier, base, f.context);
    EXPECT_FLOAT_EQ(tier.strength, 32.0f); // two times ceil(10% of 10)
    EXPECT_FLOAT_EQ(tier.r, 170.0f);
    EXPECT_FLOAT_EQ(tier.cost, 87.5f);     // no rounding here
    // 1 minus 50% of the base's 2 gives 0.
    EXPECT_FLOAT_EQ(tier.cooldown, 0.0f);
    // 10 + 50% of 8 gives 14.
    EXPECT_EQ(tier.goldIncome, 14);
    EXPECT_FLOAT_EQ(tier.speed, 15.0f);    // speed is not a level effect
}

} // namespace
