/*
 * Keeps the stack of frames in three bands, normal under topmost under modal, drawn from bottom to
 * top and hit-tested from top to bottom. Additions and removals asked for during event handling
 * are queued in two alternating lists and applied after the frames update. Mouse events go to the
 * capturing widget, or else down the stack until a frame consumes them or a modal frame stops
 * them. After each event the hover is recomputed and sent along the widget's ancestors. One frame
 * is active at a time, and the cursor frame follows the mouse and is updated and drawn last.
 */
#include "Core/Widget/FrameManager.h"

#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

#include <algorithm>

namespace widget {

namespace {

// Additions that queue further additions settle within a few passes; a
// frame that keeps re-adding itself waits for the next update instead of
// hanging this one.
constexpr int kMaxPendingPasses = 16;
// Deeper widget trees are cut off when the hover compares ancestors.
constexpr size_t kMaxHoverChain = 256;

std::vector<Widget*> AncestorChain(Widget* widget)
{
    std::vector<Widget*> chain;
    // The chain runs from the widget itself to its root: a button in a panel in a frame gives
    // [button, panel, frame].
    for (Widget* w = widget; w && chain.size() < kMaxHoverChain; w = w->GetParent()) chain.push_back(w);
    return chain;
}

layer::Point3 ToPoint(const input::Point& p) { return {p.x, p.y, 0}; }

} // namespace

FrameManager::FrameManager() : base::Task(false, false, true, false) {}

FrameManager::~FrameManager()
{
    // An owned cursor frame is deleted first; the remaining frames are then removed from the top
    // without being deleted.
    SetCursorFrame(nullptr, false);
    while (!mFrames.empty()) RemoveFrame(mFrames.back().frame, false, false);
    // Queued additions never reached the stack but already point at this manager; clearing that
    // pointer keeps their later destructor from calling ForgetFrame here.
    for (auto& list : mAdds)
        for (const PendingAdd& add : list) add.frame->mManager = nullptr;
    // Widgets queued for deletion still point at their frames: they go first.
    DeleteQueued();
}

bool FrameManager::HasFrame(const Frame* frame) const
{
    return std::any_of(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; });
}

int FrameManager::ModeOf(const Frame* frame) const
{
    for (const Entry& e : mFrames)
        if (e.frame == frame) return e.mode;
    return ModeNormal;
}

void FrameManager::AddFrame(Frame* frame, bool topmost, bool activate, bool deferred)
{
    if (!frame) return;
    if (deferred) {
        // The frame knows its manager at once, so that deleting it before the
        // next update also takes it off the queue.
        frame->mManager = this;
        // mAddList picks the list that is collecting; ApplyPending flips it, so frames queued
        // while a batch is applied land in the other list.
        mAdds[mAddList].push_back({frame, topmost ? ModeTopmost : ModeNormal, activate});
        return;
    }
    Insert(frame, topmost ? ModeTopmost : ModeNormal, activate);
}

void FrameManager::ShowModal(Frame* frame, bool deferred)
{
    if (!frame) return;
    if (deferred) {
        frame->mManager = this;
        mAdds[mAddList].push_back({frame, ModeModal, true});
        return;
    }
    Insert(frame, ModeModal, true);
}

void FrameManager::Insert(Frame* frame, int mode, bool activate)
{
    auto existing = std::find_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; });
    // Adding a frame again moves it instead of duplicating it, so it takes its new mode and
    // position.
    if (existing != mFrames.end()) mFrames.erase(existing);
    size_t index = mFrames.size();
    // A modal frame goes on top; a normal frame goes below the first topmost or modal entry, and a
    // topmost frame below the first modal one. With [N, T, M], a new normal frame lands at index 1
    // and a new topmost frame at index 2.
    if (mode != ModeModal) {
        for (size_t i = 0; i < mFrames.size(); ++i) {
            const bool below = mode == ModeTopmost ? mFrames[i].mode == ModeModal : mFrames[i].mode != ModeNormal;
            if (below) {
                index = i;
                break;
            }
        }
    }
    mFrames.insert(mFrames.begin() + static_cast<std::ptrdiff_t>(index), Entry{frame, mode});
    frame->mManager = this;
    frame->AttachToManager(this);
    if (activate) ActivateFrame(frame);
}

