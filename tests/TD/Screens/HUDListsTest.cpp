// The episode row, the level list and the upgrades shop over fixture layouts
// (no renderer: layouts give their rectangles), a real profile store in a
// temporary folder and a small episode table and catalogue.
#include "../Progress/ProfileTestSupport.h"
#include "Core/File/FileManager.h"
#include "TD/Battle/TDMap.h"
#include "TD/Screens/EpisodeCarousel.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDEpisodeSelectIOS.h"
#include "TD/Screens/HUDLevelSelect.h"
#include "TD/Screens/HUDShopWindow.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- the plate row

TEST(EpisodeCarouselTest, DragsFlipOrSlideBackByDistanceAndTime)
{
    struct Case {
        float travel;   // leftward pointer travel
        float held;     // seconds between the drag's start and the release
        int current;    // after the release
    };
    // A quarter of the spacing flips whatever the time; less flips only a quick drag.
    const Case cases[] = {{60, 0.2f, 2}, {60, 0.5f, 1}, {-60, 0.2f, 0}, {-60, 0.5f, 1}, {100, 1.0f, 2}, {-100, 1.0f, 0}};
    for (const Case& c : cases) {
        EpisodeCarousel row(3, 1);
        int started = 0, ended = 0, pages = 0;
        row.onMotionStarted = [&] { ++started; };
        row.onMotionEnded = [&] { ++ended; };
        row.onPageChanged = [&](int) { ++pages; };
        row.OnPress(500, false);
        row.OnMove(500, 300);   // starts the drag
        row.Update(c.held);
        row.OnMove(500 - c.travel, 300);
        row.OnRelease();
        EXPECT_EQ(row.Current(), c.current) << c.travel << " after " << c.held;
        EXPECT_EQ(pages, c.current != 1 ? 1 : 0);
        for (int i = 0; i < 100 && row.State() != EpisodeCarousel::Resting; ++i) row.Update(0.05f);
        EXPECT_EQ(row.Offset(), 0.0f);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(ended, 1);
        // The plates slide into place from where they were let go.
        EXPECT_FLOAT_EQ(row.PlateX(row.Current()), 512.0f);
    }
}

TEST(EpisodeCarouselTest, EndsOfTheRowHoldAndPressesOnButtonsDoNotDrag)
{
    EpisodeCarousel last(8, 7);
    EXPECT_FALSE(last.HasNext());
    EXPECT_TRUE(last.HasPrevious());
    last.OnPress(500, false);
    last.OnMove(500, 300);
    last.OnMove(300, 300);   // pulled towards a next plate that does not exist
    EXPECT_EQ(last.Offset(), 0.0f);
    last.OnMove(700, 300);   // back the other way: the previous plate comes in
    EXPECT_FLOAT_EQ(last.Offset(), -400.0f);

    EpisodeCarousel row(3, 0);
    row.OnPress(500, true);
    row.OnMove(400, 300);
    row.OnMove(300, 300);
    EXPECT_EQ(row.State(), EpisodeCarousel::Resting);
    // Outside the plate strip a held pointer does not start a drag either.
    row.OnPress(500, false);
    row.OnMove(400, 600);
    EXPECT_EQ(row.State(), EpisodeCarousel::Resting);

    // A stored index beyond the row, or no row at all, never points past the plates.
    EXPECT_EQ(EpisodeCarousel(3, 9).Current(), 2);
    EXPECT_EQ(EpisodeCarousel(3, -4).Current(), 0);
    EpisodeCarousel none(0, 5);
    EXPECT_EQ(none.Current(), 0);
    none.MoveNext();
    none.OnPress(1, false);
    none.OnMove(1, 300);
    EXPECT_EQ(none.State(), EpisodeCarousel::Resting);
}

