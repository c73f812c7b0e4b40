/*
 * Queues objects for later deletion and deletes them in one batch; each object records the manager
 * holding it, so its destructor can leave that queue.
 */
#include "Core/Base/DeferredDeleteManager.h"

#include <algorithm>

namespace base {

DeferredDeletable::~DeferredDeletable()
{
    if (mQueuedOn) mQueuedOn->Forget(this);
}

DeferredDeleteManager::~DeferredDeleteManager()
{
    DeleteQueued();
}

void DeferredDeleteManager::QueueDelete(DeferredDeletable* object)
{
    if (!object || object->mQueuedOn) return;
    object->mQueuedOn = this;
    mQueue.push_back(object);
}

void DeferredDeleteManager::DeleteQueued()
{
    // Loops on the front instead of iterating, because each delete shrinks the queue and may queue
    // more objects.
    while (!mQueue.empty()) {
        DeferredDeletable* object = mQueue.front();
        // The destructor removes the object from the queue (Forget).
        delete object;
    }
}

void DeferredDeleteManager::Forget(DeferredDeletable* object)
{
    mQueue.erase(std::remove(mQueue.begin(), mQueue.end(), object), mQueue.end());
    object->mQueuedOn = nullptr;
}

} // namespace base
