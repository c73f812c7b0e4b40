/*
 * Checks that the screen renderer puts a 1024x768 logical scene on the window where the screen fit
 * says, using SDL and the GL renderer headlessly. FitFor turns one monitor size into a fit. Start
 * creates the renderer, then the window, then initialises the renderer on that window. Each test
 * draws one frame through DrawFrame and reads pixels back through the kept raw renderer pointer.
 * The tests cover the letterboxed offscreen-target path, the direct windowed path and recovery
 * after a failed frame.
 */
#include "Core/App/SDL/WindowSDL.h"
#include "Core/Render/Graphics.h"
#include "FrameTestSupport.h"
#include "Framework/ScreenRenderer.h"

#include <gtest/gtest.h>

using framework::ScreenFit;
using frametest::Near;
using frametest::Pixel;

namespace {

ScreenFit FitFor(int width, int height, bool windowed)
{
    // The monitor's work area equals its full size, and current is 1, so the fit is computed
    // against this single monitor only.
    framework::ScreenFitRequest request;
    request.windowed = windowed;
    app::MonitorInfo monitor;
    monitor.width = monitor.workWidth = width;
    monitor.height = monitor.workHeight = height;
    monitor.current = 1;
    request.monitors.push_back(monitor);
    ScreenFit fit;
    // Uses EXPECT rather than ASSERT because ASSERT cannot return from a function that returns a
    // value; a failure still returns the default-constructed fit.
    EXPECT_EQ(framework::FitScreen(request, fit), KV_OK);
    return fit;
}

// A window of the fit's client size with the OpenGL renderer drawing into it.
class ScreenRendererTest : public ::testing::Test {
protected:
    void Start(const ScreenFit& fit)
    {
        // The raw pointer is taken before ownership moves into the ScreenRenderer, so tests can
        // read pixels after the move.
        auto owned = std::make_unique<render::RenderGL>();
        gl = owned.get();
        screen = std::make_unique<framework::ScreenRenderer>(std::move(owned));
        // PrepareWindow runs before the window exists, and Init only after Create succeeds.
        screen->PrepareWindow();
        ASSERT_EQ(window.Create(0, 0, fit.clientWidth, fit.clientHeight, true, u"screen test"), KV_OK);
        ASSERT_EQ(screen->Init(window.GetHandle(), fit), KV_OK);
    }
    // Releases the renderer explicitly while the window member still exists.
    void TearDown() override { screen.reset(); }

    static void Fill(render::Graphics& g, float r, float gr, float b, float x, float y, float w, float h)
    {
        g.SetColour(r, gr, b, 1);
        g.FillRect(x, y, w, h).Finish();
    }

    app::WindowSDL window; // outlives the renderer
    std::unique_ptr<framework::ScreenRenderer> screen;
    render::RenderGL* gl = nullptr;
};

} // namespace

TEST_F(ScreenRendererTest, LetterboxedTargetLandsWhereTheFitPutsIt)
{
    const ScreenFit fit = FitFor(1280, 1024, false); // 5:4: used 1280x960, bars of 32 pixels
    ASSERT_TRUE(fit.offscreen);
    Start(fit);
    ASSERT_NE(screen->GetTarget(), nullptr);
    const auto scene = [](render::Graphics& g) {
        Fill(g, 1, 0, 0, 0, 0, 1024, 768);
        Fill(g, 1, 1, 1, 100, 100, 16, 16);
        return KV_OK;
    };
    // Fills the fit's two bar rectangles in blue, so the bar checks below tell the bars apart from
    // the clear colour.
    const auto bars = [&](render::Graphics& g) {
        Fill(g, 0, 0, 1, fit.firstBar.x, fit.firstBar.y, fit.firstBar.width, fit.firstBar.height);
        Fill(g, 0, 0, 1, fit.secondBar.x, fit.secondBar.y, fit.secondBar.width, fit.secondBar.height);
        return KV_OK;
    };
    ASSERT_EQ(screen->DrawFrame(scene, bars, false), KV_OK);

    // Uses Near because the scene reaches the window through a scaled target, where values may
    // drift by a unit.
    EXPECT_TRUE(Near(Pixel(*gl, 640, 10), 0xFF0000FF));   // top bar
    EXPECT_TRUE(Near(Pixel(*gl, 640, 1013), 0xFF0000FF)); // bottom bar
    EXPECT_TRUE(Near(Pixel(*gl, 640, 40), 0xFFFF0000));   // the scene starts below the bar
    EXPECT_TRUE(Near(Pixel(*gl, 5, 990), 0xFFFF0000));
    // Logical (100..116, 100..116) x 1.25, shifted down by the 32-pixel bar.
    EXPECT_TRUE(Near(Pixel(*gl, 127, 159), 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(*gl, 143, 175), 0xFFFFFFFF));
    // Each of these probes lies just outside the scaled square: 122 is left of column 125, 154 is
    // above row 157 (125 plus 32), and 148 is right of column 145.
    EXPECT_TRUE(Near(Pixel(*gl, 122, 159), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(*gl, 127, 154), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(*gl, 148, 175), 0xFFFF0000));
}

