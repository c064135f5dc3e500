#pragma once
// Counts calls of the global operator new while a scope is open. Test binaries that check steady
// frames for allocations link support/AllocationCounter.cpp, which replaces operator new.
#include <cstddef>

namespace testing_support {

/// Counts heap allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;
  std::size_t Count() const;

 private:
  std::size_t start_;
};

}  // namespace testing_support
