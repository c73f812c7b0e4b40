/*
 * Tests spell casting on a battle map through a fixture that installs the spell rows, starts a
 * track of two walkers and runs until the first one is on the field. Each table case plays on a
 * fresh SpellBattle, reading buttons through Slot and counting lasting effects by modifier type
 * through FieldModifiers. A second test has an upgrade service change a button's cooldown but not
 * the row it came from.
 */
#include "BattleFixture.h"

#include "TD/Battle/TDModifiers.h"
#include "TD/Battle/TDSpell.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Walkers of the track spawn one second apart at (0, 300); spells are cast on that point.
struct SpellBattle : Battle {
    explicit SpellBattle(TDBattleServices services = {}) : Battle(1, std::move(services))
    {
        // Set before Start, so the slots the cases read right after construction come from these
        // rows.
        map->spellRows = SpellRows();
        EXPECT_TRUE(Start(Track(Wave(1, 2))));
        Run(0.05f);   // the first walker is on the field
    }
    TDUnit& Walker(size_t i) { return *map->units.at(i); }
    const TDSpellSlot& Slot(int key)
    {
        for (const TDSpellSlot& slot : map->spellSlots)
            if (slot.key == key) return slot;
        throw std::out_of_range("no slot");
    }
    template <class T>
    size_t FieldModifiers() const
    {
        size_t count = 0;
        // dynamic_cast on a pointer yields null for any other type, so only modifiers of type T or
        // of a type derived from it are counted.
        for (const auto& m : map->fieldModifiers) count += dynamic_cast<const T*>(m.get()) ? 1 : 0;
        return count;
    }
};

TEST(SpellTest, CastingCooldownsAndEffects)
{
    const struct {
        const char* what;
        std::function<void(SpellBattle&)> play;
    } cases[] = {
        {"a key without a row has no button, the others keep their keys",
         [](SpellBattle& b) {
             ASSERT_EQ(b.map->spellSlots.size(), 4u);
             EXPECT_FALSE(b.map->CastSpell(2, 0, 300));
             EXPECT_EQ(b.Slot(3).protoId, 9004);
         }},
        {"cast starts the cooldown; a cooling spell cannot be cast",
         [](SpellBattle& b) {
             EXPECT_TRUE(b.map->CastSpell(0, 0, 300));
             EXPECT_TRUE(b.Slot(0).cooling);
             // Key 0's row gives a 10 s cooldown; the upgrade test below halves the same slot to 5
             // s through row 9001.
             EXPECT_FLOAT_EQ(b.Slot(0).cooldown, 10.0f);
             EXPECT_FALSE(b.map->CastSpell(0, 0, 300));
         }},
        {"the cooldown runs with the game speed and stops while paused",
         [](SpellBattle& b) {
             ASSERT_TRUE(b.map->CastSpell(0, 0, 300));
             b.map->SetGameSpeed(2.0f);
             // At speed 2, 2.5 s of play take 5 s off the cooldown: 10 − 5 = 5 left.
             b.Run(2.5f);
             EXPECT_NEAR(b.Slot(0).cooldown, 5.0f, 0.05f);
             b.map->SetGameSpeed(0.0f);
             // Speed 0 freezes the countdown, so this 1 s run leaves it at 5.
             b.Run(1.0f);
             EXPECT_NEAR(b.Slot(0).cooldown, 5.0f, 0.05f);
             b.map->SetGameSpeed(1.0f);
             // The 0.1 s beyond the remaining 5 s covers the last frame step.
             b.Run(5.1f);
             EXPECT_FALSE(b.Slot(0).cooling);
             EXPECT_EQ(b.Slot(0).cooldown, 0.0f);
             EXPECT_TRUE(b.map->CastSpell(0, 0, 300));
         }},
        {"splash: hurt once at the cast, a unit walking in later once by the lasting spell",
         [](SpellBattle& b) {
             ASSERT_EQ(b.map->units.size(), 1u);
             ASSERT_TRUE(b.map->CastSpell(0, 0, 300));
             // Walkers start at 100 health, as the untouched walker in the next case shows, so the
             // cast takes 30.
             EXPECT_FLOAT_EQ(b.Walker(0).health, 70.0f);
             // The second walker spawns a second after the first and walks into the area while the
             // spell still lasts.
             b.Run(1.2f);
             ASSERT_EQ(b.map->units.size(), 2u);
             // The first walker has stood in the area all along and is not hurt a second time.
             EXPECT_FLOAT_EQ(b.Walker(0).health, 70.0f);
             EXPECT_FLOAT_EQ(b.Walker(1).health, 70.0f);
             b.Run(1.0f);   // the lasting spell is over after 2 s
             EXPECT_TRUE(b.map->bullets.empty());
             EXPECT_FLOAT_EQ(b.Walker(1).health, 70.0f);
         }},
        {"a spell lasting 0 s ends in its first frame; its cast damage still lands",
         [](SpellBattle& b) {
             ASSERT_TRUE(b.map->CastSpell(3, 0, 300));
             // Key 3 deals 20 at the cast even though it lasts no time.
             EXPECT_FLOAT_EQ(b.Walker(0).health, 80.0f);
             b.Run(0.01f);
             EXPECT_TRUE(b.map->bullets.empty());
             b.Run(1.2f);
             ASSERT_EQ(b.map->units.size(), 2u);
             EXPECT_FLOAT_EQ(b.Walker(1).health, 100.0f);
         }},
        {"hold: units in the area stand until it ends",
         [](SpellBattle& b) {
             ASSERT_TRUE(b.map->CastSpell(1, 0, 300));
             EXPECT_EQ(b.FieldModifiers<MapImpassableArea>(), 1u);
             const float x = b.Walker(0).x;
             b.Run(2.5f);
             EXPECT_FLOAT_EQ(b.Walker(0).x, x);
             b.Run(1.0f);
             // After 3.5 s in all the hold is over: the walker moves on and its impassable area is
             // gone.
             EXPECT_GT(b.Walker(0).x, x);
             EXPECT_EQ(b.FieldModifiers<MapImpassableArea>(), 0u);
         }},
        {"the key-4 spell needs a tower on the field",
         [](SpellBattle& b) {
             EXPECT_FALSE(b.map->CastSpell(4, 0, 300));
             EXPECT_FALSE(b.Slot(4).cooling);
             TDTower& tower = *b.map->BuildTower(100, 0);
             EXPECT_TRUE(b.map->CastSpell(4, 0, 300));
             EXPECT_EQ(b.FieldModifiers<TowersBoost>(), 1u);
             // The boost reaches the tower on the next update, hence the short run before its
             // bonus is read.
             b.Run(0.01f);
             EXPECT_FLOAT_EQ(tower.bonus.strength, 5.0f);   // half again of strength 10
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new battle per case keeps cooldowns, damage and modifiers from one case out of the
        // next.
        SpellBattle battle;
        c.play(battle);
    }
}

TEST(SpellTest, CooldownUpgradeShortensTheButtonsCooldown)
{
    TDBattleServices services;
    services.applyTowerUpgrades = [](const TDMap&, TDProto& row) {
        // Only row 9001, the row behind key 0, is changed: 10 × 0.5 = 5.
        if (row.id == 9001) row.cooldown *= 0.5f;
    };
    SpellBattle battle(services);
    ASSERT_TRUE(battle.map->CastSpell(0, 0, 300));
    EXPECT_FLOAT_EQ(battle.Slot(0).cooldown, 5.0f);
    EXPECT_FLOAT_EQ(battle.map->FindProto(9001)->cooldown, 10.0f);   // the row itself keeps its own
}

} // namespace
