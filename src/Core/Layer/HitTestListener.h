#pragma once
#include "Core/Base/Result.h"
#include "Core/Layer/HitTestParam.h"
#include "Core/Layer/MouseEvents.h"

#include <cstdint>

namespace layer {

// Receives the mouse events that hit its layer and, with ReceivePropagated
// in `flags`, those that hit the layer's descendants. Before each call the
// fields below describe the hit; `state` tells the traversal how to go on and
// starts as HitConsumed for a direct hit. Every default does nothing.
class HitTestListener {
public:
    enum Flags : uint32_t { ReceivePropagated = 1 };

    HitTestListener() = default;
    virtual ~HitTestListener() = default;
    HitTestListener(const HitTestListener&) = delete;
    HitTestListener& operator=(const HitTestListener&) = delete;

    virtual KVResultEnum OnMouseDown(const Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnMouseUp(const Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnMouseDoubleClick(const Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnMouseMove(const Point3& point) { return KV_OK; }
    virtual KVResultEnum OnMouseDrag(const Point3& point) { return KV_OK; }
    virtual KVResultEnum OnMouseWheel(const Point3& point, int delta) { return KV_OK; }
    // The same events when they hit a descendant of the listener's layer.
    virtual KVResultEnum OnPropagatedMouseDown(const Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnPropagatedMouseUp(const Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnPropagatedMouseDoubleClick(const Point3& point, int button) { return KV_OK; }
    virtual KVResultEnum OnPropagatedMouseMove(const Point3& point) { return KV_OK; }
    virtual KVResultEnum OnPropagatedMouseDrag(const Point3& point) { return KV_OK; }
    virtual KVResultEnum OnPropagatedMouseWheel(const Point3& point, int delta) { return KV_OK; }

    // Copies the hit description into the fields and calls the direct or the
    // propagated handler of the event.
    KVResultEnum Receive(const HitTestParam& param, const layer::OnMouseDown& event);
    KVResultEnum Receive(const HitTestParam& param, const layer::OnMouseUp& event);
    KVResultEnum Receive(const HitTestParam& param, const layer::OnMouseDoubleClick& event);
    KVResultEnum Receive(const HitTestParam& param, const layer::OnMouseMove& event);
    KVResultEnum Receive(const HitTestParam& param, const layer::OnMouseDrag& event);
    KVResultEnum Receive(const HitTestParam& param, const layer::OnMouseWheel& event);

    Layer* hitLayer = nullptr;
    Point3 hitPoint;
    Layer* handlerLayer = nullptr;
    float screenPoint[2] = {0, 0};
    int state = HitContinue;
    uint8_t handled = 0;
    uint32_t flags = 0;

private:
    void Take(const HitTestParam& param);
};

} // namespace layer
