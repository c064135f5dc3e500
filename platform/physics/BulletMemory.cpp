#include "platform/physics/BulletMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ARMY_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ARMY_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ARMY_POISON(p, n) ((void)(p), (void)(n))
#define ARMY_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

// Every block has a 16-byte header in front: its size class (or kHeapBlock) and, for a block straight
// from the heap, how far in front of the block the heap's own pointer lies.
constexpr std::size_t kBlockHeader = 16;
constexpr std::size_t kBlockGranule = 16;
constexpr std::size_t kLargestPooledBlock = 1024;
constexpr std::uint32_t kSizeClasses = kLargestPooledBlock / kBlockGranule;
constexpr std::uint32_t kHeapBlock = 0xffffffffu;

struct BlockHeader {
  std::uint32_t sizeClass;
  std::uint32_t offset;
};
static_assert(sizeof(BlockHeader) <= kBlockHeader);

struct FreeBlock {
  FreeBlock* next;
};

struct BlockPool {
  std::mutex mutex;  // Bullet is stepped on one thread, but nothing forbids a second world elsewhere
  FreeBlock* free[kSizeClasses] = {};
  std::atomic<std::size_t> heapAllocations{0};
};

// Never destroyed: Bullet objects in statics may give their memory back after every destructor ran.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

BlockHeader* HeaderOf(void* block) { return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kBlockHeader); }

void* BulletAllocate(std::size_t size, int alignment) {
  BlockPool& pool = Pool();
  const std::size_t align = static_cast<std::size_t>(std::max(alignment, 1));
  if (align <= kBlockGranule && size <= kLargestPooledBlock) {
    const auto sizeClass = static_cast<std::uint32_t>((std::max<std::size_t>(size, 1) + kBlockGranule - 1) / kBlockGranule - 1);
    {
      const std::lock_guard<std::mutex> lock(pool.mutex);
      if (FreeBlock* block = pool.free[sizeClass]) {
        ARMY_UNPOISON(block + 1, (sizeClass + 1) * kBlockGranule - sizeof(FreeBlock));
        pool.free[sizeClass] = block->next;
        return block;
      }
    }
    // malloc's blocks are 16-byte aligned, and so is what follows the header.
    char* raw = static_cast<char*>(std::malloc(kBlockHeader + (sizeClass + 1) * kBlockGranule));
    if (raw == nullptr) return nullptr;
    pool.heapAllocations.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<BlockHeader*>(raw) = {sizeClass, 0};
    return raw + kBlockHeader;
  }
  char* raw = static_cast<char*>(std::malloc(size + align + kBlockHeader));
  if (raw == nullptr) return nullptr;
  pool.heapAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto start = reinterpret_cast<std::uintptr_t>(raw) + kBlockHeader;
  char* block = raw + ((start + align - 1) / align * align - reinterpret_cast<std::uintptr_t>(raw));
  *HeaderOf(block) = {kHeapBlock, static_cast<std::uint32_t>(block - raw)};
  return block;
}

void BulletFree(void* block) {
  if (block == nullptr) return;
  const BlockHeader header = *HeaderOf(block);
  if (header.sizeClass == kHeapBlock) {
    std::free(static_cast<char*>(block) - header.offset);
    return;
  }
  BlockPool& pool = Pool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[header.sizeClass];
  pool.free[header.sizeClass] = freed;
  // The link stays readable, so that the leak checker still finds every block kept on the list.
  ARMY_POISON(freed + 1, (header.sizeClass + 1) * kBlockGranule - sizeof(FreeBlock));
}

// Before main, so that no block Bullet holds came from another allocator.
const bool kBulletMemoryInstalled = [] {
  btAlignedAllocSetCustomAligned(&BulletAllocate, &BulletFree);
  return true;
}();

}  // namespace

std::size_t BulletMemory::HeapAllocations() { return Pool().heapAllocations.load(std::memory_order_relaxed); }

bool BulletMemory::Installed() { return kBulletMemoryInstalled; }

}  // namespace platform
