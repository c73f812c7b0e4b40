#pragma once
#include "Core/Layer/Layer.h"
#include "Core/Widget/Widget.h"

#include <memory>

namespace layer {
class RectHitLayer;
}

namespace widget {

// A top-level widget (a screen, a board, a dialog): the frame manager stacks,
// routes, activates and draws frames. Its root layer is a rectangle it owns;
// the listener draws around it through the root layer's hooks.
class Frame : public Widget {
public:
    Frame();
    // Leaves the frame manager (without deleting itself) and detaches its widgets.
    ~Frame() override;

    layer::RectHitLayer* GetRootLayer() const { return mRootLayer; }
    void SetRect(float x, float y, float width, float height);

    FrameManager* GetFrameManager() const { return mManager; }
    bool IsActive() const { return mActive != 0; }
    Widget* GetHoveredWidget() const { return mHoveredWidget; }
    Widget* GetFocusWidget() const { return mFocusWidget; }
    void SetFocusWidget(Widget* widget) { mFocusWidget = widget; }
    // Drops the widget as hovered or focused widget.
    void ForgetWidget(Widget* widget);

    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

private:
    friend class FrameManager;

    layer::RectHitLayer* mRootLayer;
    FrameManager* mManager = nullptr;
    Widget* mHoveredWidget = nullptr;
    Widget* mFocusWidget = nullptr;
    uint8_t mActive = 0;
};

} // namespace widget
