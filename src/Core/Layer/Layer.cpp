/*
 * Implements the layer tree: the child list, transform maths, cached bounds, drawing and hit
 * testing. Drawing walks down the tree, updating each layer's world matrix and opacity from its
 * parent's values before drawing the layer and then its children. Hit testing relies on the boxes
 * that UpdateTreeBounds caches. Traverse converts the point level by level into local space and
 * tests the top-most child first. A hit goes to the hit layer's listener or the nearest
 * ancestor's; that listener can stop, continue, or ask to resume at its own layer. One Traversal
 * record is shared by every level of a test.
 */
#include "Core/Layer/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace layer {

namespace {

// Rotations smaller than this are ignored when points are converted.
constexpr float kRotationEpsilon = 2e-4f;

using Matrix43 = float[4][3];

// r = a × b for affine 4×3 matrices in row-vector form.
void Multiply(const Matrix43 a, const Matrix43 b, Matrix43 r)
{
    // Only row 3 is a translation, so b's translation row is added to that row alone. Example: a
    // translates by (5,0,0) and b scales by 2; then r[3][0] = 5·2 + 0 = 10.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            float v = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
            if (i == 3) v += b[3][j];
            r[i][j] = v;
        }
}

void MultiplyInPlace(Matrix43 m, const Matrix43 b)
{
    // Multiply reads m while writing, so the result goes to a temporary first; writing straight
    // into m would corrupt the entries read later.
    float r[4][3];
    Multiply(m, b, r);
    std::memcpy(m, r, sizeof(r));
}

// Box of the four corners of `box` after scale, rotation about z and translation.
Box3 TransformBox(const Box3& box, const Point3& scale, float rotationZ, const Point3& position)
{
    // An empty box has infinite corners; returning it unchanged keeps it empty, and Union then
    // ignores it.
    if (box.Empty()) return box;
    const float c = std::cos(rotationZ), s = std::sin(rotationZ);
    const bool rotated = std::fabs(rotationZ) > 0;
    Box3 out;
    // Bits 0 and 1 of the index pick the x and y extremes. Example: box (0,0)-(10,10) turned by
    // π/2 maps its corners to (0,0), (0,10), (-10,0) and (-10,10), giving x from -10 to 0 and y
    // from 0 to 10.
    for (int corner = 0; corner < 4; ++corner) {
        float x = (corner & 1 ? box.max[0] : box.min[0]) * scale.x;
        float y = (corner & 2 ? box.max[1] : box.min[1]) * scale.y;
        if (rotated) {
            const float rx = x * c - y * s;
            y = x * s + y * c;
            x = rx;
        }
        out.Include(x + position.x, y + position.y, box.min[2] * scale.z + position.z);
        out.Include(x + position.x, y + position.y, box.max[2] * scale.z + position.z);
    }
    return out;
}

} // namespace

// Children are not deleted; clearing their parent pointer keeps them from referring to this layer
// once it is freed.
Layer::~Layer()
{
    if (mParent) mParent->Detach(this);
    for (Layer* child : mChildren) child->mParent = nullptr;
}

// An unknown child is ignored. The child's transform is not flagged here; InsertChild flags it on
// reattachment.
void Layer::Detach(Layer* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    mChildren.erase(it);
    child->mParent = nullptr;
    subtreeBoundsValid = 0;
}

void Layer::AddChild(Layer* child)
{
    InsertChild(child, mChildren.size());
}

void Layer::InsertChild(Layer* child, size_t index)
{
    // When a child is re-inserted into its own parent, it is detached first, so the index counts
    // the list without it: [A,B,C] with InsertChild(A,2) gives [B,C,A].
    if (!child || child == this) return;
    if (child->mParent) child->mParent->Detach(child);
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(std::min(index, mChildren.size())), child);
    child->mParent = this;
    // The child's world transform so far was relative to another parent (or none).
    child->transformDirty = 1;
    subtreeBoundsValid = 0;
}

void Layer::RemoveChild(Layer* child)
{
    if (child && child->mParent == this) Detach(child);
}

