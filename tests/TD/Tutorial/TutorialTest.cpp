// The tutorial on a small script (root/td/tutorial.xml) over a battlefield
// with its HUD and a real profile: events and conditions, commands, the
// state kept in the profile, the group reset at start-up, skipping, and the
// visuals under the in-game menu.
#include "../Battle/BattleFixture.h"
#include "../Progress/ProfileTestSupport.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "TD/Battle/TDBattleListener.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDConfirmTutorialCancelDialog.h"
#include "TD/Tutorial/TDTutorial.h"
#include "TD/Tutorial/TDTutorialView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TutorialTest : public ProfileStoreTest {
protected:
    void SetUp() override
    {
        ProfileStoreTest::SetUp();
        mOldCwd = std::filesystem::current_path().string();
        SetRoot("root");
        listener.tutorial = [](const std::string& name) { TDTutorial::Instance().OnEvent(name); };
        TDBattleServices services;
        services.events = &listener;
        services.profile = mProfile.get();
        // A restart reads the level again: every level is the test track.
        services.readFile = [](const std::u16string&, std::string& out) {
            out = Battle::Track(Battle::Wave(1, 3, 1000));
            return true;
        };
        battle = std::make_unique<Battle>(1, services);
        battle->map->spellRows = Battle::SpellRows();
        hudServices.localize = [](const std::u16string& key) { return u"<" + key + u">"; };
        battle->map->CreateHUD(hudServices);
    }
    void TearDown() override
    {
        tutorial().Detach();
        battle.reset();
        file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(mOldCwd) + u"/");
        ProfileStoreTest::TearDown();
    }
    void SetRoot(const std::string& folder)
    {
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(
                      base::ConvertToWide(std::string(KV_TEST_DIR) + "/" + folder + "/")), 0);
    }
    // Attaches the tutorial as the game does; `asks` counts the skip questions.
    void Attach()
    {
        tutorial().Attach(map(), *mProfile, hudServices);
        tutorial().confirmSkip = [this] { ++asks; };
        map().tutorialHooks = tutorial().MapHooks();
    }
    // Starts a level of the track at this address (its start reaches the tutorial).
    void StartLevel(int episode = 0, int level = 0)
    {
        map().episode = episode;
        map().levelIndex = level;
        ASSERT_TRUE(battle->Start(Battle::Track(Battle::Wave(1, 3, 1000))));
    }
    static TDTutorial& tutorial() { return TDTutorial::Instance(); }
    TDMap& map() { return *battle->map; }
    HUD& hud() { return *map().GetHUD(); }
    int State(int id) { return mProfile->GetTutorialStepState(id); }

    std::string mOldCwd;
    TDBattleListener listener;
    std::unique_ptr<Battle> battle;
    HUDServices hudServices;
    int asks = 0;
};

