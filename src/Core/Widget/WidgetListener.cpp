/*
 * Default mouse release: a widget with a frame manager has it release the mouse capture, then
 * update hover, before returning KV_OK.
 */
#include "Core/Widget/WidgetListener.h"

#include "Core/Widget/FrameManager.h"
#include "Core/Widget/Widget.h"

namespace widget {

KVResultEnum WidgetListener::OnWidgetMouseUp(Widget* widget, const layer::Point3&, int)
{
    if (FrameManager* manager = widget ? widget->GetManager() : nullptr) {
        manager->ReleaseCapture();
        manager->UpdateHover();
    }
    return KV_OK;
}

} // namespace widget
