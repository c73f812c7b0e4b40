#include "Core/File/FileManager.h"
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDSplashScreens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(LogoList, ParsesNamesInFileOrder)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"first ; one.png , two.png\r\nsecond;three.png\n", {"one.png", "two.png", "three.png"}},
        {"no separator here\nx;a.png\n", {"a.png"}},
        {"x;a.png,b.png;c.png\n", {"a.png", "b.png"}},   // after a second ";" nothing counts
        {"x;a.png,,b.png", {"a.png", "b.png"}},           // no final line feed, an empty name
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLogoList(c.text), c.names) << c.text;
}

// Three logos, no renderer: the timing and the clicks without pictures.
class SplashTest : public ::testing::Test {
protected:
    TDSplashScreens splash{HUDServices{}, {"a.png", "b.png", "c.png"}, [this] { ++closed; }};
    int closed = 0;
};

TEST_F(SplashTest, EachLogoFadesInStaysAndFadesOut)
{
    float time = 0.0f;
    while (splash.alive && time < 20.0f) {
        splash.Update(0.05f);
        time += 0.05f;
    }
    // 0.5 + 1.5 + 0.5 s a logo, a frame more per phase at most.
    EXPECT_GT(time, 7.4f);
    EXPECT_LT(time, 7.5f + 9 * 0.05f + 0.02f);
    EXPECT_EQ(splash.Current(), 3u);
}

TEST_F(SplashTest, AClickSkipsOneLogoAndTheLastClosesTheWindow)
{
    splash.Update(0.2f);   // the first logo fading in
    EXPECT_EQ(splash.ButtonAt(0, 0), "");
    ASSERT_EQ(splash.Current(), 1u);
    EXPECT_EQ(splash.Logos()[1].phase, 0);
    EXPECT_EQ(splash.Logos()[1].timer, 0.0f);
    EXPECT_EQ(splash.ButtonAt(0, 0), "");
    EXPECT_TRUE(splash.alive);
    EXPECT_EQ(splash.ButtonAt(0, 0), "done");
    splash.Update(0.01f);
    EXPECT_FALSE(splash.alive);
}

TEST(SplashEmpty, AnEmptyListClosesAtTheFirstUpdate)
{
    TDSplashScreens splash{HUDServices{}, {}, nullptr};
    EXPECT_EQ(splash.ButtonAt(0, 0), "");
    splash.Update(0.01f);
    EXPECT_FALSE(splash.alive);
}

// The start-up chain through the battlefield's pointer handling, over the
// fixture folder's logo list.
class StartScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path().string();
        const std::string root = std::string(KV_TEST_DIR) + "/layouts/";
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
        map.CreateHUD(services);
        map.GetHUD()->takeProfileCorrupt = [this] { return std::exchange(corrupt, false); };
    }
    void TearDown() override
    {
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(oldCwd.begin(), oldCwd.end()) + u"/");
    }
    void Click()
    {
        map.OnMouseDown(500, 300);
        map.OnClick(500, 300);
        map.GetHUD()->Update(0.01f);
    }
    const TDSplashScreens* Splash() const { return dynamic_cast<const TDSplashScreens*>(map.GetHUD()->Top()); }

    std::string oldCwd;
    HUDServices services;
    bool corrupt = true;
    TDMap map{TDBattleServices{}};
};

TEST_F(StartScreensTest, ClicksWalkFromTheLogosThroughTheIntroToTheMainMenu)
{
    map.GetHUD()->ShowSplashScreens();
    map.GetHUD()->Update(0.01f);
    EXPECT_EQ(map.ScreenState(), TDMap::Splash);
    ASSERT_NE(Splash(), nullptr);
    ASSERT_EQ(Splash()->Logos().size(), 3u);
    // Press and release of one click skip one logo.
    Click();
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Splash()->Current(), 1u);
    Click();
    Click();
    map.GetHUD()->Update(0.01f);
    EXPECT_EQ(map.ScreenState(), TDMap::Intro);
    // A click skips the intro; the main menu takes the damaged-profile notice,
    // once (its message box is a widget dialog above the screens: the screen
    // state stays the menu's).
    Click();
    map.GetHUD()->Update(0.01f);
    EXPECT_EQ(map.ScreenState(), TDMap::MainMenu);
    EXPECT_EQ(map.nameEntryOrigin, "mmenu");
    EXPECT_FALSE(corrupt);
}

} // namespace
