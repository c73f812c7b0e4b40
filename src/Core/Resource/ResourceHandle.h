#pragma once
#include <cstdint>
#include <utility>

namespace resource {

// A shared handle: the resource and a separately allocated reference counter.
// The handle that drops the counter to zero hands it to the resource, which
// unregisters, unloads and deletes itself (the registry owns the counter of a
// registered resource).
template <class T>
class ResourceHandle {
public:
    ResourceHandle() = default;
    // Adopts one reference already counted in `counter`.
    ResourceHandle(T* resource, int32_t* counter) : mResource(resource), mCounter(counter) {}
    ResourceHandle(const ResourceHandle& other) : mResource(other.mResource), mCounter(other.mCounter)
    {
        if (mCounter) ++*mCounter;
    }
    ResourceHandle(ResourceHandle&& other) noexcept
        : mResource(std::exchange(other.mResource, nullptr)), mCounter(std::exchange(other.mCounter, nullptr))
    {
    }
    template <class U>
    ResourceHandle(const ResourceHandle<U>& other) : mResource(other.Get()), mCounter(other.Counter())
    {
        if (mCounter) ++*mCounter;
    }
    ~ResourceHandle() { Reset(); }

    ResourceHandle& operator=(ResourceHandle other) noexcept
    {
        std::swap(mResource, other.mResource);
        std::swap(mCounter, other.mCounter);
        return *this;
    }

    void Reset()
    {
        T* resource = std::exchange(mResource, nullptr);
        int32_t* counter = std::exchange(mCounter, nullptr);
        if (!counter) return;
        if (--*counter > 0) return;
        if (resource)
            resource->ReleaseLastReference(counter);
        else
            delete counter;
    }

    T* Get() const { return mResource; }
    T* operator->() const { return mResource; }
    T& operator*() const { return *mResource; }
    explicit operator bool() const { return mResource != nullptr; }
    int32_t* Counter() const { return mCounter; }
    int32_t UseCount() const { return mCounter ? *mCounter : 0; }

private:
    T* mResource = nullptr;
    int32_t* mCounter = nullptr;
};

template <class T, class U>
bool operator==(const ResourceHandle<T>& a, const ResourceHandle<U>& b)
{
    return a.Get() == b.Get();
}

} // namespace resource
