#pragma once
#include "Core/Base/Singletone.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceHandle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace resource {

// Owned by the manager; frees one registry when the manager goes.
class Destroyer {
public:
    virtual ~Destroyer() = default;
};

// The name -> resource map of one resource type.
class RegistryBase {
public:
    virtual ~RegistryBase();
    // Unloads (when loaded), deletes and unregisters; KV_OK when not registered here.
    KVResultEnum Remove(Resource* resource);

protected:
    struct Entry {
        Resource* resource;
        int32_t* counter;
    };
    void Adopt(Resource* resource) { resource->mRegistry = this; }
    static void SetName(Resource* resource, const std::u16string& name) { resource->mName = name; }
    std::map<std::u16string, Entry> mEntries;
};

template <class T>
class Registry : public RegistryBase {
public:
    static Registry& Instance();

    ResourceHandle<T> Get(const std::u16string& name)
    {
        auto it = mEntries.find(name);
        if (it != mEntries.end()) {
            ++*it->second.counter;
            return ResourceHandle<T>(static_cast<T*>(it->second.resource), it->second.counter);
        }
        T* created = new T();
        SetName(created, name);
        if (created->OnNamed() != KV_OK) {
            delete created;
            return {};
        }
        Adopt(created);
        int32_t* counter = new int32_t(1);
        mEntries.emplace(name, Entry{created, counter});
        return ResourceHandle<T>(created, counter);
    }

    size_t Size() const { return mEntries.size(); }

private:
    static inline Registry* sInstance = nullptr;
    friend class MapDestroyerAccess;
    template <class U>
    friend class MapDestroyer;
};

template <class T>
class MapDestroyer : public Destroyer {
public:
    ~MapDestroyer() override
    {
        delete Registry<T>::sInstance;
        Registry<T>::sInstance = nullptr;
    }
};

// One registry per resource type, created on first use; destroying the
// manager frees the registries. Resources still referenced at that point stay
// alive and delete themselves when their last handle goes.
class ResourceManager : public base::Singletone<ResourceManager> {
public:
    ~ResourceManager() override;

    template <class T>
    ResourceHandle<T> Get(const std::u16string& name)
    {
        return Registry<T>::Instance().Get(name);
    }

    template <class T>
    KVResultEnum Remove(T* resource)
    {
        return Registry<T>::Instance().Remove(resource);
    }

    void AddDestroyer(std::unique_ptr<Destroyer> destroyer) { mDestroyers.push_back(std::move(destroyer)); }

private:
    std::vector<std::unique_ptr<Destroyer>> mDestroyers;
};

template <class T>
Registry<T>& Registry<T>::Instance()
{
    if (!sInstance) {
        sInstance = new Registry<T>();
        ResourceManager::Instance().AddDestroyer(std::make_unique<MapDestroyer<T>>());
    }
    return *sInstance;
}

} // namespace resource