void FrameManager::RemoveFrame(Frame* frame, bool deleteFrame, bool deferred)
{
    if (!frame) return;
    if (deferred) {
        mRemoves[mRemoveList].push_back({frame, deleteFrame});
        return;
    }
    if (!HasFrame(frame)) {
        // Possibly still waiting to be added.
        for (auto& list : mAdds)
            list.erase(std::remove_if(list.begin(), list.end(), [frame](const PendingAdd& a) { return a.frame == frame; }),
                       list.end());
        if (frame->mManager == this) frame->mManager = nullptr;
        if (deleteFrame) delete frame;
        UpdateHover();
        return;
    }
    // Hover, activation and capture that point into the frame are dropped while it is still on the
    // stack, so OnDeactivate runs on a frame that is still managed.
    if (mHoverFrame == frame) SetHover(nullptr, nullptr);
    if (mActiveFrame == frame) {
        frame->mActive = 0;
        mActiveFrame = nullptr;
        frame->OnDeactivate();
    }
    if (mCapture.widget && mCapture.widget->GetFrame() == frame) mCapture = Capture();
    frame->DetachFromManager(this);
    mFrames.erase(std::find_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; }));
    frame->mManager = nullptr;
    if (deleteFrame) delete frame;
}

void FrameManager::ForgetFrame(Frame* frame)
{
    // Unlike RemoveFrame, this calls nothing on the frame, because it runs from the frame's
    // destructor; it only erases every reference to it, queued ones included.
    mFrames.erase(std::remove_if(mFrames.begin(), mFrames.end(), [frame](const Entry& e) { return e.frame == frame; }),
                  mFrames.end());
    for (auto& list : mAdds)
        list.erase(std::remove_if(list.begin(), list.end(), [frame](const PendingAdd& a) { return a.frame == frame; }),
                   list.end());
    for (auto& list : mRemoves)
        list.erase(
            std::remove_if(list.begin(), list.end(), [frame](const PendingRemove& r) { return r.frame == frame; }),
            list.end());
    if (mActiveFrame == frame) mActiveFrame = nullptr;
    if (mHoverFrame == frame) mHoverFrame = nullptr;
    if (mCursorFrame == frame) mCursorFrame = nullptr;
    if (mCapture.widget && (mCapture.widget == frame || mCapture.widget->GetFrame() == frame)) mCapture = Capture();
}

void FrameManager::ForgetWidget(Widget* widget)
{
    if (mCapture.widget == widget) mCapture = Capture();
    for (const Entry& e : mFrames) e.frame->ForgetWidget(widget);
}

void FrameManager::ActivateFrame(Frame* frame)
{
    // The old frame's flag and mActiveFrame are cleared before OnDeactivate runs; activating the
    // frame that is already active calls nothing.
    if (mActiveFrame && mActiveFrame != frame) {
        Frame* old = mActiveFrame;
        old->mActive = 0;
        mActiveFrame = nullptr;
        old->OnDeactivate();
    }
    mActiveFrame = frame;
    if (frame && !frame->mActive) {
        frame->mActive = 1;
        frame->OnActivate();
    }
}

void FrameManager::DeactivateActiveFrame()
{
    if (!mActiveFrame) return;
    Frame* old = mActiveFrame;
    mActiveFrame = nullptr;
    old->mActive = 0;
    old->OnDeactivate();
}

KVResultEnum FrameManager::OnUpdate(float dt)
{
    // The loop runs over a copy, so handlers may add or remove frames; HasFrame skips frames
    // removed in the meantime.
    const std::vector<Entry> frames = mFrames;
    for (const Entry& e : frames)
        if (HasFrame(e.frame)) KV_RETURN_IF_FAILED(e.frame->UpdateTree(dt));
    if (mCursorFrame) KV_RETURN_IF_FAILED(mCursorFrame->UpdateTree(dt));
    // Queued changes and deletions take effect only after every frame has updated.
    ApplyPending();
    DeleteQueued();
    return KV_OK;
}

