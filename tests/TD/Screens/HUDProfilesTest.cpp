// The profile list, the name entry and their commands over the fixture
// layouts (no renderer), with a profile store in a folder of their own.
#include "Core/File/FileManager.h"
#include "TD/Battle/TDMap.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDConfirmProfileDeletionDialog.h"
#include "TD/Screens/HUDConfirmProfileResetDialog.h"
#include "TD/Screens/HUDMainMenu.h"
#include "TD/Screens/HUDModalInput.h"
#include "TD/Screens/HUDProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char16_t kPlaceholder[] = u"Player01234567890123456789";

// Centres of the fixture's buttons and rows.
struct Spot {
    float x, y;
};
constexpr Spot kCreate{282, 543}, kRename{502, 543}, kDelete{722, 543}, kConfirm{622, 629};
constexpr Spot kEntryOk{390, 535}, kEntryCancel{642, 535};
Spot Row(int k) { return {512, 216.0f + 60.0f * float(k - 1)}; }

class HUDProfilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path().string();
        const std::string root = std::string(KV_TEST_DIR) + "/layouts/";
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
        folder = std::filesystem::temp_directory_path() /
                 (std::string("kv_hudprofiles_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string f = folder.string() + "/";
        store.SetFolder(std::u16string(f.begin(), f.end()));
        store.SetSaveAtExit(false);
        store.Load();
        profile = std::make_unique<TDProfile>(store, nullptr);
        TDBattleServices battle;
        battle.profile = profile.get();
        map = std::make_unique<TDMap>(battle);
        services.localize = [](const std::u16string& key) { return u"<" + key + u">"; };
        map->CreateHUD(services);
        hud = map->GetHUD();
        hud->setActiveWindow = [this](std::unique_ptr<HUDWindow> window) { active = std::move(window); };
    }
    void TearDown() override
    {
        active.reset();
        map.reset();
        profile.reset();
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(oldCwd.begin(), oldCwd.end()) + u"/");
        std::filesystem::remove_all(folder);
    }

    // A release at the spot (after a press there), as the root board sends it.
    void Click(Spot at)
    {
        map->OnMouseDown(at.x, at.y);
        map->OnClick(at.x, at.y);
        hud->Update(0.01f);
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text) map->OnChar(c);
    }
    std::string SavedFile() const
    {
        std::ifstream in(folder / "profiles.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Opens the list the way the main menu's greeting strip does.
    HUDProfiles* OpenList()
    {
        hud->ShowProfiles();
        hud->Update(0.01f);
        return dynamic_cast<HUDProfiles*>(hud->Top());
    }
    HUDModalInput* Entry() const { return dynamic_cast<HUDModalInput*>(hud->Top()); }
    HUDButtonOver* ListButton(const std::string& command) const
    {
        return static_cast<HUDMenuWindow*>(hud->Top())->FindMenuButton(command);
    }

    std::string oldCwd;
    std::filesystem::path folder;
    file::Profiles store;
    std::unique_ptr<TDProfile> profile;
    HUDServices services;
    std::unique_ptr<TDMap> map;
    HUD* hud = nullptr;
    std::unique_ptr<HUDWindow> active;
};

TEST(HUDModalInputTest, TypedCharactersFollowTheNameRules)
{
    const std::string root = std::string(KV_TEST_DIR) + "/layouts/";
    const std::string oldCwd = std::filesystem::current_path().string();
    ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
    HUDServices services;
    HUDModalInput entry(services, u"", {kPlaceholder, u"Ann"});
    // The name font of this test lacks one Cyrillic letter.
    entry.hasGlyph = [](char16_t c) { return c != u'\u0416'; };
    struct Case {
        char16_t c;
        bool taken;
    } const cases[] = {{u'a', true},       {u'Z', true},       {u'7', true},  {u'\u0410', true}, {u'\u044F', true},
                       {u'\u0416', false}, {u' ', false},      {u'%', false}, {u'_', false},     {u'\u0401', false},
                       {u'\u0450', false}, {u'\u00E9', false}, {u'-', false}};
    for (const Case& c : cases) {
        const std::u16string before = entry.Text();
        entry.OnChar(c.c);
        EXPECT_EQ(entry.Text().size(), before.size() + (c.taken ? 1 : 0)) << int(c.c);
    }
    EXPECT_EQ(entry.Text(), u"aZ7\u0410\u044F");

    // Sixteen characters at most.
    for (int i = 0; i < 20; ++i) entry.OnChar(u'x');
    EXPECT_EQ(entry.Text().size(), HUDModalInput::kMaxLength);

    // Backspace removes one; on an empty name it does nothing.
    for (int i = 0; i < 20; ++i) entry.OnKeyDown(HUDModalInput::kBackspace);
    EXPECT_EQ(entry.Text(), u"");
    EXPECT_FALSE(entry.CanConfirm());
    entry.OnKeyDown(HUDModalInput::kBackspace);
    EXPECT_EQ(entry.Text(), u"");

    // "ok" only for a new name: not empty, not a name in the file (the
    // placeholder's included), compared exactly.
    for (char16_t c : std::u16string(u"Ann")) entry.OnChar(c);
    EXPECT_FALSE(entry.CanConfirm());
    EXPECT_FALSE(entry.FindMenuButton("ok")->enabled);
    entry.OnChar(u'a');
    EXPECT_TRUE(entry.CanConfirm());
    EXPECT_TRUE(entry.FindMenuButton("ok")->enabled);
    HUDModalInput placeholder(services, kPlaceholder, {kPlaceholder});
    EXPECT_FALSE(placeholder.CanConfirm());
    HUDModalInput other(services, u"ann", {kPlaceholder, u"Ann"});
    EXPECT_TRUE(other.CanConfirm());
    file::FileManager::Instance().SetCurrentDirectory(std::u16string(oldCwd.begin(), oldCwd.end()) + u"/");
}

TEST_F(HUDProfilesTest, CreateRenameAndDeleteThroughTheListAreStored)
{
    HUDProfiles* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(map->ScreenState(), TDMap::ProfileList);
    EXPECT_EQ(list->RowCount(), 0);
    // No named profile: nothing to confirm, every row an empty slot.
    EXPECT_FALSE(ListButton("confirm")->enabled);
    EXPECT_FALSE(ListButton("p1")->enabled);

    // "create": the entry offers "Player" and the count of names in the file.
    Click(kCreate);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(map->ScreenState(), TDMap::NameEntryNew);
    EXPECT_EQ(Entry()->Text(), u"<default_player>1");
    for (int i = 0; i < 20; ++i) map->OnKeyDown(HUDModalInput::kBackspace);
    Type(u"Ann");
    Click(kEntryOk);
    EXPECT_EQ(map->ScreenState(), TDMap::ProfileList);
    ASSERT_EQ(profile->GetProfileNames(), (std::vector<std::u16string>{u"Ann"}));
    EXPECT_NE(SavedFile().find("<Profile name=\"Ann\""), std::string::npos) << SavedFile();
    EXPECT_TRUE(ListButton("p1")->enabled);
    EXPECT_EQ(ListButton("p1")->label, u"Ann");
    EXPECT_TRUE(ListButton("confirm")->enabled);

    // A second profile becomes the selected one; a press on row 1 selects Ann again.
    Click(kCreate);
    for (int i = 0; i < 20; ++i) map->OnKeyDown(HUDModalInput::kBackspace);
    Type(u"Bob");
    Click(kEntryOk);
    EXPECT_EQ(profile->GetSelectedProfileName(), u"Bob");
    EXPECT_FALSE(ListButton("p1")->enabled);
    EXPECT_TRUE(ListButton("p2")->enabled);
    map->OnMouseDown(Row(1).x, Row(1).y);
    EXPECT_EQ(profile->GetSelectedProfileName(), u"Ann");
    EXPECT_TRUE(ListButton("p1")->enabled);

    // "rename" starts from the selected name; a taken name cannot be confirmed.
    Click(kRename);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(map->ScreenState(), TDMap::NameEntryRename);
    EXPECT_EQ(Entry()->Text(), u"Ann");
    map->OnKeyDown(HUDModalInput::kBackspace);
    map->OnKeyDown(HUDModalInput::kBackspace);
    map->OnKeyDown(HUDModalInput::kBackspace);
    Type(u"Bob");
    Click(kEntryOk);
    EXPECT_EQ(map->ScreenState(), TDMap::NameEntryRename) << "a taken name is refused";
    Type(u"by");
    Click(kEntryOk);
    EXPECT_EQ(map->ScreenState(), TDMap::ProfileList);
    EXPECT_EQ(profile->GetProfileNames(), (std::vector<std::u16string>{u"Bobby", u"Bob"}));
    EXPECT_NE(SavedFile().find("<Profile name=\"Bobby\""), std::string::npos);

    // "delete" asks in the active slot; confirming deletes and refreshes the list.
    Click(kDelete);
    auto* question = dynamic_cast<HUDConfirmProfileDeletionDialog*>(active.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(map->ScreenState(), TDMap::ProfileList);
    question->OnConfirm();
    EXPECT_FALSE(question->alive);
    EXPECT_EQ(profile->GetProfileNames(), (std::vector<std::u16string>{u"Bob"}));
    EXPECT_EQ(SavedFile().find("Bobby"), std::string::npos);
    EXPECT_EQ(ListButton("p1")->label, u"Bob");
    EXPECT_TRUE(ListButton("p1")->enabled);

    // "confirm" closes the list for the main menu.
    Click(kConfirm);
    EXPECT_EQ(map->ScreenState(), TDMap::MainMenu);
    EXPECT_EQ(dynamic_cast<HUDProfiles*>(hud->Top()), nullptr);
}

TEST_F(HUDProfilesTest, FiveProfilesAtMostAndCancelAlwaysCloses)
{
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) profile->CreateProfile(name);
    OpenList();
    EXPECT_EQ(static_cast<HUDProfiles*>(hud->Top())->RowCount(), 5);
    // A sixth is refused with a message that returns to the list.
    Click(kCreate);
    EXPECT_EQ(map->ScreenState(), TDMap::ModalMessage);
    EXPECT_EQ(Entry(), nullptr);
    Click({516, 535});   // the message's single button
    EXPECT_EQ(map->ScreenState(), TDMap::ProfileList);
    EXPECT_NE(dynamic_cast<HUDProfiles*>(hud->Top()), nullptr);
    EXPECT_EQ(profile->GetProfileNames().size(), 5u);

    // "cancel" in a rename closes the entry and changes nothing, whatever the origin.
    for (const std::string origin : {"", "mmenu"}) {
        Click(kRename);
        ASSERT_NE(Entry(), nullptr);
        map->nameEntryOrigin = origin;
        Type(u"X");
        Click(kEntryCancel);
        EXPECT_EQ(Entry(), nullptr) << origin;
        EXPECT_EQ(map->ScreenState(), origin.empty() ? TDMap::ProfileList : TDMap::MainMenu) << origin;
        EXPECT_EQ(profile->GetSelectedProfileName(), u"E");
        map->nameEntryOrigin.clear();
        map->SetScreenState(TDMap::ProfileList);
    }
}

TEST_F(HUDProfilesTest, PlayWithoutANamedProfileAsksForAName)
{
    hud->ShowMainMenu();
    hud->Update(0.01f);
    EXPECT_EQ(map->ScreenState(), TDMap::MainMenu);
    // The fixture has no main-menu layout: its commands are sent as a click would.
    hud->ShowNameEntry(TDMap::NameEntryNew);
    hud->Update(0.01f);
    map->nameEntryOrigin = "mmenu";
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->Text(), u"<default_player>1");
    Click(kEntryOk);
    EXPECT_EQ(profile->GetSelectedProfileName(), u"<default_player>1");
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ(map->nameEntryOrigin, "mmenu");
    EXPECT_NE(map->ScreenState(), TDMap::NameEntryNew);
}

