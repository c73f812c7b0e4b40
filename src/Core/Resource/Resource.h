#pragma once
#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"

#include <cstdint>
#include <string>

namespace resource {

class RegistryBase;

// An asset that is expensive to load, named by the path it was requested
// under and shared through counted handles (ResourceHandle). The resource
// manager registers each name exactly once per type.
class Resource : public base::NoCopy {
public:
    Resource() = default;
    virtual ~Resource();

    // Removes this resource from its registry (unloading it when loaded) and
    // deletes it. Called when the last handle goes.
    virtual void Release();
    // Called once after the name is set; a non-zero result refuses registration.
    virtual KVResultEnum OnNamed() { return KV_OK; }

    // The last handle went: the counter belongs to the registry while the
    // resource is registered, else to the handles.
    void ReleaseLastReference(int32_t* counter);

    // Loads unless already loaded (which is logged and treated as success).
    KVResultEnum Load();
    // Unloads when loaded; a second unload is logged and treated as success.
    KVResultEnum UnLoad();

    const std::u16string& GetName() const { return mName; }
    bool IsLoaded() const { return mLoaded != 0; }

protected:
    virtual KVResultEnum DoLoad() = 0;
    virtual KVResultEnum DoUnload() = 0;
    // For a resource that is made ready in memory instead of loaded.
    void MarkLoaded() { mLoaded = 1; }

private:
    friend class RegistryBase;
    template <class T>
    friend class Registry;

    std::u16string mName;
    uint8_t mLoaded = 0;
    RegistryBase* mRegistry = nullptr; // null when not registered (or the registry is gone)
};

} // namespace resource
