#pragma once

namespace base {

class DeferredDeleteManager;

// An object that can be queued for deletion at a safe point (after the
// frame's update) instead of being deleted inside the handler that drops it.
class DeferredDeletable {
public:
    DeferredDeletable() = default;
    // Leaves the queue it is on, if any, so a direct delete never leaves a
    // dangling entry behind.
    virtual ~DeferredDeletable();
    DeferredDeletable(const DeferredDeletable&) = delete;
    DeferredDeletable& operator=(const DeferredDeletable&) = delete;

    bool IsQueuedForDeletion() const { return mQueuedOn != nullptr; }

private:
    friend class DeferredDeleteManager;
    DeferredDeleteManager* mQueuedOn = nullptr;
};

} // namespace base