TEST_F(ScreenRendererTest, WindowDrawsTheVisibleRectangleDirectly)
{
    const ScreenFit fit = FitFor(1920, 1080, true); // a 1366x768 window: logical -171..1195 at 1:1
    ASSERT_FALSE(fit.offscreen);
    Start(fit);
    // The windowed path has no offscreen target.
    EXPECT_EQ(screen->GetTarget(), nullptr);
    ASSERT_EQ(screen->DrawFrame(
                  [](render::Graphics& g) {
                      Fill(g, 0, 1, 0, -171, 0, 4, 4);
                      Fill(g, 1, 1, 0, 1191, 764, 4, 4);
                      Fill(g, 1, 0, 1, 0, 0, 1, 1);
                      return KV_OK;
                  },
                  nullptr, false),
              KV_OK);
    // Exact matches hold here because drawing is 1:1 with no resampling.
    EXPECT_EQ(Pixel(*gl, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*gl, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*gl, 4, 4), 0xFF000000u); // cleared to opaque black
    EXPECT_EQ(Pixel(*gl, 1365, 767), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(*gl, 1362, 764), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(*gl, 171, 0), 0xFFFF00FFu); // logical 0 is pixel 171
    EXPECT_EQ(Pixel(*gl, 172, 0), 0xFF000000u);
}

// A scene that fails once; the next frame must still be drawn.
class ScreenRendererFailedFrameTest : public ScreenRendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenRendererFailedFrameTest, FrameAfterAFailedOneIsDrawn)
{
    const bool offscreen = GetParam();
    const ScreenFit fit = offscreen ? FitFor(1280, 1024, false) : FitFor(1920, 1080, true);
    ASSERT_EQ(fit.offscreen, offscreen);
    Start(fit);
    const auto failing = [](render::Graphics& g) {
        Fill(g, 1, 0, 0, 0, 0, 64, 64);
        return KV_FAIL;
    };
    EXPECT_NE(screen->DrawFrame(failing, nullptr, false), KV_OK);
    // A failing scene must not leave the renderer inside a frame, or the next DrawFrame could not
    // begin.
    EXPECT_FALSE(gl->IsInFrame());
    ASSERT_EQ(screen->DrawFrame(
                  [](render::Graphics& g) {
                      Fill(g, 0, 1, 0, 0, 0, 64, 64);
                      return KV_OK;
                  },
                  nullptr, false),
              KV_OK);
    // Logical (40, 40): 1.25 times and below the 32-pixel bar through the target, 171 to the right directly.
    EXPECT_TRUE(offscreen ? Near(Pixel(*gl, 50, 82), 0xFF00FF00) : Near(Pixel(*gl, 211, 40), 0xFF00FF00));
}

// false runs the direct windowed fit and true runs the letterboxed offscreen one.
INSTANTIATE_TEST_SUITE_P(BothPaths, ScreenRendererFailedFrameTest, ::testing::Values(false, true));
