#pragma once
#include "Core/Layer/LayerAccess.h"

namespace widget {

class Widget;

// The hit-test listener of a widget's layer: turns layer events into widget
// events. A press makes the widget's frame the active one and, for a widget
// that takes the capture, captures the mouse; nothing reaches a disabled widget.
class WidgetHitTestListener : public layer::LayerAccess {
public:
    explicit WidgetHitTestListener(Widget* widget = nullptr) : mHitWidget(widget) {}

    void SetHitWidget(Widget* widget) { mHitWidget = widget; }
    Widget* GetHitWidget() const { return mHitWidget; }

    KVResultEnum OnMouseDown(const layer::Point3& point, int button) override;
    KVResultEnum OnMouseUp(const layer::Point3& point, int button) override;
    KVResultEnum OnMouseDoubleClick(const layer::Point3& point, int button) override;
    KVResultEnum OnMouseMove(const layer::Point3& point) override;
    KVResultEnum OnMouseDrag(const layer::Point3& point) override;
    KVResultEnum OnMouseWheel(const layer::Point3& point, int delta) override;

private:
    Widget* mHitWidget;
};

} // namespace widget