TEST(EpisodeCarouselTest, ArrowsSlideOnlyWhileResting)
{
    EpisodeCarousel row(3, 0);
    row.MoveNext();
    EXPECT_EQ(row.Current(), 1);
    EXPECT_EQ(row.State(), EpisodeCarousel::SlidingFromLeft);
    EXPECT_FLOAT_EQ(row.Offset(), -320.0f);
    row.MoveNext();   // still sliding
    EXPECT_EQ(row.Current(), 1);
    row.Update(0.3f);
    EXPECT_FLOAT_EQ(row.Offset(), -80.0f);
    row.Update(0.2f);
    EXPECT_EQ(row.State(), EpisodeCarousel::Resting);
    row.MovePrevious();
    EXPECT_EQ(row.Current(), 0);
    EXPECT_EQ(row.State(), EpisodeCarousel::SlidingFromRight);
    // Plates shrink to 0.55 beyond 120 pixels from the middle.
    EXPECT_FLOAT_EQ(EpisodeCarousel::PlateScale(512), 1.0f);
    EXPECT_FLOAT_EQ(EpisodeCarousel::PlateScale(572), 0.775f);
    EXPECT_FLOAT_EQ(EpisodeCarousel::PlateScale(200), 0.55f);
}

// ---------------------------------------------------------------- the screens

constexpr const char* kCatalogue =
    "<upgrades>"
    "<upgrade id=\"1\" section=\"0\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"2\"/><step cost_r=\"4\"/><step cost_r=\"6\"/></steps></upgrade>"
    "<upgrade id=\"2\" section=\"0\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"3\"/></steps></upgrade>"
    "<upgrade id=\"3\" section=\"0\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"1\"/><step cost_r=\"1\"/></steps></upgrade>"
    "<upgrade id=\"4\" section=\"0\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"1\"/></steps></upgrade>"
    "<upgrade id=\"5\" section=\"0\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"1\"/></steps></upgrade>"
    "<upgrade id=\"6\" section=\"1\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"5\"/></steps></upgrade>"
    "<upgrade id=\"7\" section=\"1\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"5\"/></steps></upgrade>"
    "<upgrade id=\"8\" section=\"1\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"5\"/></steps></upgrade>"
    "<upgrade id=\"9\" section=\"1\" icon=\"up_a\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"5\"/></steps></upgrade>"
    "</upgrades>";

class HUDListsTest : public ProfileStoreTest {
protected:
    void SetUp() override
    {
        ProfileStoreTest::SetUp();
        oldCwd = std::filesystem::current_path().string();
        const std::string root = std::string(KV_TEST_DIR) + "/layouts/";
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
        // Three episodes of 8 levels with 8 hardcore levels; the third opens at 30 stars; a
        // fourth row without normal levels.
        mEpisodes.Parse("0;8;8;0;0\n1;10;0;0;0\n2;8;8;30;0\n3;0;4;0;0\n");
        mCatalogue.Parse(kCatalogue);
        mProfile->CreateProfile(u"Ann");
        TDBattleServices battle;
        battle.profile = mProfile.get();
        battle.episodes = &mEpisodes;
        battle.upgrades = &mCatalogue;
        map = std::make_unique<TDMap>(battle);
        services.playSound = [this](const std::string& name) { sounds.push_back(name); };
        services.localize = [](const std::u16string& key) { return u"<" + key + u">"; };
        map->CreateHUD(services);
        hud = map->GetHUD();
    }
    void TearDown() override
    {
        map.reset();
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(oldCwd.begin(), oldCwd.end()) + u"/");
        ProfileStoreTest::TearDown();
    }

    void Stars(int episode, int level, int mode, int stars)
    {
        TDLevelResult result;
        result.stars = stars;
        mProfile->StoreLevelResult(episode, level, mode, result);
    }
    // A click as a hand makes it: press, then release, then the frame's update.
    void Click(float x, float y)
    {
        map->OnMouseDown(x, y);
        map->OnClick(x, y);
        hud->Update(0.016f);
    }
    template <class T> T* Top() const { return dynamic_cast<T*>(hud->Top()); }
    std::string Text(const HUDWindow& window, const std::string& area) const
    {
        for (const auto& [name, text] : window.Texts())
            if (name == area) return std::string(text.begin(), text.end());
        return "(none)";
    }

    std::string oldCwd;
    HUDServices services;
    std::vector<std::string> sounds;
    std::unique_ptr<TDMap> map;
    HUD* hud = nullptr;
};

