#pragma once
#include "Core/Base/NoCopy.h"

#include <typeindex>
#include <vector>

namespace base {

// Registry entry of a lazily created process-wide object. Every singleton
// registers itself at construction; DestroyAll tears them down in an order
// that respects the dependencies each one names, so that, for instance, the
// profile store is destroyed (and saves) before the user-data container.
class SingletoneBase {
public:
    SingletoneBase();
    virtual ~SingletoneBase();

    // The singletons that must outlive this one. Empty by default.
    virtual std::vector<std::type_index> GetDependencies() const { return {}; }

    // Declares that `first` must be destroyed before `second`.
    static void RegisterOrder(std::type_index first, std::type_index second);

    // Reorders the registry (a singleton found after one of its dependencies
    // is swapped with it; passes repeat until one makes no swap) and destroys
    // every singleton from the front.
    static void DestroyAll();

    // The registry's current destruction order (for diagnostics and tests).
    static std::vector<std::type_index> DestructionOrder();

protected:
    // Called by Singletone<T> once the dynamic type is known.
    void SetRegisteredType(std::type_index type);

private:
    std::type_index mType;
};

// Process-wide service of type T, created on first use through Instance().
// A factory may be installed for types whose concrete class is a subclass
// (the application singleton is the game).
template <class T>
class Singletone : public SingletoneBase, public NoCopy {
public:
    using Factory = T* (*)();

    static T& Instance()
    {
        if (!sSelf) {
            T* created = sFactory ? sFactory() : new T();
            (void)created; // the constructor below stored it in sSelf
        }
        // The object is complete by now, so the downcast is valid (it is not
        // while the base constructor runs).
        return *static_cast<T*>(sSelf);
    }

    static bool HasInstance() { return sSelf != nullptr; }
    static void SetFactory(Factory factory) { sFactory = factory; }

protected:
    Singletone()
    {
        sSelf = this;
        SetRegisteredType(std::type_index(typeid(T)));
    }
    ~Singletone() override
    {
        if (sSelf == this) sSelf = nullptr;
    }

private:
    static inline Singletone* sSelf = nullptr;
    static inline Factory sFactory = nullptr;
};

} // namespace base
