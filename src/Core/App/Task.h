#pragma once
#include "Core/Base/Result.h"

#include <memory>
#include <vector>

namespace app {
class CriticalSection;
}

namespace base {

// One node of the per-frame task tree. Each update runs the children first (in
// insertion order), then the task's own OnUpdate. Children added during a
// frame wait in a pending list and join the tree at the end of the parent's
// next children pass, so they receive their first update one frame later.
class Task {
public:
    // owned: the parent deletes this task when it removes it.
    // autoFinish: finish automatically once no blocking child remains.
    // blocking: while a child, keeps its parent from auto-finishing.
    // threadSafe: AddChild may be called from other threads (the task owns a lock).
    Task(bool owned, bool autoFinish, bool blocking, bool threadSafe);
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual KVResultEnum OnStart() { return KV_OK; }
    virtual KVResultEnum OnUpdate(float dt) { return KV_OK; }
    // Called by Finish. The default ends the task at once.
    virtual void OnFinish() { mDone = true; }

    // One frame of this task and its subtree. The first error ends the frame
    // of this subtree and is returned.
    KVResultEnum Update(float dt);

    // Asks the subtree to end: children first (depth first, then the pending
    // ones), then this task.
    void Finish();

    // Queues a task; it joins the children at the next update. Takes
    // ownership when the task is `owned`.
    void AddChild(Task* task);
    // Takes a task out of the tree (joined or still pending) without deleting
    // it, so its owner may destroy it outside the task tree's updates.
    void RemoveChild(Task* task);

    bool IsFinished() const { return mFinished; }
    bool IsDone() const { return mDone; }
    bool IsStarted() const { return mStarted; }
    bool IsOwned() const { return mOwned; }
    bool IsBlocking() const { return mBlocking; }
    bool IsAutoFinish() const { return mAutoFinish; }
    // Children in the tree or still pending.
    bool HasChildren() const;
    const std::vector<Task*>& GetChildren() const { return mChildren; }

protected:
    void SetDone(bool done) { mDone = done; }

private:
    void SpliceAndPruneChildren();
    bool ShouldAutoFinish() const;

    bool mFinished = false;
    bool mDone = false;
    std::vector<Task*> mChildren;
    std::vector<Task*> mPendingChildren;
    bool mAutoFinish;
    bool mOwned;
    bool mBlocking;
    bool mStarted = false;
    std::unique_ptr<app::CriticalSection> mLock;
};

} // namespace base
