#include "../Battle/BattleFixture.h"
#include "Core/File/FileManager.h"
#include "TD/Screens/HUD.h"
#include "TD/View/TDWaveHints.h"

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

TEST_F(HUDBattleTest, TheUIBlockHoldsBattleButtonsSpellsAndWaveHints)
{
    StartWithSpells();
    float hintX = 0.0f, hintY = 0.0f;
    TDWaveHints::Place(0.0f, 300.0f, 64.0f, 64.0f, hintX, hintY);   // the spawn point's hint, no picture: 64 x 64
    struct Case {
        int block;
        bool play, speed, spell, hint;
    };
    for (const Case& c : {Case{0, true, true, true, true}, Case{1, true, false, false, false},
                          Case{2, false, false, false, false}, Case{3, false, false, false, true}}) {
        SCOPED_TRACE(c.block);
        hud().uiBlock = c.block;
        map->SetGameSpeed(0.0f);
        hud().RefreshBattleButtons();
        map->OnClick(896.0f, 30.0f);
        EXPECT_EQ(map->gameSpeed == 1.0f, c.play);
        map->SetGameSpeed(1.0f);
        hud().RefreshBattleButtons();
        map->OnClick(960.0f, 30.0f);
        EXPECT_EQ(map->gameSpeed == 2.0f, c.speed);
        map->selectedSpell = -1;
        map->OnClick(50.0f, 720.0f);
        EXPECT_EQ(map->selectedSpell == 0, c.spell);
        map->selectedSpell = -1;
        map->hintSpawners = {1};
        map->OnMouseDown(hintX + 32.0f, hintY + 32.0f);
        EXPECT_EQ(map->hintSpawners.empty(), c.hint);
    }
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

// A confirmed "restart" closes the menu and plays the level afresh; a command
// the menu never asks for leaves everything as it was.
TEST_F(HUDBattleTest, ConfirmedRestartPlaysTheLevelAfreshOtherCommandsDoNothing)
{
    StartWithSpells();
    // The level's file, as a restart reads it again.
    map->levelPath = u"td/levels_normal/level_test.xml";
    map->services.readFile = [](const std::u16string& path, std::string& out) {
        if (path != u"td/levels_normal/level_test.xml") return false;
        out = Battle::Track(Battle::Wave(1, 1, 1000));
        return true;
    };
    map->SetGameSpeed(1.0f);
    for (int i = 0; i < 40; ++i) map->Update(0.1f);
    ASSERT_GT(map->simulatedTime, 0.0);
    map->PauseWithMenu();
    hud().Update(0.0f);

    map->ExecuteConfirmedCommand(u"quit");
    hud().Update(0.0f);
    EXPECT_EQ(map->ScreenState(), TDMap::Paused);
    EXPECT_EQ(hud().Windows().size(), 1u);

    map->ExecuteConfirmedCommand(u"restart");
    hud().Update(0.0f);
    EXPECT_EQ(map->ScreenState(), TDMap::Playing);
    EXPECT_TRUE(hud().Empty());
    EXPECT_EQ(hud().fadeState, 0);
    EXPECT_EQ(map->simulatedTime, 0.0);
    EXPECT_TRUE(map->levelLoaded);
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

#include "TD/Screens/HUDLevelName.h"
#include "TD/Screens/HUDLevelResult.h"
#include "TD/Screens/HUDUnlockMessage.h"

namespace {

const TDFrameEntry* Image(const HUDWindow& window, const std::string& name)
{
    for (const TDFrameEntry& image : window.Images())
        if (image.name == name) return &image;
    return nullptr;
}

std::u16string TextOf(const HUDWindow& window, const std::string& area)
{
    for (const auto& [name, text] : window.Texts())
        if (name == area) return text;
    return u"(none)";
}

TEST_F(HUDBattleTest, LevelResultShowsStarsAndGemsAndCountsTheScores)
{
    StartWithSpells();
    map->economy.killScore = 120;
    map->economy.gemsGained = 4;   // drops collected during the level
    map->health = 12.5f;          // of 25: two stars
    map->Victory();
    hud().Update(0.0f);
    ASSERT_EQ(hud().Windows().size(), 1u);
    auto& result = dynamic_cast<HUDLevelResult&>(*hud().Top());
    EXPECT_EQ(map->ScreenState(), TDMap::Won);
    EXPECT_TRUE(Image(result, "star0")->shown);
    EXPECT_TRUE(Image(result, "star1")->shown);
    EXPECT_FALSE(Image(result, "star2")->shown);
    EXPECT_TRUE(Image(result, "back_win")->shown);
    EXPECT_FALSE(Image(result, "back_lose")->shown);
    EXPECT_EQ(TextOf(result, "levelResult"), u"<game_win>");
    // The episode's own title: its key carries the episode's index.
    EXPECT_EQ(TextOf(result, "levelName"), u"<episode0> 1 - 1");
    // Drops and the star award (3 + 5 for two new stars) alike.
    EXPECT_EQ(TextOf(result, "gems"), u"<gems>: 12");
    EXPECT_EQ(TextOf(result, "bestScore"), u"<game_best_score> 1370");

    // The fade-in reaches full opacity, then each number counts up for a second.
    hud().Update(0.125f);
    EXPECT_FLOAT_EQ(result.alpha, 0.5f);
    hud().Update(0.13f);
    EXPECT_FLOAT_EQ(result.alpha, 1.0f);
    EXPECT_EQ(result.Phase(), 1);
    hud().Update(0.5f);
    EXPECT_EQ(TextOf(result, "killScore"), u"<game_kill_score> 60");
    hud().Update(0.6f);
    EXPECT_EQ(TextOf(result, "killScore"), u"<game_kill_score> 120");
    EXPECT_EQ(result.Phase(), 3);
    hud().Update(1.1f);
    EXPECT_EQ(TextOf(result, "lifeBonus"), u"<game_life_bonus> 1250");
    hud().Update(1.1f);
    EXPECT_EQ(TextOf(result, "totalScore"), u"<game_total_score> 1370");
    EXPECT_EQ(result.Phase(), 5);
}

TEST_F(HUDBattleTest, LostLevelShowsNoStarsAndSkipsAnEmptyKillCount)
{
    StartWithSpells();
    map->Defeat();
    hud().Update(0.0f);
    auto& result = dynamic_cast<HUDLevelResult&>(*hud().Top());
    for (const char* hidden : {"star0", "star1", "star2", "back_win", "diffictly", "victory_label", "defeat_label"})
        EXPECT_FALSE(Image(result, hidden)->shown) << hidden;
    EXPECT_TRUE(Image(result, "back_lose")->shown);
    EXPECT_EQ(TextOf(result, "levelResult"), u"<game_lose>");
    hud().Update(0.3f);
    EXPECT_EQ(result.Phase(), 3);
}

TEST_F(HUDBattleTest, ResultButtonsRestartOrSetTheAfterShopAction)
{
    StartWithSpells();
    map->economy.gold = 10000;
    ASSERT_NE(map->BuildTower(100, 0), nullptr);
    map->Defeat();
    hud().Update(0.0f);
    // "restart": the level starts again with the result window gone.
    map->OnClick(382.0f, 608.0f);
    EXPECT_EQ(map->ScreenState(), TDMap::Playing);
    EXPECT_TRUE(map->towers.empty());
    EXPECT_TRUE(hud().Empty());
    EXPECT_EQ(hud().fadeState, 0);

    // "done" opens the shop; what its return does next depends on the result:
    // a lost level is played again, a won one leads on.
    struct Case {
        bool won;
        int after;
    };
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        ASSERT_TRUE(map->StartLevelFromText(Battle::Track(Battle::Wave(1, 1, 1000))));
        c.won ? map->Victory() : map->Defeat();
        hud().Update(0.0f);
        map->OnClick(642.0f, 608.0f);
        EXPECT_EQ(map->ScreenState(), TDMap::Shop) << c.won;
        EXPECT_EQ(map->afterShopAction, c.after) << c.won;
        EXPECT_EQ(map->shopReturnTarget, "game");
    }
    // "menu" leads to the level list.
    ASSERT_TRUE(map->StartLevelFromText(Battle::Track(Battle::Wave(1, 1, 1000))));
    map->Defeat();
    hud().Update(0.0f);
    map->OnClick(512.0f, 608.0f);
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList);
}

TEST_F(HUDBattleTest, UnlockMessageShowsEachItemThenStartsPlay)
{
    std::vector<std::unique_ptr<HUDWindow>> banners;
    map->services.newUnlocks = [](const TDMap&) { return std::vector<int>{10000, 36, 99}; };
    map->CreateHUD(hudServices);
    hud().showSecondWindow = [&](std::unique_ptr<HUDWindow> window) { banners.push_back(std::move(window)); };
    ASSERT_TRUE(map->StartLevelFromText(Battle::Track(Battle::Wave(1, 1, 1000))));
    EXPECT_EQ(map->ScreenState(), TDMap::UnlockMessage);
    hud().Update(0.0f);
    auto& message = dynamic_cast<HUDUnlockMessage&>(*hud().Top());
    EXPECT_EQ(TextOf(message, "caption"), u"<unlock_caption>");
    EXPECT_EQ(TextOf(message, "message"), u"<unlock_10000>");
    EXPECT_EQ(message.HitTestItem(512.0f, 538.0f), -1);

    // Each press on the button shows the next item; the field stays still.
    map->OnClick(512.0f, 538.0f);
    EXPECT_EQ(message.ShownId(), 36);
    EXPECT_EQ(TextOf(message, "message"), u"<unlock_36>");
    map->OnClick(512.0f, 538.0f);
    // An id without a picture still gets its text.
    EXPECT_EQ(message.ShownId(), 99);
    EXPECT_EQ(TextOf(message, "message"), u"<unlock_99>");
    EXPECT_EQ(map->ScreenState(), TDMap::UnlockMessage);
    EXPECT_TRUE(banners.empty());

    // After the last one: play at normal speed, and the level's banner.
    map->OnClick(512.0f, 538.0f);
    EXPECT_EQ(map->ScreenState(), TDMap::Playing);
    EXPECT_FLOAT_EQ(map->gameSpeed, 1.0f);
    EXPECT_TRUE(hud().Empty());
    ASSERT_EQ(banners.size(), 1u);
    auto& banner = dynamic_cast<HUDLevelName&>(*banners[0]);
    EXPECT_EQ(banner.episodeTitle, u"<episode0>");
    EXPECT_EQ(banner.levelLine, u"<level_d> 1");
}

TEST_F(HUDBattleTest, LevelNameBannerFadesInHoldsAndFadesOut)
{
    HUDLevelName banner(hudServices, 3, 1, 4);
    EXPECT_EQ(banner.episodeTitle, u"<episodeHardcore1>");
    EXPECT_EQ(banner.levelLine, u"<level_d> 5");
    struct Step {
        float dt;
        int phase;
        float opacity;
        bool alive;
    } steps[] = {{0.25f, 0, 0.5f, true}, {0.3f, 1, 1.0f, true}, {1.9f, 1, 1.0f, true},
                 {0.2f, 2, 1.0f, true},  {0.25f, 2, 0.5f, true}, {0.3f, 2, 0.0f, false}};
    for (const Step& step : steps) {
        banner.Update(step.dt);
        EXPECT_EQ(banner.phase, step.phase);
        if (step.alive) {
            EXPECT_NEAR(banner.Opacity(), step.opacity, 1e-4f);
        }
        EXPECT_EQ(banner.alive, step.alive);
    }
}

} // namespace
