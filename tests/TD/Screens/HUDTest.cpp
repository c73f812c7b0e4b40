#include "Core/File/FileManager.h"
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"
#include "TD/Screens/HUDModalDialog.h"
#include "TD/Screens/HUDModalMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Screens over the fixture layouts in layouts/: no renderer, so layouts give
// their rectangles and nothing is loaded.
class HUDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path().string();
        const std::string root = std::string(KV_TEST_DIR) + "/layouts/";
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(std::u16string(root.begin(), root.end())), 0);
        services.playSound = [this](const std::string& name) { sounds.push_back(name); };
        services.localize = [](const std::u16string& key) { return u"<" + key + u">"; };
        map.CreateHUD(services);
    }
    void TearDown() override
    {
        file::FileManager::Instance().SetCurrentDirectory(std::u16string(oldCwd.begin(), oldCwd.end()) + u"/");
    }

    std::string oldCwd;
    HUDServices services;
    std::vector<std::string> sounds;
    std::vector<std::string> trace;   // outlives the windows the map still holds
    TDMap map{TDBattleServices{}};
};

// A window that records what the HUD does to it.
class Probe : public HUDWindow {
public:
    Probe(const HUDServices& services, std::vector<std::string>& trace, std::string name)
        : HUDWindow(services), mTrace(trace), mName(std::move(name))
    {
    }
    ~Probe() override { mTrace.push_back(mName + ":destroyed"); }
    void Update(float dt) override
    {
        HUDWindow::Update(dt);
        mTrace.push_back(mName + ":update");
    }
    void OnClose() override { mTrace.push_back(mName + ":close"); }
    void OnMouseUp(float, float) override { mTrace.push_back(mName + ":up"); }

private:
    std::vector<std::string>& mTrace;
    std::string mName;
};

TEST_F(HUDTest, HotSpotLayoutGivesPicturesButtonsAndTextAreas)
{
    HUDWindow window(services);
    ASSERT_TRUE(window.LoadLayout(u"screen"));
    // Own images only, by layer order; buttons from every depth of "button",
    // named by their last component; text areas by name.
    ASSERT_EQ(window.Images().size(), 2u);
    EXPECT_EQ(window.Images()[0].name, "back");
    EXPECT_EQ(window.Images()[1].name, "front");
    ASSERT_EQ(window.Buttons().size(), 2u);
    EXPECT_EQ(window.Buttons()[0].name, "play");
    EXPECT_EQ(window.Buttons()[1].name, "deep");
    ASSERT_EQ(window.TextAreas().count("title"), 1u);
    EXPECT_FLOAT_EQ(window.TextAreas().at("title").width, 400.0f);

    HUDWindow bare(services);
    ASSERT_TRUE(bare.LoadLayout(u"bare"));
    EXPECT_TRUE(bare.Buttons().empty());
    EXPECT_TRUE(bare.TextAreas().empty());
    EXPECT_FALSE(HUDWindow(services).LoadLayout(u"missing"));

    // Texts: set again replaces; an area the layout lacks is kept (and never drawn).
    window.SetText("title", u"a");
    window.SetText("title", u"b");
    window.SetText("nowhere", u"c");
    ASSERT_EQ(window.Texts().size(), 2u);
    EXPECT_EQ(window.Texts()[0].second, u"b");
}

TEST_F(HUDTest, ClicksIncludeTheEdgesHoverDoesNot)
{
    HUDWindow window(services);
    ASSERT_TRUE(window.LoadLayout(u"screen"));   // "play": x 10..100, y 20..100
    struct Case {
        float x, y;
        bool clicked, hovered;
    } const cases[] = {
        {100, 50, true, false}, {10, 50, true, false}, {50, 20, true, false},
        {99, 99, true, true},   {101, 50, false, false}, {50, 101, false, false},
    };
    for (const Case& c : cases) {
        sounds.clear();
        EXPECT_EQ(window.ButtonAt(c.x, c.y) == "play", c.clicked) << c.x << "," << c.y;
        EXPECT_EQ(sounds.size(), c.clicked ? 1u : 0u);
        EXPECT_EQ(window.HitTestItem(c.x, c.y) == 0, c.clicked);
        window.OnMouseMove(c.x, c.y);
        EXPECT_EQ(window.FindButton("play")->hover, c.hovered) << c.x << "," << c.y;
    }
    // A hidden button is not clicked.
    window.FindButton("play")->shown = false;
    EXPECT_EQ(window.ButtonAt(50, 50), "");

    // Hover grows the picture by dt x 0.5 up to 1.1 and shrinks it by dt.
    window.OnMouseMove(220, 40);
    for (int i = 0; i < 10; ++i) window.Update(0.05f);
    EXPECT_NEAR(window.FindButton("deep")->hoverScale, 1.1f, 1e-5f);
    window.OnMouseMove(-1, -1);
    window.Update(0.05f);
    EXPECT_NEAR(window.FindButton("deep")->hoverScale, 1.05f, 1e-5f);
}

