// The test binary's global operator new, counting while an AllocationScope is open.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> gOpenScopes{0};
std::atomic<std::size_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (gOpenScopes.load(std::memory_order_relaxed) > 0) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The nothrow forms too, so that every allocation meets the matching release (libraries such as
// Mesa's shader compiler allocate with them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gOpenScopes.load(std::memory_order_relaxed) > 0) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// GCC cannot see that this operator new is malloc underneath and warns about the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace testing_support {

AllocationScope::AllocationScope() : start_(gAllocations.load()) { gOpenScopes.fetch_add(1); }
AllocationScope::~AllocationScope() { gOpenScopes.fetch_sub(1); }
std::size_t AllocationScope::Count() const { return gAllocations.load() - start_; }

}  // namespace testing_support