// Scale, then rotate about z (angles under kRotationEpsilon are skipped), then translate. Example:
// local (1,0) with scale 2, rotation π/2 and position (5,5) becomes (2,0), then (0,2), then (5,7).
Point3 Layer::LocalToParent(const Point3& local) const
{
    Point3 p{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    if (std::fabs(rotation.z) > kRotationEpsilon) {
        const float c = std::cos(rotation.z), s = std::sin(rotation.z);
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    return {p.x + position.x, p.y + position.y, p.z + position.z};
}

// Undoes LocalToParent in reverse order. Example: (5,7) becomes (0,2), rotates back to (2,0), and
// divides to (1,0).
bool Layer::ParentToLocal(const Point3& parentPoint, Point3& local) const
{
    Point3 p{parentPoint.x - position.x, parentPoint.y - position.y, parentPoint.z - position.z};
    if (std::fabs(rotation.z) > kRotationEpsilon) {
        const float c = std::cos(rotation.z), s = std::sin(rotation.z);
        p = {p.x * c + p.y * s, p.y * c - p.x * s, p.z};
    }
    // A layer scaled to zero covers no area: dividing would give infinities or NaN.
    if (scale.x == 0 || scale.y == 0) return false;
    if (scale.x != 1) p.x /= scale.x;
    if (scale.y != 1) p.y /= scale.y;
    // A flat layer squashed in depth still covers its area.
    if (scale.z != 1 && scale.z != 0) p.z /= scale.z;
    local = p;
    return true;
}

// Recursion reaches the root first, so the root's parent space is the screen. A layer scaled to
// zero anywhere on the path makes the whole conversion fail.
bool Layer::ScreenToLocal(const Point3& screen, Point3& local) const
{
    Point3 parentPoint = screen;
    if (mParent && !mParent->ScreenToLocal(screen, parentPoint)) return false;
    return ParentToLocal(parentPoint, local);
}

// Post-order walk: a layer recomputes when its own bounds were dirty, when a child reported a
// change, or when subtreeBoundsValid was cleared by a transform or child-list change. Otherwise
// the cached boxes stand, and false tells the parent nothing moved.
bool Layer::UpdateTreeBounds()
{
    bool changed = !subtreeBoundsValid;
    if (hasBounds && boundsDirty) {
        UpdateBounds();
        boundsDirty = 0;
        changed = true;
    }
    // Every child is visited even after `changed` is set, so dirty descendants are all refreshed
    // in one pass.
    for (Layer* child : mChildren)
        if (child->UpdateTreeBounds()) changed = true;
    if (!changed) return false;
    subtreeBounds.Clear();
    for (Layer* child : mChildren) subtreeBounds.Union(child->boundsInParent);
    if (hasBounds) subtreeBounds.Union(ownBounds);
    // Only scale, z rotation and position are used, matching ParentToLocal, so Traverse can test a
    // parent-space point against this box before converting it.
    boundsInParent = TransformBox(subtreeBounds, scale, rotation.z, position);
    subtreeBoundsValid = 1;
    return true;
}

// Builds scale × Rx × Ry × Rz, adds the translation, then appends the parent's world matrix. It
// reads the parent's matrix as it stands, so the parent must be updated first; DrawTree does this
// on its way down.
void Layer::UpdateWorldTransform(bool force)
{
    if (!transformDirty && !force) return;
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) {
        m[0][0] = scale.x;
        m[1][1] = scale.y;
        m[2][2] = scale.z;
    }
    if (rotation.x != 0) {
        const float c = std::cos(rotation.x), s = std::sin(rotation.x);
        const float r[4][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}, {0, 0, 0}};
        MultiplyInPlace(m, r);
    }
    if (rotation.y != 0) {
        const float c = std::cos(rotation.y), s = std::sin(rotation.y);
        const float r[4][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {0, 0, 0}};
        MultiplyInPlace(m, r);
    }
    if (rotation.z != 0) {
        const float c = std::cos(rotation.z), s = std::sin(rotation.z);
        const float r[4][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0}};
        MultiplyInPlace(m, r);
    }
    m[3][0] += position.x;
    m[3][1] += position.y;
    m[3][2] += position.z;
    if (mParent) MultiplyInPlace(m, mParent->worldTransform.m);
    std::memcpy(worldTransform.m, m, sizeof(m));
    // The 2D draw transform keeps the x/y part of the first two rows and the x/y translation; z
    // contributions are dropped.
    worldTransform.drawTransform.SetMatrix(m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]);
    // Children build on this matrix, so each is flagged even when its own values did not change.
    for (Layer* child : mChildren) child->transformDirty = 1;
    transformDirty = 0;
}

