/*
 * Tests a manager that holds DeferredDeletable objects for later deletion. QueueDelete only
 * records an object, DeleteQueued destroys the queued objects in queue order, and the manager's
 * own destruction deletes whatever is still queued. Each Widget destructor appends its name to
 * gDeleted, so tests clear it first. A Widget given a manager and a next Widget queues that one
 * from its own destructor.
 */
#include "Core/Base/DeferredDeleteManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gDeleted;

class Widget : public base::DeferredDeletable {
public:
    explicit Widget(std::string name, base::DeferredDeleteManager* requeueOn = nullptr, Widget* next = nullptr)
        : mName(std::move(name)), mRequeueOn(requeueOn), mNext(next)
    {
    }
    ~Widget() override
    {
        gDeleted.push_back(mName);
        if (mRequeueOn && mNext) mRequeueOn->QueueDelete(mNext);
    }

private:
    std::string mName;
    base::DeferredDeleteManager* mRequeueOn;
    Widget* mNext;
};

TEST(DeferredDeleteTest, QueuedObjectsAreDeletedOnceWhenAsked)
{
    gDeleted.clear();
    base::DeferredDeleteManager manager;
    auto* child = new Widget("child");
    auto* parent = new Widget("parent", &manager, child); // queues its child while being deleted
    auto* other = new Widget("other");
    manager.QueueDelete(parent);
    manager.QueueDelete(other);
    manager.QueueDelete(parent); // twice: still deleted once
    EXPECT_EQ(manager.GetQueuedCount(), 2u);
    EXPECT_TRUE(gDeleted.empty());

    manager.DeleteQueued();
    // child is queued by parent's destructor after other was already queued, so it comes last; the
    // repeated QueueDelete(parent) added nothing.
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"parent", "other", "child"}));
    EXPECT_EQ(manager.GetQueuedCount(), 0u);
}

TEST(DeferredDeleteTest, DirectDeleteLeavesTheQueueAndTheManagerCleansUp)
{
    gDeleted.clear();
    {
        base::DeferredDeleteManager manager;
        auto* early = new Widget("early");
        manager.QueueDelete(early);
        EXPECT_TRUE(early->IsQueuedForDeletion());
        delete early; // deleted by its owner after all
        // Deleting a queued object directly takes it out of the queue, so the manager never
        // deletes it a second time.
        EXPECT_EQ(manager.GetQueuedCount(), 0u);
        // Left queued on purpose: the manager deletes it when it goes out of scope.
        manager.QueueDelete(new Widget("late"));
    }
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"early", "late"}));
}

} // namespace
