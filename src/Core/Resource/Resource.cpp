#include "Core/Resource/Resource.h"

#include "Core/Base/Log.h"
#include "Core/Resource/ResourceManager.h"

namespace resource {

Resource::~Resource() = default;

void Resource::Release()
{
    if (mRegistry) {
        mRegistry->Remove(this);
        return;
    }
    // Not registered (built-in objects, or the manager is already gone).
    if (mLoaded) UnLoad();
    delete this;
}

void Resource::ReleaseLastReference(int32_t* counter)
{
    if (!mRegistry) delete counter;
    Release();
}

KVResultEnum Resource::Load()
{
    if (mLoaded) {
        KV_LOG_BLOCK(u"Trying to Load already loaded resource '%s'.\n") << mName;
        return KV_OK;
    }
    const KVResultEnum result = DoLoad();
    if (result == KV_OK) mLoaded = 1;
    return result;
}

KVResultEnum Resource::UnLoad()
{
    if (!mLoaded) {
        KV_LOG_BLOCK(u"Trying to UnLoad already unloaded resource '%s'.\n") << mName;
        return KV_OK;
    }
    const KVResultEnum result = DoUnload();
    if (result == KV_OK) mLoaded = 0;
    return result;
}

RegistryBase::~RegistryBase()
{
    // Referenced resources outlive the registry; their handles own the counters
    // from now on. An entry left at zero (its unload failed) has no handle.
    for (auto& [name, entry] : mEntries) {
        entry.resource->mRegistry = nullptr;
        if (*entry.counter <= 0) {
            delete entry.counter;
            delete entry.resource;
        }
    }
}

KVResultEnum RegistryBase::Remove(Resource* resource)
{
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->second.resource != resource) continue;
        if (resource->mLoaded) KV_RETURN_IF_FAILED(resource->UnLoad());
        delete it->second.counter;
        mEntries.erase(it);
        resource->mRegistry = nullptr;
        delete resource;
        return KV_OK;
    }
    return KV_OK;
}

ResourceManager::~ResourceManager() = default;

} // namespace resource
