/*
 * Tests the resource manager's sharing of named resources through counted handles. Each test gets
 * handles from the singleton, calls Load and UnLoad on the shared object, and checks the hook
 * calls counted in a global tally. SetUp zeroes the tally, and TearDown deletes the singleton so
 * that each test starts with an empty manager. The checks cover four rules: the release of the
 * last handle unloads a loaded resource before destroying it, OnNamed can refuse a name, double
 * loads and unloads only log, and handles keep working after the manager is deleted.
 */
#include "Core/Base/Log.h"
#include "Core/Resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Global tally of DoLoad, DoUnload and destructor calls, read by the assertions because handles
// give no other view of these hooks.
struct Counts {
    int loads = 0;
    int unloads = 0;
    int destroyed = 0;
};
Counts gCounts;

class TestResource : public resource::Resource {
public:
    ~TestResource() override { ++gCounts.destroyed; }
    // Refuses exactly the name "refused", so a test can check that Get then yields an empty handle
    // and still destroys the object it built.
    KVResultEnum OnNamed() override { return GetName() == u"refused" ? KV_FAIL : KV_OK; }

protected:
    KVResultEnum DoLoad() override
    {
        ++gCounts.loads;
        return KV_OK;
    }
    KVResultEnum DoUnload() override
    {
        ++gCounts.unloads;
        return KV_OK;
    }
};

class CaptureOutput : public base::LogOutput {
public:
    explicit CaptureOutput(std::u16string* sink) : mSink(sink) {}
    void Write(const std::u16string& text) override { *mSink += text; }

private:
    std::u16string* mSink;
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gCounts = Counts(); }
    void TearDown() override { delete &resource::ResourceManager::Instance(); }
};

TEST_F(ResourceManagerTest, SameNameSharesOneObjectAndDeletesItOnce)
{
    auto& manager = resource::ResourceManager::Instance();
    auto a = manager.Get<TestResource>(u"td/a");
    auto b = manager.Get<TestResource>(u"td/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    // Two uses of one object: the second Get with the same name returned the shared object instead
    // of making a new one.
    EXPECT_EQ(a.UseCount(), 2);
    ASSERT_EQ(a->Load(), KV_OK);
    a.Reset();
    EXPECT_EQ(gCounts.destroyed, 0);
    b.Reset();
    // Only the release of b, the last handle, unloads and destroys the object; the earlier release
    // of a left it alive.
    EXPECT_EQ(gCounts.unloads, 1);
    EXPECT_EQ(gCounts.destroyed, 1);
    // The name is free again: a new object.
    auto c = manager.Get<TestResource>(u"td/a");
    EXPECT_EQ(c.UseCount(), 1);
}

TEST_F(ResourceManagerTest, NamesAreCaseSensitiveAndOnNamedCanRefuse)
{
    auto& manager = resource::ResourceManager::Instance();
    auto lower = manager.Get<TestResource>(u"td/font");
    auto upper = manager.Get<TestResource>(u"td/Font");
    EXPECT_NE(lower.Get(), upper.Get());
    auto refused = manager.Get<TestResource>(u"refused");
    EXPECT_FALSE(refused);
    // The refused object is still constructed and is then deleted once, which gives exactly one
    // destruction.
    EXPECT_EQ(gCounts.destroyed, 1);
}

TEST_F(ResourceManagerTest, NeverLoadedResourceIsDeletedWithoutUnload)
{
    {
        auto h = resource::ResourceManager::Instance().Get<TestResource>(u"x");
    }
    // The object was never loaded, so releasing its only handle skips DoUnload but still destroys
    // it.
    EXPECT_EQ(gCounts.unloads, 0);
    EXPECT_EQ(gCounts.destroyed, 1);
}

TEST_F(ResourceManagerTest, DoubleLoadAndUnloadAreLoggedAndSucceed)
{
    std::u16string logged;
    base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&logged));
    auto h = resource::ResourceManager::Instance().Get<TestResource>(u"twice");
    ASSERT_EQ(h->Load(), KV_OK);
    logged.clear();
    EXPECT_EQ(h->Load(), KV_OK);
    EXPECT_EQ(gCounts.loads, 1);
    EXPECT_NE(logged.find(u"Trying to Load already loaded resource 'twice'"), std::u16string::npos);
    EXPECT_EQ(h->UnLoad(), KV_OK);
    EXPECT_EQ(h->UnLoad(), KV_OK);
    EXPECT_EQ(gCounts.unloads, 1);
    EXPECT_NE(logged.find(u"Trying to UnLoad already unloaded resource 'twice'"), std::u16string::npos);
    delete &base::MainLog::Instance();
}

TEST_F(ResourceManagerTest, HandlesOutliveTheManager)
{
    auto h = resource::ResourceManager::Instance().Get<TestResource>(u"late");
    ASSERT_EQ(h->Load(), KV_OK);
    // The manager is deleted while h still holds the loaded resource, and the object must survive
    // this; only the later release of the last of h and copy unloads and destroys it.
    delete &resource::ResourceManager::Instance();
    EXPECT_EQ(gCounts.destroyed, 0);
    auto copy = h;
    h.Reset();
    copy.Reset();
    EXPECT_EQ(gCounts.unloads, 1);
    EXPECT_EQ(gCounts.destroyed, 1);
}

} // namespace
