// The real game binary walked through the episode list, the level list and
// the shop by input scripts, with a named profile prepared beforehand.
#include "GameBinarySupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Ann has 20 gems and three stars on every normal level of the first
// episode, so its hardcore set is open.
std::string ProfilesFixture()
{
    std::string levels;
    for (int n = 0; n < 8; ++n)
        levels += "<level n=\"" + std::to_string(n) + "\" episode=\"0\" mode=\"1\" stars=\"3\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<Profiles currentProfile=\"Ann\"><Profile name=\"Player01234567890123456789\"/>"
           "<Profile name=\"Ann\"><gems amount=\"20\"/><levels>" +
           levels + "</levels></Profile></Profiles>\n";
}

// The shared start, then a moment for the menu's buttons to settle. Every
// frame lasts 20 ms for the game and the waits, so that the screens'
// animations are as far along at each click on a loaded machine (whose long
// frames the game's clock would otherwise cut short) as on a quiet one.
const std::string kToMainMenu = "fixed_frame_time 0.02\n" + std::string(gametest::kSkipToMainMenu) + "wait 0.5\n";

class MenuListsBinaryTest : public gametest::GameBinaryTest {
protected:
    void SetUp() override
    {
        GameBinaryTest::SetUp();
        std::filesystem::create_directories(userFolder);
        std::ofstream(userFolder / "profiles.xml") << ProfilesFixture();
    }
    std::string Read(const std::string& name) const { return gametest::ReadAll(userFolder / name); }
    // Whether the log holds these screen changes in this order.
    static bool InOrder(const std::string& log, const std::vector<std::string>& changes, std::string& missing)
    {
        size_t at = 0;
        for (const std::string& change : changes) {
            at = log.find("Screen state " + change, at);
            if (at == std::string::npos) {
                missing = change;
                return false;
            }
        }
        return true;
    }
};

TEST_F(MenuListsBinaryTest, PlayLeadsThroughTheListsIntoALevelAndTheInGameMenuLeavesIt)
{
    std::string output;
    ASSERT_EQ(Play(std::string(kToMainMenu) +
                       "click 650 205\n"   // play
                       "wait_state 5 5\n"
                       "wait 0.5\n"
                       "click 512 380\n"   // the middle plate: the first episode
                       "wait_state 6 5\n"
                       "wait 0.5\n"
                       "click 917 508\n"   // the open hardcore button
                       "wait_state 16 5\n" // hardcore explained once
                       "wait 0.3\n"
                       "click 510 535\n"
                       "wait_state 6 5\n"
                       "wait 0.3\n"
                       "click 135 275\n"   // the first hardcore level
                       "wait_state 11 20\n" // it announces its three spells
                       "wait 0.5\n"
                       "click 512 538\n"
                       "wait 0.3\n"
                       "click 512 538\n"
                       "wait 0.3\n"
                       "click 512 538\n"
                       "wait_state 0 5\n"
                       "wait 0.5\n"
                       "click 980 36\n"    // the in-game menu
                       "wait_state 4 5\n"
                       "wait 0.5\n"
                       "move 512 518\n"    // "Main menu", then its confirmation
                       "wait 0.2\n"
                       "click 512 518\n"
                       "wait 0.8\n"
                       "move 450 530\n"    // a hand's path to OK
                       "wait 0.1\n"
                       "move 390 535\n"
                       "wait 0.2\n"
                       "click 390 535\n"
                       "wait_state 7 5\n"
                       "wait 0.3\n"
                       "quit\n",
                   output),
              0)
        << output;
    const std::string log = Read("log.html");
    std::string missing;
    EXPECT_TRUE(InOrder(log, {"7 -> 5", "5 -> 6", "6 -> 16", "16 -> 6", "6 -> 3", "3 -> 0", "0 -> 11", "11 -> 0",
                              "0 -> 4", "4 -> 7"},
                        missing))
        << missing << "\n" << log;
    const std::string profiles = Read("profiles.xml");
    // The hardcore explanation is marked as shown, and both lists opened are marked as seen.
    EXPECT_NE(profiles.find("event0=\"1\""), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("episode0h=\"8\""), std::string::npos) << profiles;
}