TEST_F(HUDTest, MenuLayoutButtonsAndTheModalMessage)
{
    HUDModalMessage message(services, u"Caption", u"Text", -1, {});
    EXPECT_EQ(message.drawLayer, 1);
    ASSERT_EQ(message.MenuButtons().size(), 2u);   // the hot-spot pictures are gone
    EXPECT_TRUE(message.Buttons().empty());
    // Folder order: "b1_cancel" first (disabled), then "b1_ok", moved 120 to the centre.
    HUDButtonOver& cancel = *message.MenuButtons()[0];
    HUDButtonOver& ok = *message.MenuButtons()[1];
    EXPECT_EQ(cancel.command, "cancel");
    EXPECT_FALSE(cancel.enabled);
    EXPECT_EQ(ok.command, "ok");
    EXPECT_EQ(ok.label, u"<b1_ok>");
    EXPECT_FLOAT_EQ(ok.offsetX, 120.0f);
    // "ok" spans 280..500 before the shift: 400..620 after it.
    EXPECT_EQ(message.ButtonAt(400, 535), "ok");
    EXPECT_EQ(message.ButtonAt(620, 535), "ok");
    EXPECT_EQ(message.ButtonAt(399, 535), "");
    EXPECT_EQ(message.ButtonAt(640, 535), "");   // the disabled cancel button
    // The input field is hidden, the texts are set.
    for (const TDFrameEntry& image : message.Images()) EXPECT_EQ(image.shown, image.name != "input") << image.name;
    ASSERT_EQ(message.Texts().size(), 2u);

    // The dialog keeps both: the first cancels, the second confirms.
    HUDModalDialog dialog(services, u"Caption", u"Text");
    EXPECT_TRUE(dialog.MenuButtons()[0]->enabled);
    EXPECT_FLOAT_EQ(dialog.MenuButtons()[1]->offsetX, 0.0f);
    dialog.OnMouseUp(600, 535);
    EXPECT_FALSE(dialog.alive);
}

TEST_F(HUDTest, StackJoinsPendingWindowsAtTheEndOfTheNextUpdate)
{
    HUD& hud = *map.GetHUD();
    hud.Push(std::make_unique<Probe>(services, trace, "a"));
    EXPECT_EQ(hud.fadeState, 1);
    hud.Push(std::make_unique<Probe>(services, trace, "b"));
    EXPECT_TRUE(hud.Empty());
    EXPECT_EQ(hud.PendingCount(), 2u);
    hud.Update(0.05f);
    ASSERT_EQ(hud.Windows().size(), 2u);
    EXPECT_TRUE(trace.empty());   // not updated in the frame they joined
    EXPECT_EQ(hud.Top(), hud.Windows()[1].get());

    // A closed window is updated once more, closed, destroyed, and gone
    // before the newly pushed one joins.
    hud.Windows()[0]->alive = false;
    hud.Push(std::make_unique<Probe>(services, trace, "c"));
    hud.Update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "b:update", "a:close", "a:destroyed"}));
    ASSERT_EQ(hud.Windows().size(), 2u);
    EXPECT_EQ(hud.fadeState, 2);

    trace.clear();
    hud.PopTop();
    EXPECT_EQ(trace, std::vector<std::string>{"c:destroyed"});
    EXPECT_EQ(hud.Windows().size(), 1u);
}

TEST_F(HUDTest, CommandHandlerClosesTheMessageAndRestoresTheScreen)
{
    HUD& hud = *map.GetHUD();
    map.SetScreenState(TDMap::MainMenu);
    hud.ShowModalMessage(u"Caption", u"Text", TDMap::MainMenu);
    EXPECT_EQ(map.ScreenState(), TDMap::ModalMessage);
    hud.Update(0.016f);
    ASSERT_NE(hud.Top(), nullptr);

    // A release off the button does not act: the window gets it.
    map.OnMouseDown(100, 100);
    map.OnClick(100, 100);
    EXPECT_EQ(map.ScreenState(), TDMap::ModalMessage);
    ASSERT_NE(hud.Top(), nullptr);

    sounds.clear();
    map.OnMouseDown(510, 535);
    map.OnClick(510, 535);
    EXPECT_EQ(map.ScreenState(), TDMap::MainMenu);
    EXPECT_TRUE(hud.Empty());
    EXPECT_EQ(sounds, std::vector<std::string>{"simple"});   // one click, one sound
}

} // namespace
