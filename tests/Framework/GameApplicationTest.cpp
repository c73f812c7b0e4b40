/*
 * Tests GameApplication through a subclass that swaps in a null renderer, one fixed 1920x1080
 * monitor and a frame counter, so start-up, screen-mode switches, bad arguments and root-frame
 * input run without a real display. The fixture writes a minimal data/game.xml into a fresh
 * temporary directory, points XDG_DATA_HOME inside it, passes it as --data_path and runs
 * PlatformInit; each test then calls Init itself. What the main log writes to its plain output
 * collects in one static string, which tests drain with TakeLog to check the order of steps in a
 * mode switch. TearDown finishes the game and updates it until its children leave before deleting
 * it.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Render/Null/RenderNull.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Core/Widget/BaseBoard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Collects what the main log writes.
class CaptureOutput : public base::LogOutput {
public:
    // mText points at the fixture's static log string, which lives for the whole process and so
    // outlives the capture.
    explicit CaptureOutput(std::u16string* text) : mText(text) {}
    void Write(const std::u16string& text) override { *mText += text; }

private:
    std::u16string* mText;
};

// The frame with a null renderer on a 1920x1080 display whose panel leaves 1040 rows.
class TestGame : public framework::GameApplication {
public:
    // The publisher and title end up in the user data path the first test checks,
    // user/KvTestPublisher/KvTestTitle/log.html.
    TestGame() : framework::GameApplication(u"KvTestPublisher", u"KvTestTitle") {}
    // framesDrawn counts DrawScreens calls; modeChanges records, in order, the windowed flag
    // passed to each OnScreenModeChanged.
    int framesDrawn = 0;
    std::vector<bool> modeChanges;

protected:
    std::unique_ptr<render::Render> CreateRender() override { return std::make_unique<render::RenderNull>(); }
    std::vector<app::MonitorInfo> GetMonitors() const override
    {
        // The only monitor, flagged current: the full 1920 columns are usable but the work area
        // stops at 1040 of the 1080 rows.
        app::MonitorInfo monitor;
        monitor.width = monitor.workWidth = 1920;
        monitor.height = 1080;
        monitor.workHeight = 1040;
        monitor.current = 1;
        return {monitor};
    }
    KVResultEnum DrawScreens(render::Graphics&) override
    {
        ++framesDrawn;
        return KV_OK;
    }
    void OnScreenModeChanged(bool windowed) override { modeChanges.push_back(windowed); }
};

class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so pattern holds the created directory's name
        // afterwards.
        char pattern[] = "/tmp/kvgame_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        oldCwd = std::filesystem::current_path();
        std::filesystem::create_directories(root / "data");
        // Just a Game root with a DialogEffects element, enough for GetStartupConfiguration to
        // find Game.
        std::ofstream(root / "data/game.xml") << "<Game><DialogEffects speed=\"2\"/></Game>";
        ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
        // The main log keeps its outputs for the process: one capture serves every test.
        static const bool added = (base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&Log())), true);
        (void)added;
        // Drops what earlier tests or this set-up wrote, so a test's first TakeLog sees only its
        // own steps.
        Log().clear();
        game = new TestGame();
        // The temporary root becomes the data path; WrongArgumentsFailBeforeAnyWindow replaces
        // these arguments before its Init.
        game->SetArguments({u"--data_path", base::ConvertToWide(root.string())});
        ASSERT_EQ(game->PlatformInit(), KV_OK);
    }
    void TearDown() override
    {
        // The normal end: the window closes, leaves the task tree, then the application goes.
        game->Finish();
        // At most four updates give the window task time to leave the tree; the bound stops the
        // loop if it never does.
        for (int i = 0; i < 4 && game->HasChildren(); ++i) game->Update(0.01f);
        delete game;
        std::filesystem::current_path(oldCwd);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static std::u16string& Log()
    {
        static std::u16string text;
        return text;
    }
    // The log since the last call.
    static std::u16string TakeLog()
    {
        std::u16string text;
        // Swapping empties the shared string and hands back its contents in one step.
        text.swap(Log());
        return text;
    }

    std::filesystem::path root, oldCwd;
    TestGame* game = nullptr;
};

} // namespace

TEST_F(GameApplicationTest, StartsWindowedAndDrawsFrames)
{
    ASSERT_EQ(game->Init(), KV_OK);
    EXPECT_TRUE(game->IsWindowed());
    EXPECT_TRUE(std::filesystem::exists(root / "user/KvTestPublisher/KvTestTitle/log.html"));
    const framework::ScreenFit& fit = game->GetScreenFit();
    // The 1366x768 client fits inside the 1040-row work area, so the game stays windowed and draws
    // directly; the logical area is 1366 wide around the 1024-wide design, starting at
    // -(1366-1024)/2 = -171, so window pixel 0 converts to -171.
    EXPECT_EQ(fit.clientWidth, 1366);
    EXPECT_FALSE(fit.offscreen);
    EXPECT_EQ(game->GetWindow()->GetClientWidth(), 1366);
    EXPECT_FLOAT_EQ(game->GetDesignRect().x, -171);
    EXPECT_FLOAT_EQ(game->Convert({0, 0}).x, -171);
    ASSERT_NE(game->GetStartupConfiguration().FirstChildElement("Game"), nullptr);

    // The first update only brings the window task into the tree; the next two each draw, giving
    // two frames.
    game->Update(0.01f); // the window task joins the tree
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_EQ(game->framesDrawn, 2);
}

TEST_F(GameApplicationTest, SwitchScreenModeBothWays)
{
    ASSERT_EQ(game->Init(), KV_OK);
    TakeLog();
    // Full screen on 1920x1080 is expected to draw through an offscreen target, and the log to
    // show the renderer's prepare step, then the window switch, then the renderer switch.
    ASSERT_EQ(game->SwitchScreenMode(), KV_OK);
    EXPECT_FALSE(game->IsWindowed());
    EXPECT_TRUE(game->GetScreenFit().offscreen); // 1080 rows: drawn through the target
    EXPECT_NE(game->GetScreenRenderer()->GetTarget(), nullptr);
    std::u16string text = TakeLog();
    // A missing line gives npos, larger than any position, so the EXPECT_LT checks below fail too
    // if an earlier step never logged.
    const size_t prepare = text.find(u"mRender->PrepareSwitchScreenMode()\n");
    const size_t window = text.find(u"SwitchWindowMode(false)\n");
    const size_t render = text.find(u"mRender->SwitchScreenMode()\n");
    ASSERT_NE(render, std::u16string::npos) << base::ConvertToNarrow(text);
    EXPECT_LT(prepare, window);
    EXPECT_LT(window, render);

    // Back to windowed the order is reversed: the window is sized, the renderer switches, then the
    // window mode; the target is gone and OnScreenModeChanged has seen false then true.
    ASSERT_EQ(game->SwitchScreenMode(), KV_OK);
    EXPECT_TRUE(game->IsWindowed());
    EXPECT_EQ(game->GetScreenRenderer()->GetTarget(), nullptr);
    text = TakeLog();
    const size_t size = text.find(u"mWindow->SetWindowedSize()\n");
    const size_t render2 = text.find(u"mRender->SwitchScreenMode()\n");
    const size_t window2 = text.find(u"SwitchWindowMode(true)\n");
    ASSERT_NE(window2, std::u16string::npos) << base::ConvertToNarrow(text);
    EXPECT_LT(size, render2);
    EXPECT_LT(render2, window2);
    EXPECT_EQ(game->modeChanges, (std::vector<bool>{false, true}));
}

TEST_F(GameApplicationTest, WrongArgumentsFailBeforeAnyWindow)
{
    // --data_path with no value after it: Init must fail before a window exists.
    game->SetArguments({u"--data_path"});
    EXPECT_NE(game->Init(), KV_OK);
    EXPECT_EQ(game->GetWindow(), nullptr);
}

namespace {

// Records what reaches the root board.
class RootBoard : public widget::BaseBoard {
public:
    // mDestroyed, when given, is set from the destructor so a test can see the board deleted.
    explicit RootBoard(bool* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~RootBoard() override
    {
        if (mDestroyed) *mDestroyed = true;
    }
    KVResultEnum InitBoard(float x, float y, float width, float height) override
    {
        // rect keeps the rectangle the application hands the root frame before BaseBoard sets
        // itself up.
        rect = {x, y, width, height};
        return BaseBoard::InitBoard(x, y, width, height);
    }
    KVResultEnum OnKeyDown(int key) override
    {
        keys.push_back(key);
        return KV_OK;
    }
    KVResultEnum OnChar(char16_t c) override
    {
        text += c;
        return KV_OK;
    }
    KVResultEnum OnWidgetMouseDown(widget::Widget*, const layer::Point3&, int) override
    {
        ++presses;
        return KV_OK;
    }
    std::vector<float> rect;
    std::vector<int> keys;
    std::u16string text;
    int presses = 0;

private:
    bool* mDestroyed;
};

} // namespace

TEST_F(GameApplicationTest, RootFrameGetsTheDesignRectangleKeysAndMouse)
{
    ASSERT_EQ(game->Init(), KV_OK);
    ASSERT_NE(game->GetFrameManager(), nullptr);
    bool firstDestroyed = false;
    // Setting a second root frame deletes the first, seen through firstDestroyed, and leaves one
    // frame in the manager; the new one gets the design rectangle -171,0,1366,768.
    ASSERT_EQ(game->SetRootFrame(new RootBoard(&firstDestroyed)), KV_OK);
    auto* board = new RootBoard();
    ASSERT_EQ(game->SetRootFrame(board), KV_OK);
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(board->rect, (std::vector<float>{-171, 0, 1366, 768}));
    ASSERT_EQ(game->GetFrameManager()->GetFrames().size(), 1u);

    // A key, a character and one press and release at -100,700 reach the board: the key and
    // character unchanged, the press counted once, and the board becomes the active frame.
    game->OnKeyDown(65);
    game->OnChar(u'x');
    game->OnMouseDown({-100, 700}, 1);
    game->OnMouseUp({-100, 700}, 1);
    EXPECT_EQ(board->keys, std::vector<int>{65});
    EXPECT_EQ(board->text, u"x");
    EXPECT_EQ(board->presses, 1);
    EXPECT_EQ(game->GetFrameManager()->GetActiveFrame(), board);
}
