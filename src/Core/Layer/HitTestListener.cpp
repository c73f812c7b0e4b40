/*
 * Connects the layer tree's hit test to a listener's handlers. Each Receive overload first copies
 * the hit description into the listener's public fields. It then calls the direct handler, or the
 * matching propagated handler when the parameter is marked propagated. A handler may change
 * `state` during the call, and Layer::Dispatch reads it back afterwards to decide how the
 * traversal goes on.
 */
#include "Core/Layer/HitTestListener.h"

namespace layer {

// `state` is copied from the parameter, so a handler that leaves it alone passes on the state the
// traversal set. For a direct hit that is HitConsumed. `flags` is never touched here.
void HitTestListener::Take(const HitTestParam& param)
{
    hitLayer = param.hitLayer;
    hitPoint = param.localPoint;
    handlerLayer = param.handlerLayer;
    screenPoint[0] = param.screenPoint.x;
    screenPoint[1] = param.screenPoint.y;
    state = param.state;
    handled = param.handled;
}

// The point handed on is param.localPoint, which is in the handler layer's space. For a propagated
// call that is the receiving ancestor's own space, not the hit layer's.
KVResultEnum HitTestListener::Receive(const HitTestParam& param, const layer::OnMouseDown& event)
{
    Take(param);
    return param.propagated ? OnPropagatedMouseDown(param.localPoint, event.button)
                            : OnMouseDown(param.localPoint, event.button);
}

KVResultEnum HitTestListener::Receive(const HitTestParam& param, const layer::OnMouseUp& event)
{
    Take(param);
    return param.propagated ? OnPropagatedMouseUp(param.localPoint, event.button)
                            : OnMouseUp(param.localPoint, event.button);
}

KVResultEnum HitTestListener::Receive(const HitTestParam& param, const layer::OnMouseDoubleClick& event)
{
    Take(param);
    return param.propagated ? OnPropagatedMouseDoubleClick(param.localPoint, event.button)
                            : OnMouseDoubleClick(param.localPoint, event.button);
}

KVResultEnum HitTestListener::Receive(const HitTestParam& param, const layer::OnMouseMove&)
{
    Take(param);
    return param.propagated ? OnPropagatedMouseMove(param.localPoint) : OnMouseMove(param.localPoint);
}

KVResultEnum HitTestListener::Receive(const HitTestParam& param, const layer::OnMouseDrag&)
{
    Take(param);
    return param.propagated ? OnPropagatedMouseDrag(param.localPoint) : OnMouseDrag(param.localPoint);
}

KVResultEnum HitTestListener::Receive(const HitTestParam& param, const layer::OnMouseWheel& event)
{
    Take(param);
    return param.propagated ? OnPropagatedMouseWheel(param.localPoint, event.delta)
                            : OnMouseWheel(param.localPoint, event.delta);
}

} // namespace layer