TEST_F(MenuListsBinaryTest, ShopBuysResetsAndGoesBack)
{
    std::string output;
    ASSERT_EQ(Play(std::string(kToMainMenu) +
                       "click 650 336\n"   // shop
                       "wait_state 8 5\n"
                       "wait 0.3\n"
                       "click 762 220\n"   // buy the first upgrade twice: 2 + 4 gems
                       "wait 0.2\n"
                       "click 762 220\n"
                       "wait 0.2\n"
                       "click 512 700\n"   // reset, confirmed
                       "wait_state 26 5\n"
                       "wait 0.3\n"
                       "click 390 535\n"
                       "wait_state 8 5\n"
                       "wait 0.2\n"
                       "click 762 220\n"   // and once more: 2 gems
                       "wait 0.2\n"
                       "click 78 700\n"    // back to the main menu
                       "wait_state 7 5\n"
                       "quit\n",
                   output),
              0)
        << output;
    std::string missing;
    EXPECT_TRUE(InOrder(Read("log.html"), {"7 -> 8", "8 -> 16", "16 -> 26", "26 -> 8", "8 -> 7"}, missing)) << missing;
    const std::string profiles = Read("profiles.xml");
    EXPECT_NE(profiles.find("<gems amount=\"18\"/>"), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("<upgrade id=\"4\" level=\"0\"/>"), std::string::npos) << profiles;
}

} // namespace

// A level is lost (through the debugging keys the options switch on, so the
// test need not wait for the enemies) and started again from the result.
TEST_F(MenuListsBinaryTest, ALostLevelShowsItsDefeatAndRestartsFromTheResult)
{
    std::string output;
    ASSERT_EQ(Play(std::string(kToMainMenu) + gametest::kMenuToFirstLevelList +
                       "click 616 165\n"   // the normal tab
                       "wait 0.5\n"
                       "click 260 275\n"   // level 2, which announces a tower and a spell
                       "wait_state 11 20\n"
                       "wait 0.5\n"
                       "click 512 538\n"
                       "wait 0.5\n"
                       "click 512 538\n"
                       "wait_state 0 5\n"
                       "wait 0.5\n"
                       + gametest::kDebugKeysOn +
                       "text l\n"          // lose
                       "wait_state 2 5\n"
                       "wait_frames 30\n"
                       "wait 1\n"
                       "click 382 612\n"   // restart
                       "wait_state 11 20\n"
                       "wait 0.3\n"
                       "quit\n",
                   output),
              0)
        << output;
    const std::string log = Read("log.html");
    std::string missing;
    EXPECT_TRUE(InOrder(log, {"6 -> 3", "0 -> 11", "11 -> 0", "0 -> 4", "4 -> 0", "0 -> 2", "2 -> 3", "3 -> 0", "0 -> 11"},
                        missing))
        << missing << "\n" << log;
    // The defeat stored nothing over the level's three stars.
    const std::string profiles = Read("profiles.xml");
    EXPECT_NE(profiles.find("n=\"1\" episode=\"0\" mode=\"1\" stars=\"3\""), std::string::npos) << profiles;
}

// On a screen wider than the design area the menu screens have the game's
// side pictures beside them, not black columns.
TEST_F(MenuListsBinaryTest, MenuScreensFillAWideScreenWithTheSidePictures)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string output;
    ASSERT_EQ(Play(std::string(kToMainMenu) + "click 650 205\nwait_state 5 5\nwait 0.5\nscreenshot wide.png\nquit\n",
                   output, "SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1920x1080x24'"),
              0)
        << output;
    // Full screen at 1920 x 1080: the design area spans x 240 .. 1680.
    const std::filesystem::path shot = home / "wide.png";
    for (int x : {40, 120, 1800, 1880}) EXPECT_FALSE(gametest::IsBlack(gametest::PixelOf(shot, x, 540))) << x;
}
