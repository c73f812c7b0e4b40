#include "TD/Battle/TDBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A class that runs dry takes a chunk from the heap and hands its blocks out
// one by one; a reservation links a further chunk. Across both, no block is
// handed out twice and none overlaps another.
TEST(BlockPoolTest, ChunksTakenWhenDryOrReservedHandOutEveryBlockOnce)
{
    if (!TDBlockPool::kPooled) GTEST_SKIP() << "the address sanitizer build hands every block to the heap";
    constexpr std::size_t kSize = 200, kBlock = 208;   // a class of 208-byte blocks
    std::vector<char*> blocks;
    auto take = [&](int count) {
        for (int i = 0; i < count; ++i) {
            char* block = static_cast<char*>(TDBlockPool::Allocate(kSize));
            std::memset(block, 0x5A, kSize);
            blocks.push_back(block);
        }
    };
    take(300);   // several chunks taken as the class runs dry
    TDBlockPool::Reserve(kSize, 1000);
    take(700);
    std::vector<char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), kBlock) << "blocks " << i - 1 << " and " << i;
    for (char* block : blocks) TDBlockPool::Release(block, kSize);
}

} // namespace