TEST_F(HUDListsTest, EpisodeRowLocksCountsStarsAndOpensTheMiddleEpisode)
{
    Stars(0, 0, 1, 3);
    Stars(0, 1, 3, 2);
    hud->ShowEpisodeList();
    hud->Update(0.016f);
    EXPECT_EQ(map->ScreenState(), TDMap::EpisodeList);
    auto* list = Top<HUDEpisodeSelectIOS>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Plates().size(), 4u);
    // Three stars a level in each of the three normal modes and in hardcore:
    // 3 x (3 x 8 + 8) + 3 x (3 x 10) + 3 x (3 x 8 + 8); the row without normal levels adds nothing.
    EXPECT_EQ(Text(*list, "stars"), "5/282");
    EXPECT_EQ(HUDEpisodeSelectIOS::StarsAvailable(mEpisodes), 282);
    EXPECT_FALSE(list->Plates()[0].locked);
    EXPECT_TRUE(list->Plates()[0].showNew);
    EXPECT_TRUE(list->Plates()[2].locked);
    EXPECT_EQ(std::string(list->Plates()[2].text.begin(), list->Plates()[2].text.end()), "<unlockEpisodeText> 30");
    EXPECT_TRUE(list->Plates()[3].locked);
    EXPECT_EQ(std::string(list->Plates()[3].text.begin(), list->Plates()[3].text.end()), "<comingSoon>");
    EXPECT_EQ(Text(*list, "levelName"), "<episode0>");

    // The left arrow is hidden on the first plate; the right one moves the row.
    EXPECT_EQ(list->ButtonAt(60, 380), "");
    EXPECT_EQ(list->HitTestItem(512, 380), 0);
    Click(930, 380);
    EXPECT_EQ(list->Carousel().Current(), 1);
    EXPECT_EQ(Text(*list, "levelName"), "<episode1>");
    EXPECT_EQ(list->HitTestItem(512, 380), -1) << "not while the row slides";
    for (int i = 0; i < 30; ++i) hud->Update(0.05f);
    Click(930, 380);
    for (int i = 0; i < 30; ++i) hud->Update(0.05f);
    EXPECT_EQ(list->HitTestItem(512, 380), -1) << "a locked episode";
    EXPECT_EQ(list->HitTestItem(512, 620), -1) << "play answers only for an open episode";
    Click(60, 380);
    for (int i = 0; i < 30; ++i) hud->Update(0.05f);

    // "play" opens the level list of the middle episode.
    Click(512, 620);
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList);
    EXPECT_EQ(map->episode, 1);
    ASSERT_NE(Top<HUDLevelSelect>(), nullptr);
    EXPECT_EQ(hud->Windows().size(), 1u);
}

TEST_F(HUDListsTest, EpisodeRowFadesPlayWhileTheRowMoves)
{
    hud->ShowEpisodeList();
    hud->Update(0.016f);
    auto* list = Top<HUDEpisodeSelectIOS>();
    ASSERT_NE(list, nullptr);
    map->OnMouseDown(600, 380);
    map->OnMouseMove(590, 380);
    hud->Update(0.1f);
    EXPECT_FLOAT_EQ(list->PlayAlpha(), 0.6f);
    hud->Update(0.2f);
    EXPECT_EQ(list->PlayAlpha(), 0.0f);
    EXPECT_EQ(list->ButtonAt(512, 620), "") << "hidden play";
    map->OnMouseMove(400, 380);
    map->OnClick(400, 380);   // a long pull: the next plate
    EXPECT_EQ(list->Carousel().Current(), 1);
    for (int i = 0; i < 20; ++i) hud->Update(0.05f);
    EXPECT_EQ(list->PlayAlpha(), 1.0f);
    EXPECT_EQ(map->ScreenState(), TDMap::EpisodeList) << "a drag released on the plate is no click";
}