TEST_F(HUDProfilesTest, ConfirmedResetStartsTheProfileAfreshUnderAFreshMainMenu)
{
    profile->CreateProfile(u"Ann");
    profile->SetGems(50);
    map->economy.gems = 50;
    hud->ShowMainMenu();
    hud->Update(0.01f);
    // Asked from the options dialog over the menu; cancelling changes nothing.
    hud->ShowConfirmProfileReset();
    ASSERT_NE(dynamic_cast<HUDConfirmProfileResetDialog*>(active.get()), nullptr);
    static_cast<HUDModalDialog*>(active.get())->OnCancel();
    EXPECT_FALSE(active->alive);
    EXPECT_EQ(profile->GetGems(), 50);
    hud->ShowConfirmProfileReset();
    static_cast<HUDModalDialog*>(active.get())->OnConfirm();
    EXPECT_FALSE(active->alive);
    hud->Update(0.01f);
    EXPECT_EQ(profile->GetGems(), 0);
    EXPECT_EQ(map->economy.gems, 0);
    EXPECT_EQ(profile->GetProfileNames(), std::vector<std::u16string>{u"Ann"});
    EXPECT_EQ(map->ScreenState(), TDMap::MainMenu);
    ASSERT_NE(dynamic_cast<HUDMainMenu*>(hud->Top()), nullptr);
    EXPECT_EQ(hud->Windows().size(), 1u);   // the old menu went, the new one came
    EXPECT_NE(SavedFile().find("<Profile name=\"Ann\""), std::string::npos);
}

} // namespace
