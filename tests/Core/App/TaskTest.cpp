/*
 * Pins down the frame rules of base::Task. A child added to a task joins its list only after the
 * current children pass and starts in the following frame. Children update before their parent,
 * and Finish walks the tree depth first. A done child leaves once its own children are gone, and
 * it is deleted only when owned. ProbeTask records each hook as a "name:hook" entry in a shared
 * list, so each test compares the exact order of events.
 */
#include "Core/App/Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// A task that records its hooks; behaviour per frame is scripted by the test.
class ProbeTask : public base::Task {
public:
    // Every probe is thread-safe. Owned defaults to true, so probes living on the stack pass
    // false.
    ProbeTask(Events& events, std::string name, bool owned = true, bool autoFinish = false, bool blocking = true)
        : Task(owned, autoFinish, blocking, /*threadSafe*/ true), mEvents(events), mName(std::move(name))
    {
    }
    ~ProbeTask() override
    {
        // Lets a test see the destruction through a flag it owns, without touching the object
        // afterwards.
        if (deleted) *deleted = true;
    }

    KVResultEnum OnStart() override
    {
        mEvents.push_back(mName + ":start");
        return KV_OK;
    }
    KVResultEnum OnUpdate(float dt) override
    {
        ++updates;
        mEvents.push_back(mName + ":update");
        return onUpdate ? onUpdate(updates) : KV_OK;
    }
    void OnFinish() override
    {
        mEvents.push_back(mName + ":finish");
        // By default, finishing also marks the probe done; with endOnFinish false, it stays until
        // End is called.
        if (endOnFinish) SetDone(true);
    }
    void End() { SetDone(true); }

    std::function<KVResultEnum(int)> onUpdate; // given the 1-based update count
    bool endOnFinish = true;
    bool* deleted = nullptr;
    int updates = 0;

private:
    Events& mEvents;
    std::string mName;
};

TEST(TaskTest, ChildAddedDuringAFrameStartsInTheNextFrame)
{
    Events events;
    ProbeTask root(events, "root", false);
    auto* a = new ProbeTask(events, "a");
    root.AddChild(a);
    root.Update(0.1f); // a joins the tree at the end of this frame's children pass
    events.clear();

    a->onUpdate = [&](int count) {
        // Adds a child only on a's first update, so exactly one b is added; b stays pending for
        // the rest of this frame.
        if (count == 1) root.AddChild(new ProbeTask(events, "b"));
        return KV_OK;
    };
    root.Update(0.1f);
    EXPECT_EQ(events, (Events{"a:start", "a:update", "root:update"}));
    events.clear();
    root.Update(0.1f);
    EXPECT_EQ(events, (Events{"a:update", "b:start", "b:update", "root:update"}));
}

TEST(TaskTest, FinishIsDepthFirstInListOrder)
{
    Events events;
    ProbeTask root(events, "root", false);
    auto* a = new ProbeTask(events, "a");
    auto* b = new ProbeTask(events, "b");
    root.AddChild(a);
    root.AddChild(b);
    root.Update(0.0f);
    a->AddChild(new ProbeTask(events, "a1"));
    a->AddChild(new ProbeTask(events, "a2"));
    // a1 and a2 join a's list during this frame, so the tree is three levels deep before Finish.
    root.Update(0.0f);
    events.clear();

    root.Finish();
    // Children finish before their parent, and siblings finish in the order they were added.
    EXPECT_EQ(events, (Events{"a1:finish", "a2:finish", "a:finish", "b:finish", "root:finish"}));
    EXPECT_TRUE(root.IsFinished());
    EXPECT_TRUE(a->IsFinished());
}

TEST(TaskTest, FinishReachesChildrenAddedInTheSameFrame)
{
    Events events;
    ProbeTask root(events, "root", false);
    root.AddChild(new ProbeTask(events, "late"));
    root.Finish(); // before the child joined the tree
    EXPECT_EQ(events, (Events{"late:finish", "root:finish"}));
    root.Update(0.0f);
    EXPECT_FALSE(root.HasChildren()); // the finished child left at once: nothing hangs
}

TEST(TaskTest, AnErrorSkipsTheRestOfThatFrameOnly)
{
    Events events;
    ProbeTask root(events, "root", false);
    auto* a = new ProbeTask(events, "a");
    auto* b = new ProbeTask(events, "b");
    root.AddChild(a);
    root.AddChild(b);
    root.Update(0.0f);
    events.clear();

    // a fails only on its first update, so the following frame runs normally.
    a->onUpdate = [](int count) { return count == 1 ? static_cast<KVResultEnum>(7) : KV_OK; };
    EXPECT_EQ(root.Update(0.0f), 7); // passed upward unchanged
    // b's start and update, and root's own update, are all skipped in that frame.
    EXPECT_EQ(events, (Events{"a:start", "a:update"}));
    events.clear();
    EXPECT_EQ(root.Update(0.0f), KV_OK);
    // The next frame resumes with b, which starts one frame late.
    EXPECT_EQ(events, (Events{"a:update", "b:start", "b:update", "root:update"}));
}

