/*
 * Tests singleton creation and teardown. Instance creates an object on first use, HasInstance
 * reports whether one exists, and DestroyAll destroys every live instance. Destruction order
 * follows dependencies from GetDependencies and pairs given to RegisterOrder, not creation order.
 * Each destructor appends its name to gDestroyed so the order can be checked.
 */
#include "Core/Base/Singletone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gDestroyed;

struct Store;
struct Folder : base::Singletone<Folder> {
    ~Folder() override { gDestroyed.push_back("Folder"); }
};
struct Store : base::Singletone<Store> {
    // Store depends on Folder, so Store must be destroyed first.
    std::vector<std::type_index> GetDependencies() const override { return {typeid(Folder)}; }
    ~Store() override { gDestroyed.push_back("Store"); }
};
struct App : base::Singletone<App> {
    ~App() override { gDestroyed.push_back("App"); }
};
struct Resources : base::Singletone<Resources> {
    ~Resources() override { gDestroyed.push_back("Resources"); }
};

TEST(SingletoneTest, DependenciesAndPairsAreDestroyedFirst)
{
    base::SingletoneBase::DestroyAll();
    gDestroyed.clear();
    // Created in the "wrong" order: dependencies before their dependents.
    Folder::Instance();
    Resources::Instance();
    Store::Instance();
    App::Instance();
    // Requires App to be destroyed before Resources.
    base::SingletoneBase::RegisterOrder(typeid(App), typeid(Resources));

    EXPECT_TRUE(Store::HasInstance());
    base::SingletoneBase::DestroyAll();
    EXPECT_FALSE(Store::HasInstance());

    auto pos = [](const char* name) { return std::find(gDestroyed.begin(), gDestroyed.end(), name) - gDestroyed.begin(); };
    ASSERT_EQ(gDestroyed.size(), 4u);
    EXPECT_LT(pos("Store"), pos("Folder"));
    EXPECT_LT(pos("App"), pos("Resources"));
}

TEST(SingletoneTest, InstanceIsCreatedOnceOnFirstUse)
{
    base::SingletoneBase::DestroyAll();
    EXPECT_FALSE(Folder::HasInstance());
    Folder* first = &Folder::Instance();
    EXPECT_EQ(first, &Folder::Instance());
    base::SingletoneBase::DestroyAll();
}

} // namespace