TEST_F(HUDListsTest, LastEpisodeBeyondTheTableStaysInsideTheRow)
{
    mStore.GetCurrentProfile()->SetAttribute("lastEpisode", 9);
    ASSERT_EQ(mProfile->GetLastEpisode(), 9);
    hud->ShowEpisodeList();
    hud->Update(0.016f);
    auto* list = Top<HUDEpisodeSelectIOS>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Carousel().Current(), 3);
    EXPECT_EQ(list->HitTestItem(512, 380), -1);

    mEpisodes.Clear();
    hud->PopTop();
    hud->ShowEpisodeList();
    hud->Update(0.016f);
    list = Top<HUDEpisodeSelectIOS>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Plates().empty());
    EXPECT_EQ(list->HitTestItem(512, 380), -1);
    EXPECT_EQ(Text(*list, "stars"), "0/0");
}

TEST_F(HUDListsTest, LevelGridTabsAndNewMarks)
{
    map->episode = 1;
    map->mode = 0;
    Stars(1, 0, 2, 3);
    Stars(1, 1, 2, 1);
    hud->ShowLevelList();
    hud->Update(0.016f);
    auto* list = Top<HUDLevelSelect>();
    ASSERT_NE(list, nullptr);
    const auto& plates = list->Plates();
    ASSERT_EQ(plates.size(), 10u);
    // Seven to a row: levels 8 to 10 on the second row.
    for (int i = 7; i < 10; ++i) {
        EXPECT_FLOAT_EQ(plates[i]->frame.x, 80.0f + 125.0f * (i - 7));
        EXPECT_FLOAT_EQ(plates[i]->frame.y, 345.0f);
    }
    EXPECT_TRUE(plates[0]->open && plates[0]->active && plates[0]->showNew);
    EXPECT_FALSE(plates[1]->open);
    EXPECT_FALSE(plates[1]->ShowsNumber());
    EXPECT_EQ(list->HitTestItem(135, 275), 0);
    EXPECT_EQ(list->HitTestItem(80, 275), -1) << "plate bounds are strict";
    ASSERT_NE(list->Tabs(), nullptr);
    EXPECT_EQ(list->Tabs()->Selected(), 0);
    // No hardcore set in this episode: no hardcore button.
    for (const TDButtonFrame& button : list->Buttons()) {
        if (button.name == "locked_d" || button.name == "unlocked_d") {
            EXPECT_FALSE(button.shown);
        }
    }

    // The hard tab: hard-mode stars and frontier, and the choice is stored.
    map->OnMouseDown(216 + 290 * 2 + 100, 160);
    EXPECT_EQ(map->mode, 2);
    EXPECT_EQ(mProfile->GetMode(), 2);
    EXPECT_EQ(list->Tabs()->Selected(), 2);
    EXPECT_EQ(plates[0]->image, tdprogress::PlateImage::Super);
    EXPECT_FALSE(plates[0]->ShowsNumber());
    EXPECT_EQ(plates[1]->stars, 1);
    EXPECT_TRUE(plates[2]->active && plates[2]->frontier);
    EXPECT_FALSE(plates[1]->frontier);
    EXPECT_EQ(sounds.back(), "simple");

    // Opened again in the same mode: nothing is new any more.
    hud->PopTop();
    map->mode = 0;
    hud->ShowLevelList();
    hud->Update(0.016f);
    list = Top<HUDLevelSelect>();
    ASSERT_NE(list, nullptr);
    for (const auto& plate : list->Plates()) EXPECT_FALSE(plate->showNew) << plate->index;
}

