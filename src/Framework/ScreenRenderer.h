#pragma once
#include "Core/Base/Result.h"
#include "Framework/ScreenFit.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace render {
class Graphics;
class Render;
class Texture;
} // namespace render

namespace framework {

// Draws frames for a screen fit: the scene in logical units, directly with
// the fit's view or through an off-screen target drawn scaled about the
// screen centre, then the bars, then presents.
class ScreenRenderer {
public:
    using DrawFunction = std::function<KVResultEnum(render::Graphics&)>;

    explicit ScreenRenderer(std::unique_ptr<render::Render> render);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // The OpenGL back end.
    static std::unique_ptr<render::Render> CreateDefaultRender();
    // What the back end needs settled before the window is created.
    void PrepareWindow();

    // Starts the renderer on the window for the fit (and the target it needs).
    KVResultEnum Init(SDL_Window* window, const ScreenFit& fit);
    // Whether a frame can be drawn now (never while minimised).
    bool CanDraw();
    // Releases what a mode switch loses; then Switch applies the new fit.
    KVResultEnum PrepareSwitch();
    KVResultEnum Switch(const ScreenFit& fit);
    // Creates the off-screen target when the current fit needs one.
    KVResultEnum CreateTargetIfNeeded();
    void ReleaseTarget();

    // One whole frame: clear, scene, target, bars (when the fit has them) and,
    // when asked, present (a frame left unpresented can be read back).
    KVResultEnum DrawFrame(const DrawFunction& scene, const DrawFunction& bars, bool present = true);

    // After a frame drawn without presenting: writes its picture as PNG, and
    // presents it.
    KVResultEnum SaveFrame(const std::string& path);
    KVResultEnum Present();

    render::Render* GetRender() const { return mRender.get(); }
    render::Graphics* GetGraphics() const { return mGraphics.get(); }
    render::Texture* GetTarget() const { return mTarget.get(); }

private:
    // Everything of DrawFrame before the replay; a failure leaves the frame open.
    KVResultEnum RecordFrame(const DrawFunction& scene, const DrawFunction& bars, bool present);

    std::unique_ptr<render::Render> mRender;
    std::unique_ptr<render::Graphics> mGraphics;
    std::unique_ptr<render::Texture> mTarget;
    ScreenFit mFit;
};

} // namespace framework
