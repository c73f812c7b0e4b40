#include "TD/Battle/TDBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A freed block serves the next request of its size class, so a field at its
// working size takes nothing more from the heap; blocks stay aligned for any
// object and keep what was written into them until they are freed.
TEST(BlockPoolTest, FreedBlocksServeTheNextObjectsOfTheirSize)
{
    if (!TDBlockPool::kPooled) GTEST_SKIP() << "the address sanitizer build hands every block to the heap";
    std::vector<void*> blocks;
    for (std::size_t size : {1u, 16u, 17u, 100u, 112u, 512u}) {
        void* block = TDBlockPool::Allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        std::memset(block, static_cast<int>(size), size);
        blocks.push_back(block);
    }
    const unsigned char* sixteen = static_cast<const unsigned char*>(blocks[1]);
    EXPECT_EQ(sixteen[15], 16) << "a neighbour's bytes stayed out of the block";

    void* freed = blocks[3];   // 100 bytes: the class of 97 to 112
    TDBlockPool::Release(freed, 100);
    void* reused = TDBlockPool::Allocate(112);
    EXPECT_EQ(reused, freed);
    blocks[3] = reused;
    void* other = TDBlockPool::Allocate(100);
    EXPECT_NE(other, reused) << "a block in use is never handed out twice";
    TDBlockPool::Release(other, 100);
    // A block of another class is not handed out for this one.
    TDBlockPool::Release(blocks[1], 16);
    void* larger = TDBlockPool::Allocate(40);
    EXPECT_NE(larger, blocks[1]);
    TDBlockPool::Release(larger, 40);
    blocks[1] = TDBlockPool::Allocate(16);

    // Past the largest class the heap serves directly.
    void* big = TDBlockPool::Allocate(4096);
    std::memset(big, 1, 4096);
    TDBlockPool::Release(big, 4096);

    const std::size_t sizes[] = {1u, 16u, 17u, 100u, 112u, 512u};
    for (std::size_t i = 0; i < blocks.size(); ++i) TDBlockPool::Release(blocks[i], sizes[i]);
}

} // namespace
