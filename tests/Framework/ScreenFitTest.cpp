/*
 * Checks FitScreen, which turns a request (monitors, windowed flag, window frame size, whether
 * pillarbox is allowed) into a ScreenFit telling how the 768-row logical area, centred on 512,384
 * and widened to a logical width, lands on a window or screen. Cases cover full-screen sizes with
 * and without bars, a window centred in the work area, a window forced full screen, stretching
 * instead of pillarbox, and choosing the monitor. ConvertPointer maps pixels to logical points,
 * screenScale and screenOffset map logical points to pixels, and offscreen fits also give the
 * render target's size, scale and centre.
 */
#include "Framework/ScreenFit.h"

#include <gtest/gtest.h>

using framework::FitScreen;
using framework::RectF;
using framework::ScreenFit;
using framework::ScreenFitRequest;

namespace {

// One monitor flagged current with its work width equal to its width; a negative workHeight means
// the work area is the full height.
ScreenFitRequest Monitor(int width, int height, bool windowed, int workHeight = -1)
{
    ScreenFitRequest request;
    request.windowed = windowed;
    app::MonitorInfo monitor;
    monitor.width = monitor.workWidth = width;
    monitor.height = height;
    monitor.workHeight = workHeight < 0 ? height : workHeight;
    monitor.current = 1;
    request.monitors.push_back(monitor);
    return request;
}

// SCOPED_TRACE tags failures with which rectangle was being compared.
void ExpectRect(const RectF& actual, const RectF& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

struct FullScreenCase {
    int width, height;
    // used* is the pixel area the picture covers, logicalWidth the logical columns shown; sides
    // tells left and right bars from top and bottom ones.
    int usedWidth, usedHeight, logicalWidth;
    float visibleX;
    bool bars, sides;
    RectF firstBarPixels, secondBarPixels, firstBar, secondBar;
    bool offscreen;
};

} // namespace

TEST(ScreenFit, FullScreenSizes)
{
    // On 2560x1080 the 1366 logical columns fill 1920 pixels, so a 320-pixel bar is 320/k logical
    // units wide.
    const float k = 1920.0f / 1366.0f; // 2560x1080: shown pixels per logical unit horizontally
    // 1366x768 is 1:1. 1920x1080 scales by 1080/768 = 1.40625, giving 1920/1.40625 = 1365 logical
    // columns starting at (1024-1365)/2 = -170.5. 1280x1024 is width-limited at 1280/1024 = 1.25:
    // 768 rows use 960 pixels, leaving 32-pixel bars (25.6 logical) above and below. 2560x1080
    // also scales by 1.40625 but shows at most 1366 columns, using 1920 pixels with 320-pixel side
    // bars.
    const FullScreenCase cases[] = {
        {1366, 768, 1366, 768, 1366, -171, false, false, {}, {}, {}, {}, false},
        {1920, 1080, 1920, 1080, 1365, -170.5f, false, false, {}, {}, {}, {}, true},
        {1280, 1024, 1280, 960, 1024, 0, true, false, {0, 0, 1280, 32}, {0, 992, 1280, 32}, {0, -25.6f, 1024, 25.6f},
         {0, 768, 1024, 25.6f}, true},
        {2560, 1080, 1920, 1080, 1366, -171, true, true, {0, 0, 320, 1080}, {2240, 0, 320, 1080},
         {-171 - 320 / k, 0, 320 / k, 768}, {1195, 0, 320 / k, 768}, true},
    };
    for (const FullScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ScreenFit fit;
        ASSERT_EQ(FitScreen(Monitor(c.width, c.height, false), fit), KV_OK);
        EXPECT_FALSE(fit.windowed);
        EXPECT_EQ(fit.clientWidth, c.width);
        EXPECT_EQ(fit.clientHeight, c.height);
        EXPECT_EQ(fit.usedWidth, c.usedWidth);
        EXPECT_EQ(fit.usedHeight, c.usedHeight);
        EXPECT_EQ(fit.logicalWidth, c.logicalWidth);
        ExpectRect(fit.visible, {c.visibleX, 0, float(c.logicalWidth), 768}, "visible");
        EXPECT_EQ(fit.barsShown, c.bars);
        if (c.bars) {
            EXPECT_EQ(fit.barsAreSides, c.sides);
            ExpectRect(fit.firstBarPixels, c.firstBarPixels, "first bar pixels");
            ExpectRect(fit.secondBarPixels, c.secondBarPixels, "second bar pixels");
            ExpectRect(fit.firstBar, c.firstBar, "first bar");
            ExpectRect(fit.secondBar, c.secondBar, "second bar");
        }

        // The pointer conversion maps the used area onto the visible rectangle.
        const float left = float(c.width - c.usedWidth) / 2, top = float(c.height - c.usedHeight) / 2;
        // The used area's corners map to the visible rectangle's corners and the screen centre to
        // the design centre 512,384.
        const framework::PointF topLeft = fit.ConvertPointer(left, top);
        const framework::PointF bottomRight = fit.ConvertPointer(left + float(c.usedWidth), top + float(c.usedHeight));
        const framework::PointF centre = fit.ConvertPointer(float(c.width) / 2, float(c.height) / 2);
        EXPECT_NEAR(topLeft.x, c.visibleX, 1e-2);
        EXPECT_NEAR(topLeft.y, 0, 1e-2);
        EXPECT_NEAR(bottomRight.x, c.visibleX + float(c.logicalWidth), 1e-2);
        EXPECT_NEAR(bottomRight.y, 768, 1e-2);
        EXPECT_NEAR(centre.x, 512, 1e-2);
        EXPECT_NEAR(centre.y, 384, 1e-2);

        EXPECT_EQ(fit.offscreen, c.offscreen);
        if (c.offscreen) {
            // The offscreen target is the logical size and is scaled by used/logical onto the
            // screen centre, e.g. 1920/1365 across on 1920x1080.
            EXPECT_EQ(fit.targetWidth, c.logicalWidth);
            EXPECT_EQ(fit.targetHeight, 768);
            EXPECT_FLOAT_EQ(fit.targetScaleX, float(c.usedWidth) / float(c.logicalWidth));
            EXPECT_FLOAT_EQ(fit.targetScaleY, float(c.usedHeight) / 768.0f);
            EXPECT_FLOAT_EQ(fit.targetCentreX, float(c.width) / 2);
            EXPECT_FLOAT_EQ(fit.targetCentreY, float(c.height) / 2);
        }
        // The screen view puts the visible rectangle on the used area, centred.
        EXPECT_NEAR(c.visibleX * fit.screenScaleX + fit.screenOffsetX, left, 1e-3);
        EXPECT_NEAR((c.visibleX + float(c.logicalWidth)) * fit.screenScaleX + fit.screenOffsetX,
                    left + float(c.usedWidth), 1e-2);
        EXPECT_NEAR(768 * fit.screenScaleY + fit.screenOffsetY, top + float(c.usedHeight), 1e-3);
    }
}

TEST(ScreenFit, WindowCentredInWorkAreaDrawsDirectly)
{
    // 40 rows of panel, and a frame adding 2 columns and 24 rows: the window is 1368x792, centred
    // in the work area at (1920-1368)/2 = 276, (1040-792)/2 = 124.
    ScreenFitRequest request = Monitor(1920, 1080, true, 1040);
    request.monitors[0].y = request.monitors[0].workY = 0;
    request.frameWidth = 2;
    request.frameHeight = 24;
    ScreenFit fit;
    ASSERT_EQ(FitScreen(request, fit), KV_OK);
    EXPECT_TRUE(fit.windowed);
    EXPECT_FALSE(fit.forcedFullScreen);
    EXPECT_EQ(fit.windowWidth, 1368);
    EXPECT_EQ(fit.windowHeight, 792);
    EXPECT_EQ(fit.windowX, (1920 - 1368) / 2);
    EXPECT_EQ(fit.windowY, (1040 - 792) / 2);
    EXPECT_EQ(fit.clientWidth, 1366);
    EXPECT_EQ(fit.clientHeight, 768);
    EXPECT_FALSE(fit.offscreen);
    EXPECT_FALSE(fit.barsShown);
    // Window pixel 0 maps to -171 and pixel 1366 to -171 + 1366 = 1195.
    EXPECT_FLOAT_EQ(fit.ConvertPointer(0, 0).x, -171);
    EXPECT_FLOAT_EQ(fit.ConvertPointer(1366, 768).x, 1195);
    EXPECT_FLOAT_EQ(fit.ConvertPointer(1366, 768).y, 768);
    // Drawn directly: logical -171 lands on pixel 0.
    EXPECT_FLOAT_EQ(fit.screenScaleX, 1);
    EXPECT_FLOAT_EQ(-171 * fit.screenScaleX + fit.screenOffsetX, 0);
}

TEST(ScreenFit, WindowThatDoesNotFitBecomesFullScreen)
{
    // A 1366x768 screen with a panel: the window cannot fit the work area.
    ScreenFit fit;
    // 768 client rows cannot fit in 740 work rows, so the fit goes full screen, which on this
    // 1366x768 monitor still draws directly.
    ASSERT_EQ(FitScreen(Monitor(1366, 768, true, 740), fit), KV_OK);
    EXPECT_TRUE(fit.forcedFullScreen);
    EXPECT_FALSE(fit.windowed);
    EXPECT_EQ(fit.clientWidth, 1366);
    EXPECT_EQ(fit.clientHeight, 768);
    EXPECT_FALSE(fit.offscreen);
}

TEST(ScreenFit, StretchInsteadOfPillarbox)
{
    ScreenFitRequest request = Monitor(2560, 1080, false);
    // With pillarbox off, the 1920 pixels that would be used on 2560x1080 stretch across all 2560,
    // a factor of 2560/1920, so pixel 2560 maps to 1195 and the target scales by 2560/1366.
    request.pillarboxAllowed = false;
    ScreenFit fit;
    ASSERT_EQ(FitScreen(request, fit), KV_OK);
    EXPECT_FALSE(fit.barsShown);
    EXPECT_TRUE(fit.stretched);
    EXPECT_FLOAT_EQ(fit.stretch, 2560.0f / 1920.0f);
    EXPECT_FLOAT_EQ(fit.ConvertPointer(0, 0).x, -171);
    EXPECT_NEAR(fit.ConvertPointer(2560, 0).x, 1195, 1e-3);
    EXPECT_FLOAT_EQ(fit.targetScaleX, 2560.0f / 1366.0f);
}

TEST(ScreenFit, CurrentMonitorChosenAndNoMonitorFails)
{
    ScreenFitRequest request = Monitor(1280, 1024, false);
    // The second monitor, at x 1280, is the one flagged current, so the fit takes its position and
    // width.
    request.monitors[0].current = 0;
    app::MonitorInfo second;
    second.x = 1280;
    second.width = second.workWidth = 1920;
    second.height = second.workHeight = 1080;
    second.current = 1;
    request.monitors.push_back(second);
    ScreenFit fit;
    ASSERT_EQ(FitScreen(request, fit), KV_OK);
    EXPECT_EQ(fit.windowX, 1280);
    EXPECT_EQ(fit.clientWidth, 1920);

    request.monitors[1].current = 0; // none flagged: the first one
    ASSERT_EQ(FitScreen(request, fit), KV_OK);
    EXPECT_EQ(fit.clientWidth, 1280);

    // With no monitor at all FitScreen fails.
    request.monitors.clear();
    EXPECT_EQ(FitScreen(request, fit), KV_FAIL);
}
