#pragma once
#include "Core/Base/DeferredDeletable.h"

#include <cstddef>
#include <vector>

namespace base {

// Collects objects to delete and deletes them all when asked (once per frame,
// after the update).
class DeferredDeleteManager {
public:
    DeferredDeleteManager() = default;
    // Deletes whatever is still queued.
    virtual ~DeferredDeleteManager();
    DeferredDeleteManager(const DeferredDeleteManager&) = delete;
    DeferredDeleteManager& operator=(const DeferredDeleteManager&) = delete;

    // Queues the object; an object already queued (here or elsewhere) stays
    // queued once.
    void QueueDelete(DeferredDeletable* object);

    // Deletes every queued object, including objects queued by the
    // destructors of the ones being deleted.
    void DeleteQueued();

    size_t GetQueuedCount() const { return mQueue.size(); }

private:
    friend class DeferredDeletable;
    void Forget(DeferredDeletable* object);

    std::vector<DeferredDeletable*> mQueue;
};

} // namespace base
