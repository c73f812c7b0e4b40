// A battlefield connected to the data and a profile through TDBattleData: the
// bought upgrades change rows, built towers and the global values, the unlock
// table decides what a level offers, the sheets are read again at every level
// start; and the tower upgrade's information label.
#include "BattleFixture.h"
#include "FixtureRoot.h"

#include "TD/Battle/TDBattleData.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"

namespace {

class ServicesTest : public FixtureRootTest {
protected:
    void SetUp() override
    {
        FixtureRootTest::SetUp();
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(Root().string())), 0);
        mStore.SetFolder(base::ConvertToWide(mFolder.string() + "/"));
        mStore.SetSaveAtExit(false);
        mStore.SetDryRun(true);
        mStore.Load();
        ASSERT_FALSE(mStore.IsProfileCorrupt());
        EXPECT_TRUE(mData.Load().empty());
        mProfile = std::make_unique<TDProfile>(mStore, &mData.upgrades);
    }

    file::Profiles mStore;
    TDBattleData mData;
    std::unique_ptr<TDProfile> mProfile;
};

TEST_F(ServicesTest, BoughtUpgradesAndUnlocksApplyOnTheLevel)
{
    TDMap map(mData.Services(mProfile.get()));
    ASSERT_TRUE(map.LoadLevel(1, 0, 0));
    EXPECT_EQ(map.health, 30.0f);   // 25 + "maxHP" 5
    EXPECT_EQ(map.economy.gold, 330);   // budget 300 + 10 %
    EXPECT_EQ(map.economy.gems, 20);

    // Upgrade 3 acts on the cannon: +20 % strength, -20 % cost, +10 % range.
    const std::unique_ptr<TDProto> cannon = map.UpgradedCopy(*map.FindProto(10000));
    EXPECT_EQ(cannon->strength, 30.0f);
    EXPECT_EQ(cannon->cost, 80.0f);
    EXPECT_FLOAT_EQ(cannon->r, 330.0f);
    // The homing tower is locked on this level: no build, and its upgrade does not apply.
    EXPECT_FALSE(map.IsAvailable(10100));
    EXPECT_EQ(map.BuildTower(10100, 0), nullptr);
    EXPECT_EQ(map.UpgradedCopy(*map.FindProto(10100))->strength, 40.0f);
    ASSERT_EQ(map.spellSlots.size(), 1u);   // spell 3001 is unlocked

    TDTower* tower = map.BuildTower(10000, 0);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(map.economy.gold, 250);
    map.Update(1.0f / 60.0f);
    // The level upgrade adds its share of the base values to the frame bonus.
    EXPECT_EQ(tower->bonus.strength, 5.0f);
    EXPECT_FLOAT_EQ(tower->bonus.r, 30.0f);
    EXPECT_EQ(tower->Damage(), 30.0f);

    // On the next level the homing tower is offered and its upgrade applies.
    EXPECT_FALSE(map.LoadLevel(1, 0, 1));   // no such file in the fixture; the address counts
    EXPECT_TRUE(map.IsAvailable(10100));
    EXPECT_EQ(map.UpgradedCopy(*map.FindProto(10100))->strength, 60.0f);
}

TEST_F(ServicesTest, HardcoreAndNoProfileIgnoreTheUpgrades)
{
    const std::string level = ReadFile(Root() / "td/levels_normal/level_01_01.xml");
    // The profile's stored mode is normal: the battlefield's hardcore mode alone keeps the upgrades out.
    TDMap hardcore(mData.Services(mProfile.get()));
    hardcore.mode = 3;
    ASSERT_TRUE(hardcore.StartLevelFromText(level));
    EXPECT_EQ(hardcore.health, 1.0f);
    EXPECT_EQ(hardcore.economy.gold, 300);
    EXPECT_EQ(hardcore.UpgradedCopy(*hardcore.FindProto(10000))->cost, 100.0f);

    // Without a profile nothing is bought and every tower is offered.
    TDMap free(mData.Services(nullptr));
    ASSERT_TRUE(free.LoadLevel(1, 0, 0));
    EXPECT_EQ(free.health, 25.0f);
    EXPECT_EQ(free.economy.gems, 0);
    EXPECT_NE(free.BuildTower(10100, 0), nullptr);
}

TEST_F(ServicesTest, EveryLevelStartReadsTheSheetsAgain)
{
    TDMap map(mData.Services(nullptr));
    ASSERT_TRUE(map.LoadLevel(1, 0, 0));
    ASSERT_NE(map.BuildTower(10000, 0), nullptr);
    EXPECT_EQ(map.economy.gold, 200);

    std::string towers = ReadFile(Root() / "td/towers_sheet.csv");
    const size_t row = towers.find("10000;-1;1;0;0;300;25;0,5;-1;0;2000;100;");
    ASSERT_NE(row, std::string::npos);
    towers.replace(towers.find(";100;", row), 5, ";150;");
    WriteFile(Root() / "td/towers_sheet.csv", towers);
    WriteFile(Root() / "td/spells_sheet.csv", "");

    ASSERT_TRUE(map.StartLevel());   // the restart drops the tower built on the old row
    EXPECT_EQ(map.FindProto(10000)->cost, 150.0f);
    EXPECT_TRUE(map.spellSlots.empty());
    ASSERT_NE(map.BuildTower(10000, 0), nullptr);
    EXPECT_EQ(map.economy.gold, 150);
}

TEST(UpgradeInfoTest, TierUpgradeShowsTheChangesOnALabel)
{
    TDBattleServices services;
    services.localize = [](const std::u16string& key) -> std::u16string {
        if (key == u"towerUpgradeInfoRange") return u"Range +%d%%";
        if (key == u"towerUpgradeInfoDamage") return u"Damage";   // no placeholder: the number follows
        if (key == u"towerUpgradeInfoRof") return u"Fire rate %d%% faster";
        return u"Income %d";
    };
    Battle battle(1, services);
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    TDTower* tower = map.BuildTower(100, 0);
    ASSERT_NE(tower, nullptr);
    map.economy.gold = 100;   // tier 1 costs 150
    EXPECT_FALSE(map.UpgradeTier(*tower, 1));
    EXPECT_TRUE(map.economy.labels.empty());

    map.economy.gold = 1000;
    ASSERT_TRUE(map.UpgradeTier(*tower, 1));   // r 200 -> 240, strength 10 -> 20, cooldown 2 -> 1
    ASSERT_EQ(map.economy.labels.size(), 1u);
    const TDLabel& label = map.economy.labels.back();
    EXPECT_EQ(label.text, u"Range +20%\nDamage +100%\nFire rate 100% faster");
    EXPECT_EQ(label.kind, 5);
    EXPECT_EQ(label.duration, 2.5f);
    EXPECT_EQ(label.x, tower->x);
    EXPECT_EQ(label.y, tower->y - 30.0f);

    // Tier 2 changes range and damage; the unchanged reload time has no line.
    ASSERT_TRUE(map.UpgradeTier(*tower, 2));
    EXPECT_EQ(map.economy.labels.back().text, u"Range +16%\nDamage +50%");
}

} // namespace