TEST_F(HUDListsTest, HardcoreButtonExplanationAndBack)
{
    mProfile->SetMode(1);
    map->mode = 1;
    map->episode = 0;
    hud->ShowLevelList();
    hud->Update(0.016f);
    // Closed until every normal level has three stars: the closed button explains.
    Click(917, 508);
    EXPECT_EQ(map->ScreenState(), TDMap::ModalMessage);
    EXPECT_EQ(mProfile->GetEpisodeVisited(0, 3), 8);
    Click(510, 535);   // the message's one button
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList);
    hud->PopTop();

    for (int level = 0; level < 8; ++level) Stars(0, level, 1, 3);
    hud->ShowLevelList();
    hud->Update(0.016f);
    Click(917, 508);   // the open hardcore button
    EXPECT_EQ(map->mode, 3);
    auto* list = Top<HUDLevelSelect>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Tabs(), nullptr);
    for (const TDButtonFrame& button : list->Buttons()) {
        if (button.name != "back") {
            EXPECT_FALSE(button.shown) << button.name;
        }
    }
    // The first hardcore list explains hardcore once, and the message returns to the list.
    hud->Update(0.016f);
    EXPECT_EQ(map->ScreenState(), TDMap::ModalMessage);
    EXPECT_EQ(map->modalReturnState, TDMap::LevelList);
    hud->Update(0.016f);
    Click(510, 535);
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList);
    EXPECT_TRUE(mProfile->IsEventSeen(0));
    hud->Update(0.016f);
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList) << "once only";

    // "back" in hardcore: the list again, in the stored difficulty.
    Click(78, 700);
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList);
    EXPECT_EQ(map->mode, 1);
    ASSERT_NE(Top<HUDLevelSelect>(), nullptr);
    Click(78, 700);
    EXPECT_EQ(map->ScreenState(), TDMap::EpisodeList);
}

TEST_F(HUDListsTest, AnOpenPlateStartsItsLevelAClosedOneDoesNot)
{
    map->episode = 0;
    map->mode = 1;
    int loadingShown = 0;
    services.showLoading = [&loadingShown] { ++loadingShown; };
    map->CreateHUD(services);
    hud = map->GetHUD();
    hud->ShowLevelList();
    hud->Update(0.016f);
    Click(260, 275);   // level 2, closed
    EXPECT_EQ(map->ScreenState(), TDMap::LevelList);
    EXPECT_EQ(loadingShown, 0);
    Click(135, 275);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(map->levelIndex, 0);
    EXPECT_EQ(map->ScreenState(), TDMap::Playing);
    EXPECT_TRUE(hud->Empty());
}

class HUDShopTest : public HUDListsTest {
protected:
    HUDShopWindow* Open(int gems)
    {
        mProfile->SetGems(gems);
        map->shopReturnTarget = "levels";
        hud->ShowShop(0);
        hud->Update(0.016f);
        return Top<HUDShopWindow>();
    }
    // The buy button of plate n of the list (unscrolled).
    static float BuyY(int n) { return 220.0f + 99.0f * n; }
};

TEST_F(HUDShopTest, BuyingSpendsExactGemsAndEveryPlateFollowsAtOnce)
{
    HUDShopWindow* shop = Open(7);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(map->ScreenState(), TDMap::Shop);
    ASSERT_EQ(shop->Plates().size(), 5u);
    const ShopItemPlate& first = *shop->Plates()[0];
    EXPECT_EQ(first.price, 2);
    EXPECT_FALSE(first.priceRed);
    Click(762, BuyY(0));
    EXPECT_EQ(mProfile->GetGems(), 5);
    EXPECT_EQ(mProfile->GetStoredUpgradeLevel(1), 0);
    EXPECT_EQ(map->economy.gems, 5);
    EXPECT_EQ(first.price, 4);
    Click(762, BuyY(0));
    EXPECT_EQ(mProfile->GetGems(), 1);
    // Too dear now: the price turns red, a click buys nothing, on every plate.
    EXPECT_TRUE(first.priceRed);
    EXPECT_TRUE(shop->Plates()[1]->priceRed);
    Click(762, BuyY(0));
    EXPECT_EQ(mProfile->GetGems(), 1);
    EXPECT_EQ(mProfile->GetStoredUpgradeLevel(1), 1);
    // A single step fills all six markers; bought out, the plate is complete.
    Click(762, BuyY(3));
    EXPECT_TRUE(shop->Plates()[3]->Complete());
    EXPECT_EQ(shop->Plates()[3]->markers, std::vector<bool>(6, true));
    EXPECT_EQ(mProfile->GetGems(), 0);
    // The store on disk holds it.
    const std::string saved = ReadFile(FilePath());
    EXPECT_NE(saved.find("amount=\"0\""), std::string::npos) << saved;
}

