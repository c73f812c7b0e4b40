/*
 * Fits a fixed-height design area with a range of widths to a window or a monitor. FitScreen
 * compares the client's aspect with the narrowest and widest design aspects and adds bars or a
 * stretch where they differ. From the chosen aspect it derives the logical width, the visible
 * rectangle and the pointer, view and screen transforms.
 */
#include "Framework/ScreenFit.h"

#include <numeric>

namespace framework {

namespace {

struct Ratio {
    int n, d;
};

Ratio Reduce(int width, int height)
{
    const int g = std::gcd(width, height);
    // When both values are zero the gcd is 0; that case yields 0/1 instead of dividing by zero.
    return g ? Ratio{width / g, height / g} : Ratio{0, 1};
}

const app::MonitorInfo& CurrentMonitor(const std::vector<app::MonitorInfo>& monitors)
{
    for (const app::MonitorInfo& monitor : monitors)
        if (monitor.current) return monitor;
    // Without a monitor marked current, the first one is used; FitScreen has already refused an
    // empty list.
    return monitors.front();
}

} // namespace

RectF ScreenFit::PixelsToLogical(const RectF& pixels) const
{
    return {(pixels.x - viewOffsetX) / viewScaleX + visible.x, (pixels.y - viewOffsetY) / viewScaleY + visible.y,
            pixels.width / viewScaleX, pixels.height / viewScaleY};
}

KVResultEnum FitScreen(const ScreenFitRequest& request, ScreenFit& out)
{
    if (request.monitors.empty() || request.height == 0) return KV_FAIL;
    const app::MonitorInfo& monitor = CurrentMonitor(request.monitors);
    const int designHeight = static_cast<int>(request.height);

    out = ScreenFit{};
    out.windowed = request.windowed;
    if (request.windowed) {
        out.clientWidth = static_cast<int>(request.maxWidth);
        out.clientHeight = designHeight;
        out.windowWidth = out.clientWidth + request.frameWidth;
        out.windowHeight = out.clientHeight + request.frameHeight;
        // A window whose outer size, client plus border, exceeds the work area is refused, and the
        // fit falls back to full screen with forcedFullScreen set.
        if (out.windowWidth <= monitor.workWidth && out.windowHeight <= monitor.workHeight) {
            out.windowX = monitor.workX + (monitor.workWidth - out.windowWidth) / 2;
            out.windowY = monitor.workY + (monitor.workHeight - out.windowHeight) / 2;
        } else {
            out.forcedFullScreen = true;
            out.windowed = false;
        }
    }
    if (!out.windowed) {
        out.windowX = monitor.x;
        out.windowY = monitor.y;
        out.windowWidth = out.clientWidth = monitor.width;
        out.windowHeight = out.clientHeight = monitor.height;
    }
    if (out.clientWidth <= 0 || out.clientHeight <= 0) return KV_FAIL;

    const int cw = out.clientWidth, ch = out.clientHeight;
    const Ratio current = Reduce(cw, ch);
    const Ratio narrowest = Reduce(static_cast<int>(request.minWidth), designHeight);
    const Ratio widest = Reduce(static_cast<int>(request.maxWidth), designHeight);
    // Integer comparisons on the reduced terms, truncating like the rest of the fit.
    const bool narrower = narrowest.d * current.n / current.d < narrowest.n ||
                          current.n < narrowest.n * current.d / narrowest.d;
    const bool wider = widest.n * current.d / widest.d < current.n || widest.n < widest.d * current.n / current.d;

    Ratio logical = current;
    out.usedWidth = cw;
    out.usedHeight = ch;
    // Example at 1280 by 1024 (5/4) against 4/3: the client is narrower, so usedHeight is 3*1280/4
    // = 960 and each bar is 32 pixels high.
    if (narrower) {
        out.usedHeight = narrowest.d * cw / narrowest.n;
        logical = narrowest;
        const int bar = (ch - out.usedHeight) / 2;
        out.barsShown = true;
        out.barsAreSides = false;
        out.firstBarPixels = {0, 0, float(cw), float(bar)};
        out.secondBarPixels = {0, float(ch - bar), float(cw), float(bar)};
    } else if (wider) {
        out.usedWidth = ch * widest.n / widest.d;
        logical = widest;
        if (request.pillarboxAllowed) {
            const int bar = (cw - out.usedWidth) / 2;
            out.barsShown = true;
            out.barsAreSides = true;
            out.firstBarPixels = {0, 0, float(bar), float(ch)};
            out.secondBarPixels = {float(cw - bar), 0, float(bar), float(ch)};
        } else {
            out.stretched = true;
            out.stretch = float(cw) / float(out.usedWidth);
        }
    }
    out.ratioNumerator = logical.n;
    out.ratioDenominator = logical.d;

    // At 1920 by 1080 neither test holds, so the logical ratio stays 16/9 and W = 768*16/9 = 1365.
    const int W = designHeight * logical.n / logical.d;
    out.logicalWidth = W;
    // Kept fractional: a 1365-wide area centres at -170.5, symmetric about the design centre.
    out.visible = {(float(request.minWidth) - float(W)) / 2.0f, 0, float(W), float(designHeight)};

    const float shownWidth = float(out.usedWidth) * out.stretch;
    // The pointer scale maps client pixels to design units, and the view scale is its reciprocal
    // for drawing; the stretch widens the shown width.
    out.pointerScaleX = float(W) / shownWidth;
    out.pointerScaleY = float(designHeight) / float(out.usedHeight);
    out.pointerOffsetX = (shownWidth - float(cw)) / 2.0f + out.visible.x / out.pointerScaleX;
    out.pointerOffsetY = float(out.usedHeight - ch) / 2.0f;

    out.viewScaleX = shownWidth / float(W);
    out.viewScaleY = float(out.usedHeight) / float(designHeight);
    out.viewOffsetX = (float(cw) - shownWidth) / 2.0f;
    out.viewOffsetY = float(ch - out.usedHeight) / 2.0f;
    // Only when more pixels than design units are used does the fit record an off-screen target of
    // the logical size, W by the design height, with the view scale and the client centre.
    if (out.usedHeight > designHeight) {
        out.offscreen = true;
        out.targetWidth = W;
        out.targetHeight = designHeight;
        out.targetScaleX = out.viewScaleX;
        out.targetScaleY = out.viewScaleY;
        out.targetCentreX = float(cw) / 2.0f;
        out.targetCentreY = float(ch) / 2.0f;
    }
    out.screenScaleX = out.viewScaleX;
    out.screenScaleY = out.viewScaleY;
    // The screen offset shifts design x so that visible.x lands at viewOffsetX, the left edge of
    // the used area.
    out.screenOffsetX = out.viewOffsetX - out.visible.x * out.viewScaleX;
    out.screenOffsetY = out.viewOffsetY;

    if (out.barsShown) {
        out.firstBar = out.PixelsToLogical(out.firstBarPixels);
        out.secondBar = out.PixelsToLogical(out.secondBarPixels);
    }
    return KV_OK;
}

} // namespace framework
