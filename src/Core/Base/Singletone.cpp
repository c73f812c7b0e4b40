#include "Core/Base/Singletone.h"

#include <algorithm>
#include <utility>

namespace base {
namespace {

struct Registry {
    std::vector<SingletoneBase*> entries;
    std::vector<std::pair<std::type_index, std::type_index>> orders;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

struct Marker {};

} // namespace

SingletoneBase::SingletoneBase() : mType(typeid(Marker))
{
    GetRegistry().entries.push_back(this);
}

SingletoneBase::~SingletoneBase()
{
    auto& entries = GetRegistry().entries;
    entries.erase(std::remove(entries.begin(), entries.end(), this), entries.end());
}

void SingletoneBase::SetRegisteredType(std::type_index type)
{
    mType = type;
}

void SingletoneBase::RegisterOrder(std::type_index first, std::type_index second)
{
    GetRegistry().orders.emplace_back(first, second);
}

namespace {

// Whether `a` has to be destroyed before `b`: a names b as a dependency, or an
// explicit (a, b) pair was registered.
bool DestroyBefore(const SingletoneBase* a, std::type_index aType, std::type_index bType)
{
    for (const std::type_index& dep : a->GetDependencies())
        if (dep == bType) return true;
    for (const auto& [first, second] : GetRegistry().orders)
        if (first == aType && second == bType) return true;
    return false;
}

} // namespace

std::vector<std::type_index> SingletoneBase::DestructionOrder()
{
    auto& entries = GetRegistry().entries;
    // Bounded number of passes: a dependency cycle must not hang the exit.
    const size_t maxPasses = entries.size() * entries.size() + 1;
    for (size_t pass = 0; pass < maxPasses; ++pass) {
        bool swapped = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            for (size_t j = i + 1; j < entries.size(); ++j) {
                if (DestroyBefore(entries[j], entries[j]->mType, entries[i]->mType)) {
                    std::swap(entries[i], entries[j]);
                    swapped = true;
                }
            }
        }
        if (!swapped) break;
    }
    std::vector<std::type_index> order;
    for (const SingletoneBase* entry : entries) order.push_back(entry->mType);
    return order;
}

void SingletoneBase::DestroyAll()
{
    DestructionOrder();
    auto& entries = GetRegistry().entries;
    // Each destructor removes its own entry; a destructor may create (and thus
    // register) another singleton, which is then destroyed in turn.
    while (!entries.empty()) delete entries.front();
}

} // namespace base