void FrameManager::ApplyPending()
{
    // Each pass swaps out the collecting list and flips mAddList, so inserts that queue more
    // frames go to the other list for the next pass; after 16 passes, whatever is left waits for
    // the next update.
    for (int pass = 0; pass < kMaxPendingPasses && !mAdds[mAddList].empty(); ++pass) {
        std::vector<PendingAdd> adds;
        adds.swap(mAdds[mAddList]);
        mAddList ^= 1;
        for (const PendingAdd& add : adds) Insert(add.frame, add.mode, add.activate);
    }
    // Removals use the same scheme after all additions, so a frame added and removed in the same
    // update ends up removed.
    for (int pass = 0; pass < kMaxPendingPasses && !mRemoves[mRemoveList].empty(); ++pass) {
        std::vector<PendingRemove> removes;
        removes.swap(mRemoves[mRemoveList]);
        mRemoveList ^= 1;
        for (const PendingRemove& remove : removes) RemoveFrame(remove.frame, remove.deleteFrame, false);
    }
}

KVResultEnum FrameManager::DrawAll(render::Graphics* graphics)
{
    const std::vector<Entry> frames = mFrames;
    for (const Entry& e : frames) KV_RETURN_IF_FAILED(e.frame->GetRootLayer()->DrawTree(graphics));
    if (mCursorFrame) KV_RETURN_IF_FAILED(mCursorFrame->GetRootLayer()->DrawTree(graphics));
    return KV_OK;
}

void FrameManager::SetCursorFrame(Frame* frame, bool owns)
{
    if (mCursorFrame && mOwnsCursorFrame && mCursorFrame != frame) delete mCursorFrame;
    mCursorFrame = frame;
    mOwnsCursorFrame = owns;
    // The frame is placed at the last mouse position at once, rather than waiting for the mouse to
    // move.
    if (frame) frame->GetRootLayer()->SetPosition(mMousePosition.x, mMousePosition.y);
}

void FrameManager::SetCapture(Widget* widget, layer::Layer* layer, const layer::Point3& point, bool relativeToParent)
{
    mCapture = Capture{widget, layer, point, relativeToParent};
}

void FrameManager::ReleaseCapture()
{
    if (mCapture.widget) mCapture.widget->mPressed = 0;
    mCapture = Capture();
}

// Mouse routing ------------------------------------------------------------

template <class Event>
KVResultEnum FrameManager::SendToCapture(const Event& event)
{
    layer::Layer* target = mCapture.layer;
    if (!target || !target->GetListener()) return KV_OK;
    // With relativeToParent, the point is measured in the parent layer's space instead of the
    // target's.
    layer::Layer* space = mCapture.relativeToParent ? target->GetParent() : target;
    layer::Point3 local = event.point;
    if (space && !space->ScreenToLocal(event.point, local)) return KV_OK;
    layer::HitTestParam param;
    param.hitLayer = target;
    param.handlerLayer = target;
    param.localPoint = local;
    param.screenPoint = event.point;
    param.listener = target->GetListener();
    // There is no hit test: the event goes straight to the captured layer's listener, as if that
    // layer had consumed it.
    param.state = layer::HitConsumed;
    return target->GetListener()->Receive(param, event);
}

template <class Event>
KVResultEnum FrameManager::Route(const Event& event, bool press, bool release)
{
    mMousePosition = {event.point.x, event.point.y};
    if (mCursorFrame) mCursorFrame->GetRootLayer()->SetPosition(event.point.x, event.point.y);

    KVResultEnum result = KV_OK;
    if (mCapture.widget) {
        result = SendToCapture(event);
    } else {
        bool consumed = false;
        const std::vector<Entry> frames = mFrames;
        for (size_t i = frames.size(); i-- > 0;) {
            Frame* frame = frames[i].frame;
            if (!HasFrame(frame)) continue;
            layer::RectHitLayer* root = frame->GetRootLayer();
            root->UpdateTreeBounds();
            int state = layer::HitContinue;
            KV_RETURN_IF_FAILED(root->HitTest(event, state));
            if (state == layer::HitConsumed) {
                consumed = true;
                break;
            }
            // Nothing below a modal frame hears the mouse.
            if (frames[i].mode == ModeModal) break;
        }
        // A press that no frame consumed deactivates the active frame, unless that frame is modal.
        if (press && !consumed && mActiveFrame && ModeOf(mActiveFrame) != ModeModal) DeactivateActiveFrame();
    }
    // Capture ends on every release, whether or not the capturing widget handled it.
    if (release) ReleaseCapture();
    UpdateHover();
    return result;
}

