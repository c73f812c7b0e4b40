#include "../Battle/BattleFixture.h"
#include "Core/File/FileManager.h"
#include "TD/Screens/HUD.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The HUD's own part over a running battle: the fixture layout battle/td/ui
// has three battle buttons with their lit twins, two spell slots (s0 centred
// at (50, 720), s1 at (130, 720)) and the four counter areas. No renderer:
// icons are not loaded, so a spell button's hit box is 70 x 70.
class HUDBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path().string();
        SetRoot("battle");
        protos.Build(Battle::kUnits, Battle::kTowers, Battle::kAmmo);
        TDBattleServices battleServices;
        battleServices.protos = &protos;
        map = std::make_unique<TDMap>(battleServices);
        hudServices.playSound = [this](const std::string& name) { sounds.push_back(name); };
        hudServices.localize = [](const std::u16string& key) { return u"<" + key + u">"; };
    }
    void TearDown() override
    {
        map.reset();
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(oldCwd.begin(), oldCwd.end()) + u"/");
    }
    void SetRoot(const std::string& folder)
    {
        const std::string root = std::string(KV_TEST_DIR) + "/" + folder + "/";
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
    }
    // Spells of keys 0 (the splash, cooldown 10), 3 and 4, in sheet order.
    void StartWithSpells(const std::string& waves = Battle::Wave(1, 1, 1000))
    {
        map->spellRows = {{9001, "", "", 0, 0}, {9004, "", "", 3, 0}, {9003, "", "", 4, 0}};
        map->CreateHUD(hudServices);
        ASSERT_TRUE(map->StartLevelFromText(Battle::Track(waves)));
        hud().Update(0.0f);
    }
    HUD& hud() { return *map->GetHUD(); }
    std::u16string Text(const std::string& area)
    {
        for (const auto& [name, text] : hud().Texts())
            if (name == area) return text;
        return u"(none)";
    }
    bool Shown(const std::string& button) { return hud().FindButton(button)->shown; }

    std::string oldCwd;
    TDProtoTable protos;
    std::unique_ptr<TDMap> map;
    HUDServices hudServices;
    std::vector<std::string> sounds;
};

TEST_F(HUDBattleTest, CountersShowTheBattlefieldValues)
{
    // Three waves, the third starting with the first: two count.
    std::string linked = Battle::Wave(1, 1, 1000);
    linked.insert(6, "linked=\"0\" ");
    StartWithSpells(Battle::Wave(1, 1, 1000) + Battle::Wave(1, 1, 1000) + linked);
    EXPECT_EQ(Text("mana"), u"25/25");
    EXPECT_EQ(Text("waves"), u"<game_wave> 1/2");

    map->health = 12.5f;
    map->economy.displayedGold = 1234;
    map->economy.gems = 7;
    map->completedWaves = 5;
    hud().Update(0.0f);
    EXPECT_EQ(Text("mana"), u"12.5/25");
    EXPECT_EQ(Text("coins"), u"1234");
    EXPECT_EQ(Text("crystals"), u"7");
    // Past the last wave the counter stays on the total.
    EXPECT_EQ(Text("waves"), u"<game_wave> 2/2");
}

TEST_F(HUDBattleTest, SpellButtonsFillTheSlotsInKeyOrderWhileSlotsLast)
{
    StartWithSpells();
    // Keys 0, 3 and 4 have spells; the layout has two slots, so key 4 gets none.
    ASSERT_EQ(hud().SpellButtons().size(), 2u);
    EXPECT_EQ(hud().SpellButtons()[0]->key, 0);
    EXPECT_EQ(hud().SpellButtons()[0]->name, "s0");
    EXPECT_EQ(hud().SpellButtons()[1]->key, 3);
    EXPECT_EQ(hud().SpellButtons()[1]->name, "s1");
    EXPECT_FLOAT_EQ(hud().SpellButtons()[1]->centreX, 130.0f);
    EXPECT_FLOAT_EQ(hud().SpellButtons()[1]->centreY, 720.0f);

    // A restart rebuilds them rather than adding more.
    ASSERT_TRUE(map->StartLevelFromText(Battle::Track(Battle::Wave(1, 1, 1000))));
    EXPECT_EQ(hud().SpellButtons().size(), 2u);
}

TEST_F(HUDBattleTest, WithoutTheLayoutNoSpellButtonIsMade)
{
    SetRoot("layouts/screen");
    StartWithSpells();
    EXPECT_TRUE(hud().SpellButtons().empty());
    EXPECT_TRUE(hud().SpellSlots().empty());
    EXPECT_EQ(hud().HitTestItem(50.0f, 720.0f), -1);
    map->OnClick(50.0f, 720.0f);
    EXPECT_EQ(map->selectedSpell, -1);
}