TEST(TaskTest, FinishedTaskKeepsUpdatingItsChildrenUntilTheyAreDone)
{
    Events events;
    ProbeTask root(events, "root", false);
    auto* parent = new ProbeTask(events, "parent");
    bool parentDeleted = false, childDeleted = false;
    parent->deleted = &parentDeleted;
    auto* child = new ProbeTask(events, "child");
    child->deleted = &childDeleted;
    child->endOnFinish = false; // like a window that closes over a few frames
    root.AddChild(parent);
    root.Update(0.0f);
    parent->AddChild(child);
    root.Update(0.0f);

    // parent is done at once, yet it stays in root's list because its child is not done.
    parent->Finish();
    EXPECT_TRUE(parent->IsDone());
    root.Update(0.0f);
    root.Update(0.0f);
    EXPECT_FALSE(parentDeleted);
    EXPECT_EQ(child->updates, 2); // it joined during the frame before Finish
    EXPECT_EQ(root.GetChildren().size(), 1u);

    child->End();
    root.Update(0.0f); // parent drops the child; root sees parent done without children
    // Both were owned, so both are deleted in the same frame.
    EXPECT_TRUE(childDeleted);
    EXPECT_TRUE(parentDeleted);
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(TaskTest, NotOwnedChildrenAreRemovedButNotDeleted)
{
    Events events;
    ProbeTask root(events, "root", false);
    bool deleted = false;
    ProbeTask child(events, "child", /*owned*/ false);
    child.deleted = &deleted;
    root.AddChild(&child);
    root.Update(0.0f);
    // The child is now done; the next frame removes it from the list without deleting it, since it
    // is not owned.
    child.End();
    root.Update(0.0f);
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_FALSE(deleted);
    child.deleted = nullptr;
}

TEST(TaskTest, RemovedChildrenLeaveTheTreeJoinedOrPending)
{
    Events events;
    auto root = std::make_unique<ProbeTask>(events, "root", false);
    bool joinedDeleted = false, pendingDeleted = false;
    // Owned, so the root would delete them if they were still its children.
    ProbeTask joined(events, "joined", /*owned*/ true);
    ProbeTask pending(events, "pending", /*owned*/ true);
    joined.deleted = &joinedDeleted;
    pending.deleted = &pendingDeleted;
    root->AddChild(&joined);
    root->Update(0.0f);
    root->AddChild(&pending);

    // Removal works both for a child already in the list and for one still pending.
    root->RemoveChild(&joined);
    root->RemoveChild(&pending);
    EXPECT_FALSE(root->HasChildren());
    root->Update(0.0f);
    EXPECT_TRUE(root->GetChildren().empty());
    // The pending child was never updated.
    EXPECT_EQ(pending.updates, 0);
    // Destroying the root deletes neither child, as they are no longer its children.
    root.reset();
    EXPECT_FALSE(joinedDeleted);
    EXPECT_FALSE(pendingDeleted);
    joined.deleted = pending.deleted = nullptr;
}

TEST(TaskTest, AutoFinishWaitsForBlockingAndPendingChildren)
{
    Events events;
    {
        ProbeTask root(events, "root", false, /*autoFinish*/ true);
        root.AddChild(new ProbeTask(events, "blocking", true, false, /*blocking*/ true));
        root.Update(0.0f);
        // A second frame, so the blocking child has joined and started; it alone keeps the root
        // from finishing.
        root.Update(0.0f);
        EXPECT_FALSE(root.IsFinished());
        root.GetChildren()[0]->Finish();
        root.Update(0.0f); // removed, nothing blocks any more
        EXPECT_TRUE(root.IsFinished());
        EXPECT_TRUE(root.IsDone());
    }
    {
        ProbeTask root(events, "root", false, /*autoFinish*/ true);
        root.onUpdate = [&](int count) {
            if (count == 1) root.AddChild(new ProbeTask(events, "free", true, false, /*blocking*/ false));
            return KV_OK;
        };
        root.Update(0.0f); // added during the task's own update: still pending at the check
        EXPECT_FALSE(root.IsFinished());
        // Now the child has joined, and because it is non-blocking it does not hold the root back.
        root.Update(0.0f);
        EXPECT_TRUE(root.IsFinished()); // finishing it finished the child too
        EXPECT_TRUE(root.GetChildren()[0]->IsFinished());
    }
}

TEST(TaskTest, DoneTaskWithoutChildrenDoesNothing)
{
    Events events;
    ProbeTask task(events, "t", false);
    task.End();
    // A done task with no children skips OnStart and OnUpdate entirely.
    EXPECT_EQ(task.Update(0.0f), KV_OK);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(task.IsStarted());
}

TEST(TaskTest, StartErrorIsReturnedAndStartRunsOnce)
{
    struct FailingStart : base::Task {
        FailingStart() : Task(false, false, true, false) {}
        KVResultEnum OnStart() override { ++starts; return KV_FAIL; }
        KVResultEnum OnUpdate(float) override { ++updates; return KV_OK; }
        int starts = 0, updates = 0;
    } task;
    // The failing start is returned, and OnUpdate is skipped in that frame.
    EXPECT_EQ(task.Update(0.0f), KV_FAIL);
    // OnStart is not retried; the task goes straight to its update.
    EXPECT_EQ(task.Update(0.0f), KV_OK);
    EXPECT_EQ(task.starts, 1);
    EXPECT_EQ(task.updates, 1);
}

} // namespace
