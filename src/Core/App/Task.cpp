/*
 * Runs one node of the per-frame task tree. Update starts the task once, updates its joined
 * children in order, then merges in pending children and drops ended ones. It then runs OnUpdate
 * and may finish the task. The lock guards only the pending list, the one list AddChild changes,
 * so other threads can queue children while only the updating thread edits the joined list.
 */
#include "Core/App/Task.h"

#include "Core/App/CriticalSection.h"

#include <algorithm>
#include <mutex>

namespace base {
namespace {

// Takes the task's lock when it has one.
class OptionalLock {
public:
    explicit OptionalLock(app::CriticalSection* lock) : mLock(lock)
    {
        if (mLock) mLock->Enter();
    }
    ~OptionalLock()
    {
        if (mLock) mLock->Leave();
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    app::CriticalSection* mLock;
};

} // namespace

Task::Task(bool owned, bool autoFinish, bool blocking, bool threadSafe)
    : mAutoFinish(autoFinish), mOwned(owned), mBlocking(blocking),
      mLock(threadSafe ? std::make_unique<app::CriticalSection>() : nullptr)
{
}

Task::~Task()
{
    // Owned children in either list are deleted with the parent; unowned ones are left to whoever
    // holds them.
    for (Task* child : mChildren)
        if (child->mOwned) delete child;
    for (Task* child : mPendingChildren)
        if (child->mOwned) delete child;
}

bool Task::HasChildren() const
{
    // The joined list is read without the lock because only the pending list is changed from other
    // threads.
    if (!mChildren.empty()) return true;
    OptionalLock guard(mLock.get());
    return !mPendingChildren.empty();
}

KVResultEnum Task::Update(float dt)
{
    // A done task keeps updating while it has children, so its subtree can wind down first.
    if (mDone && !HasChildren()) return KV_OK;

    if (!mStarted) {
        mStarted = true;
        KV_RETURN_IF_FAILED(OnStart());
    }

    // Index loop: a child's update may not touch this list (additions go to
    // the pending list), but it must stay valid if a hook reads it.
    for (size_t i = 0; i < mChildren.size(); ++i) KV_RETURN_IF_FAILED(mChildren[i]->Update(dt));
    SpliceAndPruneChildren();

    KV_RETURN_IF_FAILED(OnUpdate(dt));

    OptionalLock guard(mLock.get());
    if (ShouldAutoFinish()) Finish();
    return KV_OK;
}

void Task::SpliceAndPruneChildren()
{
    {
        OptionalLock guard(mLock.get());
        mChildren.insert(mChildren.end(), mPendingChildren.begin(), mPendingChildren.end());
        mPendingChildren.clear();
    }
    std::vector<Task*> removed;
    // Both passes use the same test, so removed holds exactly the erased children, and they are
    // deleted only after the erase: with [A done, B], only [B] is left and A is deleted if owned.
    auto ended = [](Task* child) { return child->mDone && !child->HasChildren(); };
    std::copy_if(mChildren.begin(), mChildren.end(), std::back_inserter(removed), ended);
    mChildren.erase(std::remove_if(mChildren.begin(), mChildren.end(), ended), mChildren.end());
    for (Task* child : removed)
        if (child->mOwned) delete child;
}

bool Task::ShouldAutoFinish() const
{
    // Any pending child holds off auto-finish, blocking or not; among joined children only
    // blocking ones do. With [A non-blocking, B blocking], the task waits until B is pruned.
    if (mFinished || !mAutoFinish || !mPendingChildren.empty()) return false;
    return std::none_of(mChildren.begin(), mChildren.end(), [](const Task* child) { return child->mBlocking; });
}

void Task::Finish()
{
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->Finish();
    // Children still pending are finished too: nothing else would finish
    // them, and this task would wait for them for ever.
    std::vector<Task*> pending;
    {
        OptionalLock guard(mLock.get());
        pending = mPendingChildren;
    }
    for (Task* child : pending) child->Finish();
    // Set before OnFinish, so later updates do not finish again even if OnFinish leaves the task
    // not yet done.
    mFinished = true;
    OnFinish();
}

void Task::AddChild(Task* task)
{
    if (!task) return;
    OptionalLock guard(mLock.get());
    mPendingChildren.push_back(task);
}

void Task::RemoveChild(Task* task)
{
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), task), mChildren.end());
    OptionalLock guard(mLock.get());
    mPendingChildren.erase(std::remove(mPendingChildren.begin(), mPendingChildren.end(), task),
                           mPendingChildren.end());
}

} // namespace base
