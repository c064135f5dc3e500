// Bullet's allocator: blocks of every size and alignment Bullet asks for, and small blocks given back
// are handed out again without going to the heap.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <LinearMath/btAlignedAllocator.h>

#include "platform/physics/BulletMemory.h"

namespace platform {
namespace {

TEST(BulletMemory, BlocksAreAlignedWritableAndSmallOnesComeBackFromThePool) {
  ASSERT_TRUE(BulletMemory::Installed());
  struct Ask {
    std::size_t size;
    int alignment;
  };
  // Pooled sizes, the largest pooled size and one past it, big arrays, alignments above the pool's 16.
  const Ask asks[] = {{0, 16}, {1, 1}, {8, 4}, {16, 16}, {17, 16}, {200, 16}, {1024, 16}, {1025, 16},
                      {100000, 16}, {48, 64}, {48, 128}, {3000, 64}};
  for (int round = 0; round < 2; ++round) {
    const std::size_t heapBefore = BulletMemory::HeapAllocations();
    std::vector<void*> blocks;
    for (const Ask& a : asks) {
      void* p = btAlignedAlloc(a.size, a.alignment);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(a.alignment), 0u)
          << a.size << " bytes aligned to " << a.alignment;
      std::memset(p, 0xab, a.size);  // the whole block is ours (the sanitizer build checks)
      blocks.push_back(p);
    }
    for (void* p : blocks) btAlignedFree(p);
    if (round == 1) {
      // The second round takes every pooled block from what the first gave back; only the blocks
      // too large or too aligned for the pool (five of the asks) went to the heap again.
      EXPECT_EQ(BulletMemory::HeapAllocations() - heapBefore, 5u);
    }
  }
  btAlignedFree(nullptr);  // as free() does, nothing
}

}  // namespace
}  // namespace platform