TEST_F(HUDShopTest, AfterAHardcoreLevelTheShopSellsAndRefundsTheStoredLevels)
{
    mProfile->SetGems(20);
    ASSERT_TRUE(tdprogress::BuyNextUpgradeStep(mCatalogue, *mProfile, 1));
    ASSERT_TRUE(tdprogress::BuyNextUpgradeStep(mCatalogue, *mProfile, 1));
    map->mode = 3;
    HUDShopWindow* shop = Open(14);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Plates()[0]->price, 6) << "the third step, not the first";
    Click(762, BuyY(0));
    EXPECT_EQ(mProfile->GetStoredUpgradeLevel(1), 2);
    EXPECT_EQ(mProfile->GetGems(), 8);
    EXPECT_TRUE(shop->Plates()[0]->Complete());

    // Reset asks first; "ok" refunds 2 + 4 + 6 and every plate is for sale again.
    Click(512, 700);
    EXPECT_EQ(map->ScreenState(), TDMap::ShopResetConfirm);
    Click(390, 535);
    EXPECT_EQ(map->ScreenState(), TDMap::Shop);
    EXPECT_EQ(hud->fadeState, 0);
    EXPECT_EQ(mProfile->GetGems(), 20);
    EXPECT_EQ(map->economy.gems, 20);
    EXPECT_EQ(mProfile->GetStoredUpgradeLevel(1), -1);
    ASSERT_EQ(Top<HUDShopWindow>(), shop);
    EXPECT_FALSE(shop->Plates()[0]->Complete());
    EXPECT_EQ(shop->Plates()[0]->price, 2);

    // "cancel" changes nothing.
    Click(762, BuyY(0));
    Click(512, 700);
    Click(642, 535);
    EXPECT_EQ(map->ScreenState(), TDMap::Shop);
    EXPECT_EQ(mProfile->GetGems(), 18);
}

