// The real game binary, driven headless through input scripts.
#include "GameBinarySupport.h"

namespace {

using namespace gametest;

TEST_F(GameBinaryTest, StartsRunsFramesAndQuitsCleanly)
{
    std::string output;
    ASSERT_EQ(Play("wait_frames 10\nquit\n", output), 0) << output;
    const std::string profiles = ReadAll(userFolder / "profiles.xml");
    EXPECT_NE(profiles.find("<Profile "), std::string::npos) << profiles;
    const std::string log = Log();
    EXPECT_EQ(log.rfind("<html", 0), 0u) << log.substr(0, 200);
    EXPECT_NE(log.find("</html>"), std::string::npos);
}

// Clicks through the three logos, then lets the intro play to its end (the
// player notices the end inside its own update; the window goes after it).
constexpr const char* kLogosThenWholeIntro = "wait_state 12 10\n"
                                             "wait 0.3\n"
                                             "click 500 300\n"
                                             "click 500 300\n"
                                             "click 500 300\n"
                                             "wait_state 121 5\n";

TEST_F(GameBinaryTest, DamagedProfileMessageOpensOverTheMainMenuAndClosesWithAClick)
{
    std::filesystem::create_directories(userFolder);
    std::ofstream(userFolder / "profiles.xml") << "<profiles><profile name=";
    std::string output;
    ASSERT_EQ(Play(std::string(kLogosThenWholeIntro) +
                       // The menu opens and the notice at once above it (a message
                       // box: the screen state stays the menu's); it takes clicks
                       // once its show effect is over.
                       "wait_state 7 15\n"
                       "wait 1.0\n"
                       "screenshot open.png\n"
                       "click 516 535\n"
                       "wait 1.0\n"
                       "screenshot closed.png\n"
                       "quit\n",
                   output),
              0)
        << output;
    const std::string log = Log();
    const size_t menu = log.find("Screen state 121 -> 7");
    ASSERT_NE(menu, std::string::npos) << log;
    EXPECT_NE(log.find("Message box: profile_corrupt", menu), std::string::npos) << log;
    EXPECT_EQ(log.find("Screen state 7 -> 16"), std::string::npos) << log;
    // The message panel covers the middle of the menu while it is open.
    const uint32_t open = PixelOf(home / "open.png", 512, 450), closed = PixelOf(home / "closed.png", 512, 450);
    EXPECT_FALSE(IsBlack(open)) << std::hex << open;
    EXPECT_NE(open, closed) << std::hex << open;
}

TEST_F(GameBinaryTest, LogosIntroAndMainMenuFollowEachOtherAndQuitEnds)
{
    std::string output;
    // Every frame lasts 20 ms for the game and the waits: on a loaded
    // machine a long frame could finish the second logo's fade between the
    // two clicks, and the second would skip the intro as well.
    ASSERT_EQ(Play("fixed_frame_time 0.02\n"
                   "wait_state 12 10\n"
                   "wait 1.2\n"
                   "screenshot splash.png\n"
                   // One click skips one logo: the second one shows, fading in.
                   "click 500 300\n"
                   "wait 1.0\n"
                   "screenshot splash2.png\n"
                   "click 500 300\n"
                   "click 500 300\n"
                   "wait_state 121 5\n"
                   "wait 1.5\n"
                   "screenshot intro.png\n"
                   "click 500 300\n"
                   "wait_state 7 5\n"
                   "wait 1.0\n"
                   "screenshot main_menu.png\n"
                   "click 650 526\n"   // "Quit"
                   "wait 10\n",
                   output),
              0)
        << output;
    const std::string log = Log();
    const size_t splash = log.find("Screen state -1 -> 12");
    ASSERT_NE(splash, std::string::npos) << log;
    const size_t intro = log.find("Screen state 12 -> 121", splash);
    ASSERT_NE(intro, std::string::npos) << log;
    EXPECT_NE(log.find("Screen state 121 -> 7", intro), std::string::npos) << log;
    // The logos are on (their emblems in the middle), the intro fills the height, the menu shows its sky.
    EXPECT_FALSE(IsBlack(PixelOf(home / "splash.png", 512, 384)));
    EXPECT_FALSE(IsBlack(PixelOf(home / "splash2.png", 512, 384)));
    EXPECT_FALSE(IsBlack(PixelOf(home / "intro.png", 512, 100)));
    EXPECT_FALSE(IsBlack(PixelOf(home / "main_menu.png", 100, 100)));
}

TEST_F(GameBinaryTest, ArgumentsAndMissingDataAreReported)
{
    std::string output;
    EXPECT_EQ(Run("", "--help", output), 0);
    EXPECT_NE(output.find("usage: fennimar"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(Run("", "--data_path", output), 2);
    EXPECT_NE(output.find("usage: fennimar"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(userFolder));   // nothing was created
    output.clear();
    EXPECT_EQ(Run("", "--data_path /nonexistent/data", output), 1);
    EXPECT_NE(output.find("/nonexistent/data"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(Run("", "--data_path '" + home.string() + "'", output), 1);   // no data.dat, no td/
    EXPECT_NE(output.find("neither data.dat nor a td folder"), std::string::npos) << output;
}

TEST_F(GameBinaryTest, WithoutOpenGL33TheGameSaysSoAndFails)
{
    std::string output;
    EXPECT_EQ(Play("wait_frames 5\nquit\n", output, "MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLSL_VERSION_OVERRIDE=120"), 1)
        << output;
    EXPECT_NE(output.find("OpenGL 3.3"), std::string::npos) << output;
}

TEST_F(GameBinaryTest, PackScreenRebuildsThePackTheGameThenRunsFrom)
{
    // A copy of the demo root without its pack.
    const std::filesystem::path root = home / "root";
    std::filesystem::create_directories(root);
    std::filesystem::copy(dataRoot / "td", root / "td", std::filesystem::copy_options::recursive);
    std::filesystem::copy(dataRoot / "data", root / "data", std::filesystem::copy_options::recursive);
    std::string output;
    ASSERT_EQ(Run("", "--pack '" + root.string() + "'", output), 0) << output;
    ASSERT_TRUE(std::filesystem::exists(root / "data.dat"));

    // Without the loose files the game plays from the pack alone.
    std::filesystem::remove_all(root / "td");
    output.clear();
    EXPECT_EQ(Run("wait_frames 5\nquit\n", "--data_path '" + root.string() + "'", output), 0) << output;

    // A pack that cannot be written fails the run.
    std::filesystem::create_directories(root / "td");
    std::filesystem::remove(root / "data.dat");
    std::filesystem::create_directory(root / "data.dat");   // a folder where the pack goes
    std::ofstream(root / "td/file.txt") << "x";
    output.clear();
    EXPECT_NE(Run("", "--pack '" + root.string() + "'", output), 0) << output;
}

TEST_F(GameBinaryTest, AltEnterSwitchesTheModeAndStoresIt)
{
    // A real X server (virtual) has a screen the 1366x768 window fits on.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::create_directories(userFolder);
    std::ofstream(userFolder / "profiles.xml")
        << R"(<Profiles currentProfile="P"><Profile name="P" version="4"><fs v="0"/></Profile></Profiles>)";
    std::string output;
    ASSERT_EQ(Play("wait_frames 5\nkey alt+Return\nwait_frames 10\nquit\n", output,
                   "SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1920x1080x24'"),
              0)
        << output;
    const std::string log = Log();
    size_t at = 0;
    for (const char* line : {"mRender->PrepareSwitchScreenMode()", "SwitchWindowMode(false)",
                             "mRender->SwitchScreenMode()"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_NE(ReadAll(userFolder / "profiles.xml").find(R"(<fs v="1"/>)"), std::string::npos);
}

TEST_F(GameBinaryTest, SecondStartLeavesTheRunningGameAlone)
{
    // The first game runs a few seconds in the background; its exit status
    // appears at once (written aside, then moved) so the wait never reads half of it.
    std::filesystem::create_directories(home);
    std::ofstream(home / "first.txt") << "wait 4\nquit\n";
    const std::string first = "XDG_DATA_HOME='" + home.string() + "' KORVANE_INPUT_SCRIPT='" +
                              (home / "first.txt").string() + "' ASAN_OPTIONS=detect_leaks=0 '" +
                              test::GamePath().string() + "' --data_path '" + dataRoot.string() + "' >'" +
                              (home / "first.out").string() + "' 2>&1; echo $? >'" + (home / "first.tmp").string() + "'; mv '" +
                              (home / "first.tmp").string() + "' '" + (home / "first.status").string() + "'";
    ASSERT_EQ(std::system(("(" + first + ") &").c_str()), 0);
    // Generous limits: a loaded machine starts the game slowly, and each wait ends as soon as it can.
    for (int i = 0; i < 1200 && Log().find("RenderGL::InitDeviceState") == std::string::npos; ++i) ::usleep(50000);
    const std::string before = Log();
    ASSERT_NE(before.find("RenderGL::InitDeviceState"), std::string::npos) << "the first game did not start";

    std::string output;
    EXPECT_EQ(Play("", output), 0) << output;
    EXPECT_EQ(Log().rfind(before, 0), 0u);   // the first game's log only grew

    for (int i = 0; i < 2400 && !std::filesystem::exists(home / "first.status"); ++i) ::usleep(50000);
    EXPECT_EQ(ReadAll(home / "first.status"), "0\n");
    EXPECT_NE(Log().find("</html>"), std::string::npos);
}

// A new player's first session: the logos, a name, the episode and level
// lists, the first level (its tutorial skipped after the question, the win
// through the debugging keys the options switch on), the result's way back
// to the level list, the shop, and back through the lists to the main menu.
TEST_F(GameBinaryTest, ANewPlayerWalksFromTheLogosThroughAWonLevelAndTheShopBackToTheMenu)
{
    const std::string script = std::string(kSkipToMainMenu) +
                               "wait 0.5\nclick 650 205\n"            // play: a name first, then on
                               "wait_state 14 5\nwait 0.3\ntext Walker\nwait 0.3\nclick 390 535\n"
                               "wait_state 5 10\nwait 0.5\nclick 512 380\n"   // the first episode
                               "wait_state 6 5\nwait 0.5\nclick 135 275\n"    // its first level
                               "wait_state 11 20\nwait 0.8\n"
                               "click 512 538\nwait 0.3\nclick 512 538\nwait 0.3\nclick 512 538\n"
                               "wait_state 0 5\nwait 1\n"
                               "click 925 730\nwait_frames 20\nwait 0.5\n"   // skip the tutorial: OK
                               "click 390 535\nwait_frames 20\nwait 0.5\n"
                               + kDebugKeysOn + "text w\nwait_state 1 5\nwait_frames 60\nwait 3\n"
                               "click 512 612\nwait_state 6 10\nwait 0.5\n"   // the level list
                               "click 946 700\nwait_state 8 10\nwait 1\n"     // the shop, and back
                               "click 78 700\nwait_state 6 10\nwait 0.5\n"
                               "click 78 700\nwait_state 5 10\nwait 0.5\n"
                               "click 78 700\nwait_state 7 10\nwait 0.5\nquit\n";
    std::string output;
    ASSERT_EQ(Play(script, output), 0) << output;
    const std::string log = Log();
    size_t at = 0;
    for (const char* change : {"7 -> 14", "14 -> 7", "7 -> 5", "5 -> 6", "6 -> 3", "3 -> 0", "0 -> 11", "11 -> 0", "0 -> 4",
                               "4 -> 0", "0 -> 1", "1 -> 6", "6 -> 8", "8 -> 6", "6 -> 5", "5 -> 7"}) {
        at = log.find(std::string("Screen state ") + change, at);
        ASSERT_NE(at, std::string::npos) << change << "\n" << log;
    }
    EXPECT_NE(log.find("Tutorial: skipped"), std::string::npos);
    // Three stars and their 13 gems on the new player, whose tutorial is off.
    const std::string profiles = ReadAll(userFolder / "profiles.xml");
    const size_t player = profiles.find("<Profile name=\"Player1Walker\"");
    ASSERT_NE(player, std::string::npos) << profiles;
    const std::string own = profiles.substr(player);
    EXPECT_NE(own.find("<level n=\"0\" episode=\"0\" mode=\"0\""), std::string::npos) << own;
    EXPECT_NE(own.find("stars=\"3\""), std::string::npos) << own;
    EXPECT_NE(own.find("<gems amount=\"13\"/>"), std::string::npos) << own;
    EXPECT_NE(own.find("<tutorial avail=\"0\">"), std::string::npos) << own;
}

} // namespace