void Layer::UpdateOpacity()
{
    if (mPropagateOpacity) {
        mInheritedOpacity = opacity;
        mDrawOpacity = opacity * (mParent ? mParent->mDrawOpacity : 1.0f);
    } else {
        mInheritedOpacity = mParent ? mParent->mInheritedOpacity : 1.0f;
        mDrawOpacity = opacity * mInheritedOpacity;
    }
}

// A hidden layer skips its hooks and its whole subtree. The pre hook runs before the world
// transform is updated, so its changes take effect in this frame.
KVResultEnum Layer::DrawTree(render::Graphics* graphics)
{
    if (!visible) return KV_OK;
    if (mPreDrawHook && *mPreDrawHook) KV_RETURN_IF_FAILED((*mPreDrawHook)(graphics, this));
    UpdateWorldTransform();
    UpdateOpacity();
    KV_RETURN_IF_FAILED(Draw(graphics));
    // Indexes, with the size reread on each pass, keep the loop valid if drawing grows the child
    // list. Later children draw over earlier ones, and the first failure ends the walk.
    for (size_t i = 0; i < mChildren.size(); ++i) KV_RETURN_IF_FAILED(mChildren[i]->DrawTree(graphics));
    if (mPostDrawHook && *mPostDrawHook) KV_RETURN_IF_FAILED((*mPostDrawHook)(graphics, this));
    return KV_OK;
}

// Hit testing -------------------------------------------------------------

template <class Event>
KVResultEnum Layer::HitTest(const Event& event, int& state)
{
    // event.point is in this layer's parent space, which is the space boundsInParent is tested in.
    Traversal traversal;
    traversal.screen = event.point;
    const KVResultEnum result = Traverse(event, event.point, traversal, nullptr);
    // A stop-at request that no layer on the way up claimed lets lower frames see the event.
    state = traversal.state == HitStopAt ? HitContinue : traversal.state;
    return result;
}

// Uses the same traversal as a real event, but HitProbe's Dispatch only records the result, so the
// first solid hit ends the search.
HitTestListener* Layer::Probe(const Point3& point, Layer** hitLayer)
{
    Traversal traversal;
    traversal.screen = point;
    (void)Traverse(HitProbe{point}, point, traversal, nullptr);
    if (hitLayer) *hitLayer = traversal.probedLayer;
    return traversal.probed;
}

