/*
 * Draws a layout folder with the real GL renderer into an SDL window and reads pixels back. The
 * fixture makes a temporary data root holding ui/menu, makes it FileManager's current directory,
 * fits a single 1366x768 monitor, then calls PrepareWindow, creates a window of the fitted client
 * size and calls Init on it. The test writes PNGs and a layers.xml, loads them through
 * LayoutPicture and checks drawing order, positions, atlas coordinates and opacity in the
 * read-back pixels, plus failure on a folder that does not exist.
 */
#include "Core/App/SDL/WindowSDL.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "FrameTestSupport.h"
#include "Framework/LayoutPicture.h"
#include "Framework/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using frametest::Near;
using frametest::Pixel;

namespace {

// A layout folder in a temporary data root, drawn into a 1366x768 window at 1:1.
class LayoutPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvlayout_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        oldCwd = std::filesystem::current_path();
        std::filesystem::create_directories(root / "ui/menu");
        // LayoutPicture::Load below is given paths relative to this directory.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(Wide(root.string())), 0);

        framework::ScreenFitRequest request;
        app::MonitorInfo monitor;
        monitor.width = monitor.workWidth = 1366;
        monitor.height = monitor.workHeight = 768;
        request.monitors.push_back(monitor);
        ASSERT_EQ(framework::FitScreen(request, fit), KV_OK);
        auto owned = std::make_unique<render::RenderGL>();
        // gl is a non-owning pointer to the renderer ScreenRenderer takes over; it stays usable
        // only while screen exists.
        gl = owned.get();
        screen = std::make_unique<framework::ScreenRenderer>(std::move(owned));
        screen->PrepareWindow();
        ASSERT_EQ(window.Create(0, 0, fit.clientWidth, fit.clientHeight, true, u"layout test"), KV_OK);
        ASSERT_EQ(screen->Init(window.GetHandle(), fit), KV_OK);
    }
    void TearDown() override
    {
        screen.reset();
        file::FileManager::Instance().SetCurrentDirectory(Wide(oldCwd.string()));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Widens one byte per character, which holds for ASCII paths such as the mkdtemp names.
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
    std::string In(const std::string& relative) const { return (root / relative).string(); }

    std::filesystem::path root, oldCwd;
    framework::ScreenFit fit;
    app::WindowSDL window;
    std::unique_ptr<framework::ScreenRenderer> screen;
    render::RenderGL* gl = nullptr;
};

} // namespace

TEST_F(LayoutPictureTest, LayersDrawInFileOrderAtTheirRectangles)
{
    ASSERT_TRUE(frametest::WritePng(In("ui/menu/red.png"), 20, 20, {0xFFFF0000}));
    ASSERT_TRUE(frametest::WritePng(In("ui/menu/green.png"), 20, 20, {0xFF00FF00}));
    // A 4x2 sheet whose columns are red, red, blue, blue; the "blue" layer's u range 0.5 to 1
    // picks the blue right half.
    ASSERT_TRUE(frametest::WritePng(In("ui/menu/sheet.png"), 4, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}));
    std::ofstream(In("ui/menu/layers.xml")) << R"(<Layers>
        <Layer name="red" x="10" y="10" width="20" height="20" opacity="255" ind="0"/>
        <Layer name="green" x="20" y="20" width="20" height="20" opacity="255" ind="1"/>
        <Layer name="missing" x="0" y="0" width="8" height="8" opacity="255" ind="2"/>
        <Layer name="blue" x="60" y="10" width="8" height="8" opacity="255" ind="3"
               atlas="sheet.png" tu1="0.5" tv1="0" tu2="1" tv2="1"/>
        <Layer name="faint" x="80" y="10" width="20" height="20" opacity="128" ind="4"/>
      </Layers>)";
    // "faint" reuses the red picture so its colour at opacity 128 is known.
    std::filesystem::copy_file(In("ui/menu/red.png"), In("ui/menu/faint.png"));

    framework::LayoutPicture picture;
    ASSERT_EQ(picture.Load(*gl, file::FileManager::Instance(), u"ui/menu"), KV_OK);
    // Five entries are read but only four are shown, since no missing.png exists.
    EXPECT_EQ(picture.GetEntryCount(), 5);
    EXPECT_EQ(picture.GetShownCount(), 4); // "missing" has no picture
    ASSERT_EQ(screen->DrawFrame([&](render::Graphics& g) { return picture.Draw(g); }, nullptr, false), KV_OK);

    // The 1366-wide logical area starts at -171, so logical 0 lands on window pixel 171.
    const int x0 = 171; // logical 0 in the window
    EXPECT_EQ(Pixel(*gl, x0 + 15, 15), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*gl, x0 + 25, 25), 0xFF00FF00u); // the later entry covers the earlier one
    EXPECT_EQ(Pixel(*gl, x0 + 35, 35), 0xFF00FF00u);
    // 9,9 is just outside red (10 to 30) and 40,40 just outside green (20 to 40), so both read
    // opaque black.
    EXPECT_EQ(Pixel(*gl, x0 + 9, 9), 0xFF000000u);
    EXPECT_EQ(Pixel(*gl, x0 + 40, 40), 0xFF000000u);
    EXPECT_TRUE(Near(Pixel(*gl, x0 + 63, 13), 0xFF0000FF)); // the right half of the atlas page
    // Red at 128/255 over black gives about 0x80 red; Near allows 2 per colour channel for
    // rounding.
    EXPECT_TRUE(Near(Pixel(*gl, x0 + 90, 20), 0xFF800000)); // half opacity over black

    // A folder that does not exist gives KV_FAIL.
    EXPECT_EQ(picture.Load(*gl, file::FileManager::Instance(), u"ui/none"), KV_FAIL);
}
