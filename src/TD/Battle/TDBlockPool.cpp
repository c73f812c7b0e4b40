#include "TD/Battle/TDBlockPool.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kStep = 16;      // the heap's own alignment: every block stays aligned
constexpr std::size_t kClasses = 32;   // blocks up to 512 bytes
// Blocks taken from the heap at once when a list runs dry: at least this
// many, and half as many as the class holds already, so that a field that is
// still growing asks the heap a few times in all.
constexpr std::size_t kFirstChunk = 64;

struct FreeBlock {
    FreeBlock* next;
};

// No destructor: an object may still end while the program's statics are
// torn down, after a thread's own objects are gone; the kept chunks are the
// heap's again when the process ends.
struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    // The blocks of the chunk taken when the class last ran dry that were
    // never handed out, [fresh, freshEnd): handed out in order, so that a
    // battle growing past what it reserved neither stalls to link a whole
    // chunk nor touches pages before it uses them.
    char* fresh[kClasses] = {};
    char* freshEnd[kClasses] = {};
    std::size_t owned[kClasses] = {};   // blocks taken from the heap
};

thread_local FreeLists tLists;

std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / kStep;
}

std::size_t BlockSize(std::size_t kind)
{
    return (kind + 1) * kStep;
}

// A chunk of `count` blocks of a class. Chunks stay with the pool for the
// life of the process.
char* TakeChunk(std::size_t kind, std::size_t count)
{
    tLists.owned[kind] += count;
    return static_cast<char*>(::operator new(BlockSize(kind) * count));
}

} // namespace

void* TDBlockPool::Allocate(std::size_t size)
{
    const std::size_t kind = ClassOf(size);
    if (!kPooled || kind >= kClasses) return ::operator new(size);
    FreeBlock*& head = tLists.heads[kind];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    char*& fresh = tLists.fresh[kind];
    if (fresh == tLists.freshEnd[kind]) {
        const std::size_t count = std::max(kFirstChunk, tLists.owned[kind] / 2);
        fresh = TakeChunk(kind, count);
        tLists.freshEnd[kind] = fresh + BlockSize(kind) * count;
    }
    void* block = fresh;
    fresh += BlockSize(kind);
    return block;
}

void TDBlockPool::Release(void* block, std::size_t size) noexcept
{
    if (!block) return;
    const std::size_t kind = ClassOf(size);
    if (!kPooled || kind >= kClasses) {
        ::operator delete(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = tLists.heads[kind];
    tLists.heads[kind] = freed;
}

void TDBlockPool::Reserve(std::size_t size, std::size_t count)
{
    const std::size_t kind = ClassOf(size);
    if (!kPooled || kind >= kClasses || tLists.owned[kind] >= count) return;
    // Linked into the free list at once, which touches every page of the
    // chunk now rather than in the frames that first use its blocks.
    const std::size_t added = count - tLists.owned[kind];
    const std::size_t blockSize = BlockSize(kind);
    char* chunk = TakeChunk(kind, added);
    FreeBlock*& head = tLists.heads[kind];
    for (std::size_t i = added; i-- > 0;) {
        FreeBlock* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = head;
        head = block;
    }
}
