#pragma once
#include "Core/Layer/Drawable.h"
#include "Core/Layer/HitTestListener.h"
#include "Core/Layer/MouseEvents.h"

#include <functional>
#include <memory>
#include <vector>

namespace layer {

// A hook run around a layer's drawing; a non-zero result stops the walk.
using DrawHook = std::function<KVResultEnum(render::Graphics*, class Layer*)>;

// A probe that finds what a point would hit without telling anyone (hover).
struct HitProbe {
    Point3 point;
};

// A node of the layer tree: draws itself, then its children in order (the
// last child on top), and answers hit tests front to back. A layer does not
// own its children; destroying it detaches it from its parent and leaves its
// children without a parent.
class Layer : public Drawable {
public:
    Layer() = default;
    ~Layer() override;

    // Own content only; a plain layer draws nothing.
    KVResultEnum Draw(render::Graphics* graphics) override { return KV_OK; }
    // Hooks, world transform, opacity, Draw, the children, the post hook.
    virtual KVResultEnum DrawTree(render::Graphics* graphics);
    // Whether the local point is solid; a plain layer has no pixels.
    virtual bool HitTestPixel(const Point3& local) const { return false; }

    // Detaches the child from its old parent and puts it on top.
    void AddChild(Layer* child);
    // Places the child at `index` of the draw order (clamped to the end).
    void InsertChild(Layer* child, size_t index);
    void RemoveChild(Layer* child);
    Layer* GetParent() const { return mParent; }
    const std::vector<Layer*>& GetChildren() const { return mChildren; }

    void SetListener(HitTestListener* listener) { mListener = listener; }
    HitTestListener* GetListener() const { return mListener; }
    void SetPreDrawHook(std::shared_ptr<DrawHook> hook) { mPreDrawHook = std::move(hook); }
    void SetPostDrawHook(std::shared_ptr<DrawHook> hook) { mPostDrawHook = std::move(hook); }
    void SetPropagateOpacity(bool value) { mPropagateOpacity = value ? 1 : 0; }

    // Point conversions between this layer's space and its parent's. A point
    // has no local position in a layer scaled to zero: ParentToLocal answers false.
    Point3 LocalToParent(const Point3& local) const;
    bool ParentToLocal(const Point3& parentPoint, Point3& local) const;
    // From the space of the tree's root into this layer's.
    bool ScreenToLocal(const Point3& screen, Point3& local) const;

    // Recomputes the bounds of the subtree; answers whether anything changed.
    bool UpdateTreeBounds();
    // Recomputes the world transform when flagged (or asked to), flagging the children.
    void UpdateWorldTransform(bool force = false);
    void UpdateOpacity();
    float GetDrawOpacity() const { return mDrawOpacity; }
    float GetInheritedOpacity() const { return mInheritedOpacity; }

    // Runs the hit test of one event on this layer, with the point in the
    // parent's space. `state` starts as HitContinue and ends as the state the
    // traversal left (HitConsumed when a listener took the event).
    template <class Event>
    KVResultEnum HitTest(const Event& event, int& state);
    // The listener a point would reach (own or nearest ancestor's) and the layer hit; nothing is dispatched.
    HitTestListener* Probe(const Point3& point, Layer** hitLayer = nullptr);

    // Traversal bookkeeping: one record per level on the way down.
    struct Chain {
        Point3 local;
        Layer* layer = nullptr;
        HitTestListener* listener = nullptr;
        const Chain* listenerAncestor = nullptr; // nearest record above with a listener
    };
    struct Traversal {
        int state = HitContinue;
        Layer* stopAt = nullptr;
        Point3 screen;
        HitTestListener* probed = nullptr;
        Layer* probedLayer = nullptr;
    };

private:
    template <class Event>
    KVResultEnum Traverse(const Event& event, const Point3& point, Traversal& traversal, const Chain* parent);
    template <class Event>
    KVResultEnum Dispatch(const Event& event, const Chain& hit, const Chain& handler, Traversal& traversal);
    KVResultEnum Dispatch(const HitProbe& probe, const Chain& hit, const Chain& handler, Traversal& traversal);
    void Detach(Layer* child);

    Layer* mParent = nullptr;
    std::vector<Layer*> mChildren;
    HitTestListener* mListener = nullptr;
    std::shared_ptr<DrawHook> mPreDrawHook;
    std::shared_ptr<DrawHook> mPostDrawHook;
    uint8_t mPropagateOpacity = 1;
    float mInheritedOpacity = 1.0f;
    float mDrawOpacity = 1.0f;
};

extern template KVResultEnum Layer::HitTest(const layer::OnMouseDown&, int&);
extern template KVResultEnum Layer::HitTest(const layer::OnMouseUp&, int&);
extern template KVResultEnum Layer::HitTest(const layer::OnMouseDoubleClick&, int&);
extern template KVResultEnum Layer::HitTest(const layer::OnMouseMove&, int&);
extern template KVResultEnum Layer::HitTest(const layer::OnMouseDrag&, int&);
extern template KVResultEnum Layer::HitTest(const layer::OnMouseWheel&, int&);

} // namespace layer
