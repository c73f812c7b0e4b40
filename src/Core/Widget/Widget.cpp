/*
 * Maintains the widget tree. Adding or removing a child moves its layer, its frame and manager
 * attachment and its inherited disabled state together. Attaching and detaching walk the subtree
 * and tell each widget's listener. Destruction unhooks the widget from frame, parent, manager and
 * children, and deletion can be deferred to the manager's update.
 */
#include "Core/Widget/Widget.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

namespace widget {

Widget::~Widget()
{
    // The listener may be a part of the derived object that is already gone.
    mListener = nullptr;
    // A widget whose frame is itself has nothing to leave.
    if (mFrame && mFrame != this) mFrame->ForgetWidget(this);
    // Leaving the parent also detaches from the frame, which clears mFrame.
    if (mParent) mParent->RemoveChild(this, true);
    // Reaches the manager only while mFrame is still set after the parent removal above.
    if (FrameManager* manager = GetManager()) manager->ForgetWidget(this);
    // Children are orphaned and detached, not deleted; their owners keep them.
    for (Widget* child : mChildren) {
        child->mParent = nullptr;
        child->DetachFromFrame();
    }
    mChildren.clear();
    if (mOwnsLayer) delete mLayer;
}

FrameManager* Widget::GetManager() const
{
    return mFrame ? mFrame->GetFrameManager() : nullptr;
}

void Widget::SetLayer(layer::Layer* layer, bool owns)
{
    // Re-setting the same layer only changes the ownership flag, so an owned layer is never
    // deleted from under itself.
    if (mLayer == layer) {
        mOwnsLayer = owns ? 1 : 0;
        return;
    }
    if (mOwnsLayer) delete mLayer;
    mLayer = layer;
    mOwnsLayer = owns ? 1 : 0;
}

void Widget::AddChild(Widget* child, layer::Layer* target)
{
    if (!child || child == this) return;
    // Reparenting: the child first leaves its old parent, frame and layer parent.
    if (child->mParent) child->mParent->RemoveChild(child, true);
    AppendChild(child);
    child->mParent = this;
    if (mFrame) child->AttachToFrame(mFrame);
    layer::Layer* parentLayer = target ? target : mLayer;
    if (parentLayer && child->mLayer) parentLayer->AddChild(child->mLayer);
    // Only pushes a disabled state down; an enabled parent leaves a self-disabled child as it is.
    if (mDisabled && !child->mDisabled) child->PropagateDisabled(true);
}

void Widget::RemoveChild(Widget* child, bool clearHover)
{
    if (!child || child->mParent != this) return;
    // Disabled only through this widget: enabled again once it leaves.
    if (child->mDisabled && !child->mDisabledSelf) child->PropagateDisabled(false);
    if (clearHover && mFrame) mFrame->ForgetWidget(child);
    child->DetachFromFrame();
    DetachChild(child);
    child->mParent = nullptr;
    // Detaches from whatever layer holds the child, which may be the `target` given to AddChild
    // rather than mLayer.
    if (child->mLayer && child->mLayer->GetParent()) child->mLayer->GetParent()->RemoveChild(child->mLayer);
}

void Widget::ClearChildren(bool deleteChildren, bool recursive)
{
    while (!mChildren.empty()) {
        // RemoveChild erases the back entry, so the loop ends once every child is gone. Deletion
        // comes after removal, so the destructor finds no parent.
        Widget* child = mChildren.back();
        if (recursive) child->ClearChildren(deleteChildren, true);
        RemoveChild(child, true);
        if (deleteChildren) delete child;
    }
}

void Widget::AttachToFrame(Frame* frame)
{
    if (mFrame == frame) return;
    // Detaching from the old frame first makes the old manager forget the widget before the new
    // frame is set.
    if (mFrame) DetachFromFrame();
    mFrame = frame;
    if (mListener) mListener->OnAttachedToFrame(this, frame);
    // Attaching to the manager comes before the children's frame attachment. AttachToManager then
    // skips children not yet on this frame, and each child reaches the manager through its own
    // AttachToFrame.
    if (FrameManager* manager = frame->GetFrameManager()) AttachToManager(manager);
    for (Widget* child : mChildren) child->AttachToFrame(frame);
}

void Widget::DetachFromFrame()
{
    if (!mFrame || mFrame == this) return;
    // Children go first, bottom up. GetManager still needs mFrame, so it is cleared only
    // afterwards.
    for (Widget* child : mChildren) child->DetachFromFrame();
    if (FrameManager* manager = GetManager()) DetachFromManager(manager);
    Frame* old = mFrame;
    mFrame = nullptr;
    if (mListener) mListener->OnDetachedFromFrame(this, old);
}

void Widget::AttachToManager(FrameManager* manager)
{
    if (mListener) mListener->OnAttachedToManager(this, manager);
    for (Widget* child : mChildren)
        if (child->mFrame == mFrame) child->AttachToManager(manager);
}

void Widget::DetachFromManager(FrameManager* manager)
{
    // The manager drops this widget from its capture and hover before the listener hears of it.
    manager->ForgetWidget(this);
    for (Widget* child : mChildren) child->DetachFromManager(manager);
    if (mListener) mListener->OnDetachedFromManager(this, manager);
}

void Widget::SetDisabled(bool disabled)
{
    mDisabledSelf = disabled ? 1 : 0;
    // The effective state is this widget's own flag or its parent's disabled state.
    PropagateDisabled(mParent && mParent->mDisabled);
}

void Widget::PropagateDisabled(bool parentDisabled)
{
    const uint8_t now = (mDisabledSelf || parentDisabled) ? 1 : 0;
    // Stops where nothing changes. E.g. re-enabling a parent leaves a self-disabled child, and its
    // subtree, untouched.
    if (now == mDisabled) return;
    mDisabled = now;
    if (mListener) mListener->OnDisabled(this, now != 0);
    for (Widget* child : mChildren) child->PropagateDisabled(now != 0);
}

void Widget::DeleteLater()
{
    if (FrameManager* manager = GetManager())
        manager->QueueDelete(this);
    else
        delete this;
}

KVResultEnum Widget::UpdateTree(float dt)
{
    if (mListener) KV_RETURN_IF_FAILED(mListener->OnUpdate(dt));
    // The size is re-read on each step, so children appended during an update are visited too. The
    // first failure skips the remaining children.
    for (size_t i = 0; i < mChildren.size(); ++i) KV_RETURN_IF_FAILED(mChildren[i]->UpdateTree(dt));
    return KV_OK;
}

} // namespace widget