template <class Event>
KVResultEnum Layer::Traverse(const Event& event, const Point3& point, Traversal& traversal, const Chain* parent)
{
    // Hidden or non-hit-testable layers hide their whole subtree. The cached boxes must be
    // current, so UpdateTreeBounds must run after changes.
    if (!visible || !hitTestable) return KV_OK;
    if (!boundsInParent.ContainsHalfOpen(point)) return KV_OK;
    Chain chain;
    if (!ParentToLocal(point, chain.local)) return KV_OK;
    chain.layer = this;
    chain.listener = mListener;
    // Chain records live on the stack of this recursion; each points to the nearest ancestor
    // record that has a listener.
    if (parent) chain.listenerAncestor = parent->listener ? parent : parent->listenerAncestor;

    // Top-most child first. Listeners may change the list: the index is rechecked.
    for (size_t i = mChildren.size(); i-- > 0;) {
        // A listener may remove children during dispatch; indexes past the new end are skipped
        // rather than read.
        if (i >= mChildren.size()) continue;
        KV_RETURN_IF_FAILED(mChildren[i]->Traverse(event, chain.local, traversal, &chain));
        if (traversal.state == HitConsumed) return KV_OK;
        // HitStopAt unwinds until it reaches the layer whose listener asked for it. That layer
        // ignores its remaining children and is tested itself next.
        if (traversal.state == HitStopAt) {
            if (traversal.stopAt != this) return KV_OK;
            traversal.state = HitContinue;
            traversal.stopAt = nullptr;
            break;
        }
    }

    // A layer without a listener can still be hit, with the nearest listening ancestor as handler.
    // A hit also needs the point inside the layer's own bounds and a solid pixel; a plain Layer
    // never has one. hitTestable is checked again because a listener may have changed it.
    const Chain* handler = mListener ? &chain : chain.listenerAncestor;
    if (!handler || !hasBounds) return KV_OK;
    if (!ownBounds.ContainsHalfOpen(chain.local) || !hitTestable) return KV_OK;
    if (!HitTestPixel(chain.local)) return KV_OK;

    // Set before dispatch, so a handler that leaves its state alone consumes the event.
    traversal.state = HitConsumed;
    traversal.stopAt = nullptr;
    KV_RETURN_IF_FAILED(Dispatch(event, chain, *handler, traversal));
    // The layer that asked to be tested again has just been tested.
    if (traversal.state == HitStopAt && traversal.stopAt == this) {
        traversal.state = HitContinue;
        traversal.stopAt = nullptr;
    }
    return KV_OK;
}

// Leaves traversal.state at HitConsumed, so the probe stops at the first hit.
KVResultEnum Layer::Dispatch(const HitProbe&, const Chain& hit, const Chain& handler, Traversal& traversal)
{
    traversal.probed = handler.listener;
    traversal.probedLayer = hit.layer;
    return KV_OK;
}

template <class Event>
KVResultEnum Layer::Dispatch(const Event& event, const Chain& hit, const Chain& handler, Traversal& traversal)
{
    // The local point is the handler's, which for an ancestor listener is in that ancestor's
    // space.
    HitTestParam param;
    param.hitLayer = hit.layer;
    param.localPoint = handler.local;
    param.handlerLayer = handler.layer;
    param.screenPoint = traversal.screen;
    param.listener = handler.listener;
    param.state = traversal.state;
    KV_RETURN_IF_FAILED(handler.listener->Receive(param, event));
    // The listener's state after the call steers the traversal; for HitStopAt, recording the
    // handler's layer tells Traverse where to unwind to.
    traversal.state = handler.listener->state;
    if (traversal.state == HitStopAt) traversal.stopAt = handler.layer;

    // Ancestors that asked for their descendants' events hear about it, nearest first.
    for (const Chain* up = handler.listenerAncestor; up; up = up->listenerAncestor) {
        if (!(up->listener->flags & HitTestListener::ReceivePropagated)) continue;
        HitTestParam propagated = param;
        propagated.localPoint = up->local;
        propagated.handlerLayer = up->layer;
        propagated.listener = up->listener;
        propagated.state = traversal.state;
        propagated.propagated = 1;
        propagated.handled = traversal.state == HitConsumed ? 1 : 0;
        KV_RETURN_IF_FAILED(up->listener->Receive(propagated, event));
    }
    return KV_OK;
}

// These explicit instantiations match the extern declarations in the header, so HitTest links only
// for these six events.
template KVResultEnum Layer::HitTest(const layer::OnMouseDown&, int&);
template KVResultEnum Layer::HitTest(const layer::OnMouseUp&, int&);
template KVResultEnum Layer::HitTest(const layer::OnMouseDoubleClick&, int&);
template KVResultEnum Layer::HitTest(const layer::OnMouseMove&, int&);
template KVResultEnum Layer::HitTest(const layer::OnMouseDrag&, int&);
template KVResultEnum Layer::HitTest(const layer::OnMouseWheel&, int&);

} // namespace layer