TEST_F(HUDBattleTest, ASpellIsSelectedCastAtTheFieldPointAndCoolsDown)
{
    StartWithSpells();
    EXPECT_EQ(hud().HitTestItem(50.0f, 720.0f), 0);
    EXPECT_EQ(hud().ButtonAt(130.0f, 720.0f), "s1");

    map->OnClick(50.0f, 720.0f);
    EXPECT_EQ(map->selectedSpell, 0);
    // A second click on the selected button takes the selection back.
    map->OnClick(50.0f, 720.0f);
    EXPECT_EQ(map->selectedSpell, -1);

    map->OnClick(50.0f, 720.0f);
    map->OnClick(400.0f, 300.0f);
    EXPECT_EQ(map->selectedSpell, -1);
    ASSERT_EQ(map->spellSlots.size(), 3u);
    EXPECT_TRUE(map->spellSlots[0].cooling);
    EXPECT_FLOAT_EQ(hud().SpellButtons()[0]->Cooldown(), 10.0f);

    // While it cools, a press on it is ignored and names no button.
    EXPECT_EQ(hud().HitTestItem(50.0f, 720.0f), -2);
    EXPECT_EQ(hud().ButtonAt(50.0f, 720.0f), "");
    map->OnClick(50.0f, 720.0f);
    EXPECT_EQ(map->selectedSpell, -1);

    // The cooldown runs at the game speed: paused, it stands still.
    map->SetGameSpeed(0.0f);
    map->Update(1.0f);
    EXPECT_FLOAT_EQ(hud().SpellButtons()[0]->Cooldown(), 10.0f);
    map->SetGameSpeed(2.0f);
    for (int i = 0; i < 110; ++i) map->Update(0.05f);
    EXPECT_EQ(hud().HitTestItem(50.0f, 720.0f), 0);
}

TEST_F(HUDBattleTest, BattleButtonsSetTheSpeedAndShowItsLitButton)
{
    StartWithSpells();
    EXPECT_TRUE(Shown("play_btn_ac"));
    EXPECT_FALSE(Shown("play_btn"));
    EXPECT_TRUE(Shown("pause_btn"));
    EXPECT_FALSE(Shown("pause_btn_ac"));

    struct Case {
        float x;
        float speed;
        const char* lit;
    };
    for (const Case& c : {Case{830.0f, 0.0f, "pause_btn"}, Case{960.0f, 2.0f, "speed_btn"},
                          Case{896.0f, 1.0f, "play_btn"}}) {
        sounds.clear();
        map->OnClick(c.x, 30.0f);
        EXPECT_FLOAT_EQ(map->gameSpeed, c.speed) << c.lit;
        EXPECT_TRUE(Shown(std::string(c.lit) + "_ac")) << c.lit;
        EXPECT_FALSE(Shown(c.lit)) << c.lit;
        EXPECT_EQ(sounds, std::vector<std::string>{"simple"}) << c.lit;
    }
    // Once the level has a result the buttons no longer change the speed.
    map->Victory();
    map->OnClick(960.0f, 30.0f);
    EXPECT_FLOAT_EQ(map->gameSpeed, 0.0f);
}

} // namespace

namespace {

TEST_F(HUDBattleTest, TheInGameMenuPausesAndResumeLeavesTheLevelPaused)
{
    StartWithSpells();
    map->PauseWithMenu();
    EXPECT_EQ(map->ScreenState(), TDMap::Paused);
    EXPECT_FLOAT_EQ(map->gameSpeed, 0.0f);
    hud().Update(0.0f);
    ASSERT_EQ(hud().Windows().size(), 1u);
    EXPECT_TRUE(Shown("pause_btn_ac"));
    // Field clicks do nothing under the menu; a second pause opens no second menu.
    map->OnClick(960.0f, 30.0f);
    EXPECT_FLOAT_EQ(map->gameSpeed, 0.0f);
    map->PauseWithMenu();
    hud().Update(0.0f);
    EXPECT_EQ(hud().Windows().size(), 1u);

    for (const char* where : {"resume", "close"}) {
        if (hud().Empty()) {
            map->PauseWithMenu();
            hud().Update(0.0f);
        }
        map->OnClick(512.0f, std::string(where) == "resume" ? 374.0f : 474.0f);
        EXPECT_EQ(map->ScreenState(), TDMap::Playing) << where;
        EXPECT_TRUE(hud().Empty()) << where;
        EXPECT_EQ(hud().fadeState, 0) << where;
        // Still paused: the player starts the level again with a battle button.
        EXPECT_FLOAT_EQ(map->gameSpeed, 0.0f) << where;
    }
    map->OnClick(896.0f, 30.0f);
    EXPECT_FLOAT_EQ(map->gameSpeed, 1.0f);
}

} // namespace

namespace {

TEST_F(HUDBattleTest, FieldCommandsDoNothingOnceTheLevelHasAResult)
{
    StartWithSpells();
    map->economy.gold = 10000;
    TDTower* tower = map->BuildTower(100, 0);
    ASSERT_NE(tower, nullptr);
    map->Defeat();
    const int gold = map->economy.gold;
    EXPECT_EQ(map->BuildTower(100, 1), nullptr);
    EXPECT_FALSE(map->UpgradeTier(*tower, 1));
    EXPECT_FALSE(map->BuyTierUpdate(*tower));
    map->SellTower(*tower);
    EXPECT_EQ(map->towers.size(), 1u);
    EXPECT_EQ(map->economy.gold, gold);
}

} // namespace
