#pragma once
#include "Core/Base/Result.h"
#include "Core/Layer/Geometry.h"

namespace render {
class Graphics;
}
namespace layer {
class Layer;
}

namespace widget {

class Frame;
class FrameManager;
class Widget;

// What a widget tells its listener: the frame's update and drawing, changes
// of frame and manager, hover and disabled state, and the mouse events that
// reached the widget. Every default does nothing, except the release, which
// ends the mouse capture and looks again at what lies under the mouse.
class WidgetListener {
public:
    virtual ~WidgetListener() = default;

    virtual KVResultEnum OnUpdate(float dt) { return KV_OK; }
    // Installed by a frame around its root layer's drawing.
    virtual KVResultEnum OnPreDraw(render::Graphics* graphics, layer::Layer* layer) { return KV_OK; }
    virtual KVResultEnum OnPostDraw(render::Graphics* graphics, layer::Layer* layer) { return KV_OK; }
    virtual void OnAttachedToFrame(Widget* widget, Frame* frame) {}
    virtual void OnDetachedFromFrame(Widget* widget, Frame* frame) {}
    virtual void OnAttachedToManager(Widget* widget, FrameManager* manager) {}
    virtual void OnDetachedFromManager(Widget* widget, FrameManager* manager) {}
    virtual void OnHover(Widget* widget, bool hovered) {}
    virtual void OnChildHover(Widget* widget, bool hovered) {}
    virtual void OnDisabled(Widget* widget, bool disabled) {}

    // Points are in the space of the layer that received the event.
    virtual KVResultEnum OnWidgetMouseDown(Widget* widget, const layer::Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnWidgetMouseUp(Widget* widget, const layer::Point3& point, int button);
    virtual KVResultEnum OnWidgetMouseDoubleClick(Widget* widget, const layer::Point3& point, int button)
    {
        return KV_OK;
    }
    virtual KVResultEnum OnWidgetMouseMove(Widget* widget, const layer::Point3& point) { return KV_OK; }
    virtual KVResultEnum OnWidgetMouseDrag(Widget* widget, const layer::Point3& point) { return KV_OK; }
    virtual KVResultEnum OnWidgetMouseWheel(Widget* widget, const layer::Point3& point, int delta) { return KV_OK; }
};

} // namespace widget
