#pragma once
// The test binary's allocation counter (operator new and Bullet's allocator), for steady-frame tests.
namespace platform::testing_physics {

/// Starts or stops counting allocations.
void CountAllocations(bool on);
/// Allocations counted so far, while counting was on.
int AllocationsCounted();

}  // namespace platform::testing_physics