KVResultEnum FrameManager::OnMouseDown(const input::Point& point, int button)
{
    return Route(layer::OnMouseDown{ToPoint(point), button}, true, false);
}

KVResultEnum FrameManager::OnMouseUp(const input::Point& point, int button)
{
    return Route(layer::OnMouseUp{ToPoint(point), button}, false, true);
}

KVResultEnum FrameManager::OnMouseDoubleClick(const input::Point& point, int button)
{
    return Route(layer::OnMouseDoubleClick{ToPoint(point), button}, true, false);
}

KVResultEnum FrameManager::OnMouseMove(const input::Point& point)
{
    return Route(layer::OnMouseMove{ToPoint(point)}, false, false);
}

KVResultEnum FrameManager::OnMouseDrag(const input::Point& point)
{
    return Route(layer::OnMouseDrag{ToPoint(point)}, false, false);
}

KVResultEnum FrameManager::OnMouseWheel(const input::Point& point, int delta)
{
    return Route(layer::OnMouseWheel{ToPoint(point), delta}, false, false);
}

// Hover ----------------------------------------------------------------------

void FrameManager::UpdateHover()
{
    const layer::Point3 point = ToPoint(mMousePosition);
    for (size_t i = mFrames.size(); i-- > 0;) {
        Frame* frame = mFrames[i].frame;
        layer::RectHitLayer* root = frame->GetRootLayer();
        root->UpdateTreeBounds();
        // The first frame from the top whose layers claim the point decides the hover; if its
        // listener is not a widget's, nothing is hovered.
        if (layer::HitTestListener* listener = root->Probe(point)) {
            auto* widgetListener = dynamic_cast<WidgetHitTestListener*>(listener);
            Widget* widget = widgetListener ? widgetListener->GetHitWidget() : nullptr;
            SetHover(widget ? frame : nullptr, widget);
            return;
        }
        if (mFrames[i].mode == ModeModal) break;
    }
    SetHover(nullptr, nullptr);
}

void FrameManager::SetHover(Frame* frame, Widget* widget)
{
    // Leaving a frame first unhovers its widget there; then the new frame's hover moves from its
    // old widget to the new one.
    if (mHoverFrame && mHoverFrame != frame) ChangeHover(mHoverFrame, mHoverFrame->mHoveredWidget, nullptr);
    mHoverFrame = frame;
    if (frame) ChangeHover(frame, frame->mHoveredWidget, widget);
}

void FrameManager::ChangeHover(Frame* frame, Widget* from, Widget* to)
{
    if (from == to) return;
    std::vector<Widget*> oldChain = AncestorChain(from);
    std::vector<Widget*> newChain = AncestorChain(to);
    // The shared tail (common ancestors) hears nothing.
    while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
        oldChain.pop_back();
        newChain.pop_back();
    }
    // Moving from button A to button B in the same panel P of frame F leaves [A] and [B] once the
    // shared [P, F] is cut, so A gets OnHover false, B gets OnHover true, and P hears nothing.
    if (from) {
        from->mHovered = 0;
        if (WidgetListener* listener = from->GetListener()) listener->OnHover(from, false);
        // Index 0 is the widget itself, told through OnHover; its ancestors up to the first shared
        // one hear OnChildHover.
        for (size_t i = 1; i < oldChain.size(); ++i)
            if (WidgetListener* listener = oldChain[i]->GetListener()) listener->OnChildHover(oldChain[i], false);
    }
    frame->mHoveredWidget = to;
    if (to) {
        to->mHovered = 1;
        if (WidgetListener* listener = to->GetListener()) listener->OnHover(to, true);
        for (size_t i = 1; i < newChain.size(); ++i)
            if (WidgetListener* listener = newChain[i]->GetListener()) listener->OnChildHover(newChain[i], true);
    }
}

} // namespace widget
