/*
 * Turns mouse events that a layer's hit test sends to its handler into calls on the hit widget's
 * listener. Mouse down also activates the widget's frame and, for widgets that take capture, hands
 * the capture to the frame manager and marks the widget pressed. A disabled widget, or no hit
 * widget, gets no listener call and the handler returns KV_OK.
 */
#include "Core/Widget/WidgetHitTestListener.h"

#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

namespace widget {

KVResultEnum WidgetHitTestListener::OnMouseDown(const layer::Point3& point, int button)
{
    Widget* widget = mHitWidget;
    if (!widget) return KV_OK;
    FrameManager* manager = widget->GetManager();
    // Activation comes before the disabled check, so clicking a disabled widget still activates
    // its frame.
    if (manager && widget->GetFrame()) manager->ActivateFrame(widget->GetFrame());
    if (widget->IsDisabled()) return KV_OK;
    // Capture needs a manager. The pressed flag set here is cleared by the manager's
    // ReleaseCapture.
    if (widget->TakesCapture() && manager) {
        // The capture keeps the layer that handled the press and the press point.
        manager->SetCapture(widget, GetHandlerLayer(), point);
        widget->mPressed = 1;
    }
    WidgetListener* listener = widget->GetListener();
    return listener ? listener->OnWidgetMouseDown(widget, point, button) : KV_OK;
}

KVResultEnum WidgetHitTestListener::OnMouseUp(const layer::Point3& point, int button)
{
    Widget* widget = mHitWidget;
    // Up, double click, move, drag and wheel all share this gate. Only the listener call differs.
    if (!widget || widget->IsDisabled()) return KV_OK;
    WidgetListener* listener = widget->GetListener();
    return listener ? listener->OnWidgetMouseUp(widget, point, button) : KV_OK;
}

KVResultEnum WidgetHitTestListener::OnMouseDoubleClick(const layer::Point3& point, int button)
{
    Widget* widget = mHitWidget;
    if (!widget || widget->IsDisabled()) return KV_OK;
    WidgetListener* listener = widget->GetListener();
    return listener ? listener->OnWidgetMouseDoubleClick(widget, point, button) : KV_OK;
}

KVResultEnum WidgetHitTestListener::OnMouseMove(const layer::Point3& point)
{
    Widget* widget = mHitWidget;
    if (!widget || widget->IsDisabled()) return KV_OK;
    WidgetListener* listener = widget->GetListener();
    return listener ? listener->OnWidgetMouseMove(widget, point) : KV_OK;
}

KVResultEnum WidgetHitTestListener::OnMouseDrag(const layer::Point3& point)
{
    Widget* widget = mHitWidget;
    if (!widget || widget->IsDisabled()) return KV_OK;
    WidgetListener* listener = widget->GetListener();
    return listener ? listener->OnWidgetMouseDrag(widget, point) : KV_OK;
}

KVResultEnum WidgetHitTestListener::OnMouseWheel(const layer::Point3& point, int delta)
{
    Widget* widget = mHitWidget;
    if (!widget || widget->IsDisabled()) return KV_OK;
    WidgetListener* listener = widget->GetListener();
    return listener ? listener->OnWidgetMouseWheel(widget, point, delta) : KV_OK;
}

} // namespace widget
