/*
 * Drives the render back end for one ScreenFit. Init and Switch store the fit and give the back
 * end a projection built from the fit's screen scale and offset, and CreateTargetIfNeeded makes an
 * off-screen target when the stored fit asks for one. DrawFrame first records a frame: clear, then
 * the scene (into the target, which is then drawn over the visible rectangle, or straight onto the
 * screen), then the bars, then an optional present. It then replays the frame with Execute, or
 * discards it if any step failed. A frame drawn without presenting can be written out with
 * SaveFrame and then shown with Present.
 */
#include "Framework/ScreenRenderer.h"

#include "Core/App/SDL/WindowSDL.h"
#include "Core/Base/Log.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"

namespace framework {

namespace {

// Clear colour of both the back buffer and the off-screen target, so anything the scene leaves
// uncovered shows black.
const float kOpaqueBlack[4] = {0, 0, 0, 1};

// The view (logical units onto the used area) followed by the orthographic
// projection of the client area.
render::RenderInitParams MakeParams(const render::Render& render, const ScreenFit& fit)
{
    render::RenderInitParams params;
    params.width = static_cast<uint32_t>(fit.clientWidth);
    params.height = static_cast<uint32_t>(fit.clientHeight);
    params.windowed = fit.windowed ? 1 : 0;
    math::Matrix4 ortho;
    // The composed matrix follows the fit's rule device = logical × scale + offset before the
    // client-area ortho. For example, scale 2 and offset 100 put logical x 10 at client pixel 120.
    render.MakeProjection(float(fit.clientWidth), float(fit.clientHeight), ortho);
    // Set to 0 so that the back end takes the composed projection below rather than its own.
    params.useDefaultProjection = 0;
    params.projection = math::Matrix4::Scaling(fit.screenScaleX, fit.screenScaleY, 1) *
                        math::Matrix4::Translation(fit.screenOffsetX, fit.screenOffsetY, 0) * ortho;
    // The view values repeat the same scale and offset that are folded into the projection.
    params.viewScaleX = fit.screenScaleX;
    params.viewScaleY = fit.screenScaleY;
    params.viewOffsetX = fit.screenOffsetX;
    params.viewOffsetY = fit.screenOffsetY;
    return params;
}

} // namespace

ScreenRenderer::ScreenRenderer(std::unique_ptr<render::Render> render) : mRender(std::move(render)) {}

ScreenRenderer::~ScreenRenderer()
{
    // Device objects go before the device.
    mTarget.reset();
    mGraphics.reset();
    mRender.reset();
}

std::unique_ptr<render::Render> ScreenRenderer::CreateDefaultRender()
{
    return std::make_unique<render::RenderGL>();
}

// Only the OpenGL back end has attributes to set, and only once SDL video starts. Any other back
// end, or a failed video start, leaves the window defaults.
void ScreenRenderer::PrepareWindow()
{
    if (dynamic_cast<render::RenderGL*>(mRender.get()) && app::WindowSDL::InitVideo())
        render::RenderGL::SetWindowAttributes();
}

KVResultEnum ScreenRenderer::Init(SDL_Window* window, const ScreenFit& fit)
{
    // The fit is stored first because CreateTargetIfNeeded reads the target size and visible
    // rectangle from mFit. A failed InitRender returns before any target is made.
    mFit = fit;
    KV_RETURN_IF_FAILED(mRender->InitRender(window, MakeParams(*mRender, fit)));
    return CreateTargetIfNeeded();
}

bool ScreenRenderer::CanDraw()
{
    return mRender->CheckDevice();
}

KVResultEnum ScreenRenderer::PrepareSwitch()
{
    return mRender->PrepareSwitchScreenMode();
}

KVResultEnum ScreenRenderer::Switch(const ScreenFit& fit)
{
    // The target is left as it is. It follows the new fit only after CreateTargetIfNeeded, or
    // ReleaseTarget when the new fit draws directly.
    mFit = fit;
    return mRender->SwitchScreenMode(MakeParams(*mRender, fit));
}

KVResultEnum ScreenRenderer::CreateTargetIfNeeded()
{
    // A direct-drawing fit needs no target, and mTarget is left unchanged.
    if (!mFit.offscreen) return KV_OK;
    std::unique_ptr<render::Texture> target;
    KV_RETURN_IF_FAILED(mRender->CreateTexture(target));
    // If this fails, the size is logged and any earlier target stays in mTarget.
    if (target->CreateRenderTarget(uint32_t(mFit.targetWidth), uint32_t(mFit.targetHeight)) != KV_OK) {
        KV_LOG(u"Cannot create the %dx%d off-screen target\n") << mFit.targetWidth << mFit.targetHeight;
        return KV_FAIL;
    }
    // The scene goes in 1:1 with the visible rectangle's left edge at the target's first column.
    target->SetView(1.0f, 1.0f, -mFit.visible.x, 0.0f);
    // The projection gets the same shift as the view, ahead of the target's own projection, so
    // both map logical x = visible.x to column 0. For example, with visible.x 100, logical 100
    // lands on column 0.
    target->SetProjection(math::Matrix4::Translation(-mFit.visible.x, 0, 0) * target->Projection());
    mTarget = std::move(target);
    return KV_OK;
}

void ScreenRenderer::ReleaseTarget()
{
    mTarget.reset();
}

KVResultEnum ScreenRenderer::DrawFrame(const DrawFunction& scene, const DrawFunction& bars, bool present)
{
    // Recording is kept apart from replay so that a failure at any recording step is cleaned up in
    // one place, and Execute runs only on a complete frame.
    const KVResultEnum recorded = RecordFrame(scene, bars, present);
    if (recorded != KV_OK) {
        // A frame left open would make the renderer refuse every later one.
        mRender->DiscardFrame();
        return recorded;
    }
    return mRender->Execute();
}

KVResultEnum ScreenRenderer::RecordFrame(const DrawFunction& scene, const DrawFunction& bars, bool present)
{
    // A failure here or at any later step still reaches DiscardFrame in DrawFrame.
    KV_RETURN_IF_FAILED(mRender->BeginFrame());
    render::Graphics screen(mRender.get());
    KV_RETURN_IF_FAILED(screen.Clear(render::ClearTarget, kOpaqueBlack));
    // With a target, the scene draws into it after its own black clear, and is copied onto the
    // screen only afterwards. Without a target, the scene draws straight onto the screen through
    // the fit's view.
    if (mTarget) {
        render::Graphics offscreen(mRender.get(), mTarget.get());
        KV_RETURN_IF_FAILED(offscreen.Clear(render::ClearTarget, kOpaqueBlack));
        if (scene) KV_RETURN_IF_FAILED(scene(offscreen));
        // Drawn over the visible rectangle through the screen view: scaled by the
        // fit factors about the screen centre.
        auto draw = screen.DrawImageInRect(render::Image::FromTexture(mTarget.get()), mFit.visible.x,
                                           mFit.visible.y, mFit.visible.width, mFit.visible.height);
    } else if (scene) {
        KV_RETURN_IF_FAILED(scene(screen));
    }
    // The bars are drawn after the scene, so they lie on top of it, and only when the fit shows
    // bars.
    if (mFit.barsShown && bars) KV_RETURN_IF_FAILED(bars(screen));
    KV_RETURN_IF_FAILED(mRender->EndFrame());
    // The present is only recorded here. It takes effect when DrawFrame calls Execute.
    if (present) KV_RETURN_IF_FAILED(mRender->RecordPresent());
    return KV_OK;
}

KVResultEnum ScreenRenderer::SaveFrame(const std::string& path)
{
    // Only the OpenGL back end can read pixels back; any other back end fails. The picture covers
    // the whole client area, bars included.
    auto* gl = dynamic_cast<render::RenderGL*>(mRender.get());
    if (!gl) return KV_FAIL;
    return gl->SavePicture(path, mFit.clientWidth, mFit.clientHeight);
}

KVResultEnum ScreenRenderer::Present()
{
    // Records and replays just the present of the frame that DrawFrame left unpresented.
    KV_RETURN_IF_FAILED(mRender->RecordPresent());
    return mRender->Execute();
}

} // namespace framework
