/*
 * Builds a frame around an owned rectangle root layer whose draw hooks forward to the frame's
 * listener; on destruction it undoes that link and its place in the manager.
 */
#include "Core/Widget/Frame.h"

#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

namespace widget {

Frame::Frame() : mRootLayer(new layer::RectHitLayer())
{
    SetLayer(mRootLayer, true);
    mFrame = this;
    // The hooks read mListener at draw time, so a listener set or cleared later takes effect
    // without installing the hooks again.
    mRootLayer->SetPreDrawHook(std::make_shared<layer::DrawHook>([this](render::Graphics* graphics, layer::Layer* l) {
        return mListener ? mListener->OnPreDraw(graphics, l) : KV_OK;
    }));
    mRootLayer->SetPostDrawHook(std::make_shared<layer::DrawHook>([this](render::Graphics* graphics, layer::Layer* l) {
        return mListener ? mListener->OnPostDraw(graphics, l) : KV_OK;
    }));
}

Frame::~Frame()
{
    if (mManager) mManager->ForgetFrame(this);
    // The children stay alive (they are not owned) but no longer belong to a frame.
    for (Widget* child : mChildren) child->DetachFromFrame();
    // The hooks capture this, so they are removed while the frame is still whole.
    mRootLayer->SetPreDrawHook(nullptr);
    mRootLayer->SetPostDrawHook(nullptr);
    mFrame = nullptr;
}

void Frame::SetRect(float x, float y, float width, float height)
{
    mRootLayer->SetRect(x, y, width, height);
}

void Frame::ForgetWidget(Widget* widget)
{
    if (mHoveredWidget == widget) mHoveredWidget = nullptr;
    if (mFocusWidget == widget) mFocusWidget = nullptr;
}

} // namespace widget
