#pragma once
#include "Core/Base/DeferredDeletable.h"
#include "Core/Widget/WidgetContainer.h"

#include <cstdint>

namespace layer {
class Layer;
}

namespace widget {

class Frame;
class FrameManager;
class WidgetListener;

// Behaviour on a layer: a node of the widget tree that belongs to a frame,
// receives mouse events through its layer's hit-test listener and tells its
// listener about them. The widget owns its layer only when asked to; it never
// owns its children.
class Widget : public WidgetContainer, public base::DeferredDeletable {
public:
    Widget() = default;
    Widget(layer::Layer* layer, bool ownsLayer) { SetLayer(layer, ownsLayer); }
    // Leaves its parent (and the frame manager's capture and hover) and frees an owned layer.
    ~Widget() override;

    // Appends the child, attaches it to this widget's frame and manager, puts
    // its layer under `target` (or this widget's layer) and passes a disabled
    // state down.
    virtual void AddChild(Widget* child, layer::Layer* target = nullptr);
    // Undoes AddChild; with `clearHover` the frame forgets the child as hovered or focused widget.
    void RemoveChild(Widget* child, bool clearHover = true);
    void ClearChildren(bool deleteChildren, bool recursive) override;

    void SetDisabled(bool disabled);
    bool IsDisabled() const { return mDisabled != 0; }
    bool IsDisabledSelf() const { return mDisabledSelf != 0; }

    void SetLayer(layer::Layer* layer, bool owns);
    layer::Layer* GetLayer() const { return mLayer; }
    void SetListener(WidgetListener* listener) { mListener = listener; }
    WidgetListener* GetListener() const { return mListener; }
    Widget* GetParent() const { return mParent; }
    Frame* GetFrame() const { return mFrame; }
    FrameManager* GetManager() const;

    bool TakesCapture() const { return mTakesCapture != 0; }
    void SetTakesCapture(bool value) { mTakesCapture = value ? 1 : 0; }
    bool IsHovered() const { return mHovered != 0; }
    bool IsPressed() const { return mPressed != 0; }

    // Deletes the widget after the frame manager's next update (at once when
    // it belongs to no manager); safe inside the widget's own event handlers.
    void DeleteLater();

    // Runs the listener's update, then the children's.
    KVResultEnum UpdateTree(float dt);

protected:
    friend class FrameManager;
    friend class Frame;
    friend class WidgetHitTestListener;

    void AttachToFrame(Frame* frame);
    void DetachFromFrame();
    void AttachToManager(FrameManager* manager);
    void DetachFromManager(FrameManager* manager);
    // Recomputes `disabled` below a changed widget, telling each widget whose state changes.
    void PropagateDisabled(bool parentDisabled);

    Widget* mParent = nullptr;
    Frame* mFrame = nullptr;
    WidgetListener* mListener = nullptr;
    layer::Layer* mLayer = nullptr;
    uint8_t mOwnsLayer = 0;
    uint8_t mTakesCapture = 0;
    uint8_t mDisabledSelf = 0;
    uint8_t mDisabled = 0;
    uint8_t mHovered = 0;
    uint8_t mPressed = 0;
};

} // namespace widget