TEST_F(HUDShopTest, TabsScrollingAndTheScrollStrip)
{
    HUDShopWindow* shop = Open(50);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->Tabs(), nullptr);
    // Section 2 sells nothing: its tab is off, and the ones before it close up.
    const auto& tabs = shop->Tabs()->Tabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_TRUE(tabs[0].enabled && tabs[1].enabled);
    EXPECT_FALSE(tabs[2].enabled);
    EXPECT_FLOAT_EQ(tabs[2].frame.x, 216.0f + 2 * 290.0f);
    EXPECT_TRUE(shop->ScrollBar().shown);

    // Arrows step a quarter, the wheel by its delta; the list follows.
    Click(887, 598);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 0.25f);
    EXPECT_FLOAT_EQ(shop->ScrollOffset(), -2 * 105 * 0.25f);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Slider().y, 262.0f + 234.0f * 0.25f);
    map->OnMouseWheel(-512);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 0.75f);
    map->OnMouseWheel(-1024);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 1.0f);
    Click(887, 212);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 0.75f);

    // Dragging the slider: the pointer's y between 292 and 526 is the position.
    const float sliderY = shop->ScrollBar().Slider().y + 30;
    map->OnMouseDown(887, sliderY);
    map->OnMouseMove(887, 292 + 234 * 0.5f);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 0.5f);
    map->OnMouseMove(887, 900);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 1.0f);
    map->OnClick(887, 900);
    EXPECT_FALSE(shop->ScrollBar().dragging);

    // A press on the strip that moves onto a buy button never buys.
    const int gems = mProfile->GetGems();
    const float buyY = BuyY(4) + shop->ScrollOffset();
    map->OnMouseDown(880, 400);
    map->OnMouseMove(762, buyY);
    map->OnClick(762, buyY);
    EXPECT_EQ(mProfile->GetGems(), gems);
    Click(762, buyY);
    EXPECT_EQ(mProfile->GetGems(), gems - 1) << "a plain click on the scrolled plate buys";

    // The second tab: its own list from the top. Four plates do not scroll:
    // no bar, and neither the wheel nor the hidden slider moves the list.
    map->OnMouseDown(216 + 290 + 100, 130);
    EXPECT_EQ(shop->CurrentTab(), 1);
    ASSERT_EQ(shop->Plates().size(), 4u);
    EXPECT_EQ(shop->Plates()[0]->UpgradeId(), 6);
    EXPECT_FALSE(shop->ScrollBar().shown);
    EXPECT_EQ(shop->ScrollBar().Position(), 0.0f);
    map->OnMouseWheel(-512);
    map->OnMouseDown(887, 292);
    map->OnMouseMove(887, 500);
    EXPECT_EQ(shop->ScrollBar().Position(), 0.0f);
    EXPECT_EQ(shop->ScrollOffset(), 0.0f);
    map->OnClick(887, 500);
}

TEST_F(HUDShopTest, WhileBlockedOnlyThePlatesTakeClicks)
{
    HUDShopWindow* shop = Open(50);
    ASSERT_NE(shop, nullptr);
    hud->shopBlock = 1;
    Click(887, 598);                    // the down arrow
    map->OnMouseDown(216 + 290 + 100, 130);   // the second tab
    map->OnClick(216 + 290 + 100, 130);
    map->OnMouseDown(887, shop->ScrollBar().Slider().y + 30);   // the slider
    map->OnMouseMove(887, 500);
    map->OnClick(887, 500);
    EXPECT_EQ(shop->ScrollBar().Position(), 0.0f);
    EXPECT_EQ(shop->CurrentTab(), 0);
    Click(78, 700);                     // "back"
    EXPECT_EQ(map->ScreenState(), TDMap::Shop);
    EXPECT_EQ(Top<HUDShopWindow>(), shop);
    // Buying still works.
    Click(762, BuyY(0));
    EXPECT_EQ(mProfile->GetGems(), 48);

    hud->shopBlock = 0;
    Click(887, 598);
    EXPECT_FLOAT_EQ(shop->ScrollBar().Position(), 0.25f);
}

TEST_F(HUDShopTest, BackFollowsTheReturnTarget)
{
    struct Case {
        const char* target;
        int state;
    };
    for (const Case& c : {Case{"mmenu", TDMap::MainMenu}, Case{"levels", TDMap::LevelList},
                          Case{"episodes", TDMap::EpisodeList}}) {
        while (!hud->Empty()) hud->PopTop();
        ASSERT_NE(Open(0), nullptr);
        map->shopReturnTarget = c.target;
        Click(78, 700);
        EXPECT_EQ(map->ScreenState(), c.state) << c.target;
        EXPECT_EQ(hud->Windows().size(), 1u) << c.target;
    }
    // From the level result: "back" is hidden, "return" is the way out.
    while (!hud->Empty()) hud->PopTop();
    mProfile->SetGems(0);
    map->shopReturnTarget = "game";
    hud->ShowShop(1);
    hud->Update(0.016f);
    auto* shop = Top<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ButtonAt(78, 700), "");
    EXPECT_EQ(shop->ButtonAt(946, 700), "return_ac");
}

} // namespace