TEST_F(TutorialTest, StepsWithoutConditionOrShowAreLeftOut)
{
    Attach();
    std::vector<int> ids;
    for (const TDTutorialStep& step : tutorial().Steps()) ids.push_back(step.id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
    // Reading a step's state creates its record.
    EXPECT_EQ(State(4), 0);
}

TEST_F(TutorialTest, AMissingOrBrokenScriptLeavesTheTutorialInert)
{
    // "broken" holds a script cut short; this test's own folder none at all.
    for (const char* root : {"broken", "."}) {
        SCOPED_TRACE(root);
        SetRoot(root);
        Attach();
        EXPECT_TRUE(tutorial().Steps().empty());
        StartLevel();
        tutorial().OnEvent("anywhere");
        EXPECT_FALSE(tutorial().Showing());
        EXPECT_EQ(map().gameSpeed, 1.0f);
    }
}

TEST_F(TutorialTest, EventsActivateAndCompleteStepsWhereTheirConditionHolds)
{
    Attach();
    // Level 1-2: the bound step 0 ignores that level's start; step 1 reacts
    // anywhere, step 2 (bound to 2-3) does not.
    StartLevel(0, 1);
    EXPECT_EQ(State(0), 0);
    tutorial().OnEvent("anywhere");
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(State(2), 0);
    EXPECT_TRUE(tutorial().Showing());
    EXPECT_EQ(tutorial().ShownStep(), 1);
    tutorial().OnEvent("done");
    EXPECT_EQ(State(1), 2);
    EXPECT_FALSE(tutorial().Showing());

    // On 2-3 the bound step reacts; a completed step never again.
    StartLevel(1, 2);
    tutorial().OnEvent("anywhere");
    EXPECT_EQ(State(2), 1);
    EXPECT_EQ(State(1), 2);

    // The first level's start activates step 0 there.
    StartLevel(0, 0);
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(tutorial().ShownStep(), 0);
}

TEST_F(TutorialTest, AStepShowsItsPicturesAndItsTextsInThePlaceholders)
{
    Attach();
    StartLevel();
    const TDTutorialView& view = *tutorial().View();
    std::vector<std::string> pictures;
    for (const TDFrameEntry& picture : view.Pictures()) pictures.push_back(picture.name);
    EXPECT_EQ(pictures, (std::vector<std::string>{"arrow", "frame"}));
    ASSERT_EQ(view.Placeholders().size(), 1u);
    EXPECT_EQ(view.Placeholders()[0].area.name, "hint");
    EXPECT_EQ(view.Placeholders()[0].text, u"<tut_intro>");
    EXPECT_FLOAT_EQ(view.Placeholders()[0].area.width, 400.0f);
}

TEST_F(TutorialTest, CommandsAdjustTheBattlefieldAndTheProfile)
{
    Attach();
    StartLevel();
    const int gems = map().economy.gems;
    map().spellSlots[0].cooling = true;
    map().spellSlots[0].cooldown = 5.0f;
    tutorial().OnEvent("level_1_1_start");   // already active: nothing runs twice
    // Step 0's start: paused, interface and shop blocked, gems, gold and a
    // certain drop; "spot" and "completeStep" only finish a step.
    EXPECT_EQ(map().gameSpeed, 0.0f);
    EXPECT_EQ(hud().uiBlock, 2);
    EXPECT_EQ(hud().shopBlock, 1);
    EXPECT_EQ(map().economy.gems, gems);
    EXPECT_EQ(mProfile->GetTutorialParam("dropChanceOverride"), 1);
    EXPECT_EQ(map().dropChanceOverride, 1.0f);
    EXPECT_EQ(map().pinnedSpot, -1);
    EXPECT_EQ(State(3), 0);

    const int gemsAfterStart = mProfile->GetGems();
    tutorial().OnEvent("go");
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(map().pinnedSpot, 1);
    EXPECT_EQ(State(3), 2);
    EXPECT_FALSE(map().spellSlots[0].cooling);
    EXPECT_EQ(map().spellSlots[0].cooldown, 0.0f);
    EXPECT_EQ(map().gameSpeed, 1.0f);
    EXPECT_EQ(hud().uiBlock, 0);
    EXPECT_EQ(gemsAfterStart, mProfile->GetGems());
    // A step completed by another never starts.
    tutorial().OnEvent("three");
    EXPECT_EQ(State(3), 2);
}

TEST_F(TutorialTest, GemsAndGoldComeOnTopOfTheLevelsOwn)
{
    mProfile->SetGems(10);
    Attach();
    StartLevel();
    // The level starts with its budget (1000) and the profile's gems; step 0 added 40 and 5.
    EXPECT_EQ(map().economy.gold, 1040);
    EXPECT_EQ(map().economy.gems, 15);
    EXPECT_EQ(mProfile->GetGems(), 15);
}

TEST_F(TutorialTest, PauseWithValueTwoNeitherPausesNorResumes)
{
    Attach();
    StartLevel(0, 1);
    for (float speed : {1.0f, 0.0f}) {
        map().gameSpeed = speed;
        mProfile->SetTutorialStepState(4, 0);
        tutorial().OnEvent("pause2");
        EXPECT_EQ(State(4), 1);
        EXPECT_EQ(map().gameSpeed, speed);
    }
}

TEST_F(TutorialTest, ADisabledTutorialChangesNoStep)
{
    mProfile->SetTutorialEnabled(false);
    Attach();
    StartLevel();
    tutorial().OnEvent("anywhere");
    for (int id : {0, 1, 4}) EXPECT_EQ(State(id), 0);
    EXPECT_FALSE(tutorial().Showing());
    EXPECT_EQ(map().gameSpeed, 1.0f);
}

TEST_F(TutorialTest, UnfinishedGroupsStartOverAtStartUp)
{
    struct Case {
        std::vector<std::pair<int, int>> stored;   // id, state before start-up
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        // Quitting with 3 and 4 active sets both back.
        {{{3, 1}, {4, 1}}, {{3, 0}, {4, 0}}},
        // A completed final step keeps its group as stored.
        {{{3, 1}, {4, 2}}, {{3, 1}, {4, 2}}},
        // Step 0 done but its group's final step 1 not: both start over.
        {{{0, 2}, {1, 1}}, {{0, 0}, {1, 0}}},
        // Step 2 forms a group of its own.
        {{{2, 1}}, {{2, 0}}},
    };
    for (const Case& c : cases) {
        for (int id : {0, 1, 2, 3, 4}) mProfile->SetTutorialStepState(id, 0);
        for (auto [id, state] : c.stored) mProfile->SetTutorialStepState(id, state);
        map().pinnedSpot = 3;
        hud().uiBlock = 1;
        Attach();
        for (auto [id, state] : c.expected) EXPECT_EQ(State(id), state) << "step " << id;
        EXPECT_EQ(map().pinnedSpot, -1);
        EXPECT_EQ(hud().uiBlock, 0);
    }
}

TEST_F(TutorialTest, TheSkipButtonAsksAndTheAnswerCancelsOrShowsAgain)
{
    Attach();
    StartLevel();
    ASSERT_TRUE(tutorial().Showing());
    // The skip button's normal picture spans (900, 700)-(1000, 750); its edge is no hit.
    EXPECT_FALSE(tutorial().OnClick(900.0f, 720.0f));
    map().OnClick(950.0f, 720.0f);
    EXPECT_EQ(asks, 1);
    EXPECT_FALSE(tutorial().Showing());
    EXPECT_TRUE(tutorial().SkipRequested());

    // Declined: the step shows again, still active.
    HUDConfirmTutorialCancelDialog(hudServices).OnCancel();
    EXPECT_TRUE(tutorial().Showing());
    EXPECT_FALSE(tutorial().SkipRequested());

    // Confirmed: switched off for the profile, the battlefield as without it.
    map().OnClick(950.0f, 720.0f);
    map().pinnedSpot = 1;
    HUDConfirmTutorialCancelDialog dialog(hudServices);
    dialog.OnConfirm();
    EXPECT_FALSE(dialog.alive);
    EXPECT_FALSE(tutorial().Enabled());
    EXPECT_FALSE(mProfile->IsTutorialEnabled());
    EXPECT_FALSE(tutorial().Showing());
    EXPECT_EQ(mProfile->GetTutorialParam("dropChanceOverride"), 0);
    EXPECT_EQ(map().dropChanceOverride, 0.0f);
    EXPECT_EQ(hud().uiBlock, 0);
    EXPECT_EQ(hud().shopBlock, 0);
    EXPECT_EQ(map().pinnedSpot, -1);
    // Nothing reacts any more, and the button takes no click.
    tutorial().OnEvent("anywhere");
    EXPECT_EQ(State(1), 0);
    EXPECT_FALSE(tutorial().OnClick(950.0f, 720.0f));
}

TEST_F(TutorialTest, ReloadReadsTheSwitchedProfile)
{
    Attach();
    StartLevel();
    EXPECT_EQ(State(0), 1);
    mProfile->CreateProfile(u"Second");
    tutorial().Reload();
    EXPECT_FALSE(tutorial().Showing());
    EXPECT_EQ(tutorial().Steps()[0].state, 0);
    mProfile->SetTutorialEnabled(false);
    tutorial().Reload();
    EXPECT_FALSE(tutorial().Enabled());
}

TEST_F(TutorialTest, ARestartBeginsTheLevelsActiveStepsAnew)
{
    Attach();
    StartLevel(0, 1);
    tutorial().OnEvent("anywhere");   // step 1, not bound to a level
    StartLevel(0, 0);                 // step 0, bound to this level
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(State(1), 1);
    map().economy.gems = 0;
    // Step 0 goes back and starts again with the level's start; its commands run again.
    ASSERT_TRUE(battle->Start(Battle::Track(Battle::Wave(1, 3, 1000))));
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(map().gameSpeed, 0.0f);
    EXPECT_EQ(tutorial().ShownStep(), 0);

    // On another level the bound step waits for its own level; the step that
    // is not bound shows again.
    StartLevel(0, 2);
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(tutorial().ShownStep(), 1);
    EXPECT_TRUE(tutorial().Showing());
}

TEST_F(TutorialTest, TheInGameMenuNeverLeavesTheVisualsSuspended)
{
    Attach();
    // Resume shows the step again.
    StartLevel();
    map().PauseWithMenu();
    ASSERT_EQ(map().ScreenState(), TDMap::Paused);
    EXPECT_FALSE(tutorial().Showing());
    EXPECT_EQ(tutorial().ShownStep(), 0);
    hud().Update(0.0f);
    map().OnClick(512.0f, 374.0f);   // the menu's "resume"
    EXPECT_TRUE(tutorial().Showing());
    EXPECT_EQ(map().ScreenState(), TDMap::Playing);

    // Each confirmed command leaves the play: the level's step starts over
    // with a restart, and nothing is shown over the menus.
    for (const std::u16string command : {u"restart", u"mmenu", u"levels"}) {
        SCOPED_TRACE(base::ConvertToNarrow(command));
        StartLevel();
        map().PauseWithMenu();
        hud().Update(0.0f);
        ASSERT_FALSE(tutorial().Showing());
        map().ExecuteConfirmedCommand(command);
        if (command == u"restart") {
            EXPECT_TRUE(tutorial().Showing());
            EXPECT_EQ(tutorial().ShownStep(), 0);
        } else {
            EXPECT_FALSE(tutorial().Showing());
            EXPECT_EQ(tutorial().ShownStep(), -1);
        }
        // No later resume brings back a step that was removed.
        tutorial().ResumeVisuals();
        EXPECT_EQ(tutorial().Showing(), command == u"restart");
    }
}

TEST_F(TutorialTest, TheLevelsResultRemovesItsHints)
{
    Attach();
    for (bool victory : {true, false}) {
        StartLevel();
        ASSERT_TRUE(tutorial().Showing());
        victory ? map().Victory() : map().Defeat();
        EXPECT_EQ(map().ScreenState(), victory ? TDMap::Won : TDMap::Lost);
        EXPECT_FALSE(tutorial().Showing());
        EXPECT_EQ(tutorial().ShownStep(), -1);
    }
}

} // namespace
