#pragma once
#include "Core/App/MonitorInfo.h"
#include "Core/Base/Result.h"
#include "Core/Input/InputListener.h"

#include <vector>

namespace framework {

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
};

using PointF = input::Point;

// What the fit starts from.
struct ScreenFitRequest {
    bool windowed = true;
    bool pillarboxAllowed = true;
    std::vector<app::MonitorInfo> monitors;
    // Design area: narrowest minWidth x height, widest maxWidth x height.
    unsigned minWidth = 1024, height = 768, maxWidth = 1366;
    // Window frame around the client area (outer size minus client size).
    int frameWidth = 0, frameHeight = 0;
};

// How the design area is placed on a screen or window: the window placement,
// the part of the client area the picture uses, the logical rectangle it
// shows, the pointer conversion, the bars and whether the picture goes through
// an off-screen target.
struct ScreenFit {
    bool windowed = true;
    bool forcedFullScreen = false; // a windowed request that did not fit the work area
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    int usedWidth = 0, usedHeight = 0;
    float stretch = 1.0f;          // horizontal stretch when pillarboxing is not allowed
    bool stretched = false;
    int ratioNumerator = 4, ratioDenominator = 3;
    int logicalWidth = 1024;
    RectF visible;

    float pointerScaleX = 1, pointerScaleY = 1;
    float pointerOffsetX = 0, pointerOffsetY = 0;

    // Off-screen drawing: a logicalWidth x height target drawn scaled about the centre.
    bool offscreen = false;
    int targetWidth = 0, targetHeight = 0;
    float targetScaleX = 1, targetScaleY = 1;
    float targetCentreX = 0, targetCentreY = 0;

    // Direct drawing: the view translates by (-visible.x, 0), scales by
    // (viewScaleX, viewScaleY) and translates by (viewOffsetX, viewOffsetY).
    float viewScaleX = 1, viewScaleY = 1;
    float viewOffsetX = 0, viewOffsetY = 0;

    // The same view as device = logical x scale + offset: how logical units
    // reach the back buffer. The off-screen target, drawn over the visible
    // rectangle with it, has the view (1, 1, -visible.x, 0).
    float screenScaleX = 1, screenScaleY = 1;
    float screenOffsetX = 0, screenOffsetY = 0;

    bool barsShown = false;
    bool barsAreSides = false;
    RectF firstBarPixels, secondBarPixels; // client pixels
    RectF firstBar, secondBar;             // logical units

    // A client-area position in logical units.
    PointF ConvertPointer(float x, float y) const
    {
        return {(x + pointerOffsetX) * pointerScaleX, (y + pointerOffsetY) * pointerScaleY};
    }
    // A client-area rectangle in logical units (the drawing transform undone).
    RectF PixelsToLogical(const RectF& pixels) const;
};

// Fits the design area for the requested windowed state. Fails only when no
// display is known.
KVResultEnum FitScreen(const ScreenFitRequest& request, ScreenFit& out);

} // namespace framework
