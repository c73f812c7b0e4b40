#pragma once
#include <cstddef>

// Recycles the memory of the battlefield's short-lived objects: projectiles
// and the modifiers that hits and areas leave. A crowded field creates and
// ends thousands of them a second; a freed block waits in a list by its size
// for the next object of that size instead of going back to the heap, so a
// field that has reached its working size allocates nothing more for them.
// Blocks come from the heap in chunks and stay with the pool, per thread,
// for the life of the process. Sizes above the largest kept class go to the
// heap as usual. Under the address sanitizer every block goes to the heap,
// so that a use after the end is still caught.
class TDBlockPool {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
#else
    static constexpr bool kPooled = true;
#endif

    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
    // Takes blocks from the heap until the pool holds `count` of the class of
    // `size`, so that a battle that expects that many objects at once asks
    // the heap before it starts rather than while it runs, and touches
    // their memory then.
    static void Reserve(std::size_t size, std::size_t count);
};

// Mixed into a base class with a virtual destructor: every object of the
// hierarchy takes its memory from the pool (the deleting destructor hands
// over the size of the most derived class).
struct TDPooled {
    static void* operator new(std::size_t size) { return TDBlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { TDBlockPool::Release(block, size); }
};
