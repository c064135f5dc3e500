// A steady frame must not touch the heap: Step, Raycast and OverlapSphere on a scene where nothing
// is created or destroyed. Counts both operator new and the blocks Bullet's allocator (the engine's
// pool) takes from the heap.
#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsTestWorld.h"
#include "platform/physics/BulletMemory.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
std::size_t bulletHeapAtStart = 0;

void Count(bool on) {
  if (on == counting.load()) return;
  const auto bulletHeap = static_cast<int>(platform::BulletMemory::HeapAllocations());
  if (on) {
    bulletHeapAtStart = static_cast<std::size_t>(bulletHeap);
  } else {
    allocations.fetch_add(bulletHeap - static_cast<int>(bulletHeapAtStart));
  }
  counting = on;
}

}  // namespace

// The same counter for the other tests of this binary (only one operator new can count).
namespace platform::testing_physics {
void CountAllocations(bool on) { Count(on); }
int AllocationsCounted() {
  const int bulletSoFar =
      counting.load() ? static_cast<int>(BulletMemory::HeapAllocations() - bulletHeapAtStart) : 0;
  return allocations.load() + bulletSoFar;
}
}  // namespace platform::testing_physics

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that this operator new is malloc underneath and warns about the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace platform {
namespace {

using testing_physics::PhysicsTestWorld;

TEST_F(PhysicsTestWorld, SteadyStepsAndQueriesDoNotAllocate) {
  ASSERT_TRUE(BulletMemory::Installed());
  Box({0, -0.5f, 0}, {30, 1, 30});
  for (int i = 0; i < 8; ++i) {
    Box({static_cast<float>(i) * 3 - 12, 1, 6}, {1, 2, 1});
    Box({static_cast<float>(i) * 3 - 12, 1, -6}, {2, 2, 2}, true);  // zones
  }
  std::vector<ColliderId> movers;
  for (int i = 0; i < 8; ++i) {
    // Rolling balls that keep crossing the zones and meeting the posts, so pairs begin and end.
    const ColliderId ball = Ball({static_cast<float>(i) * 3 - 12, 0.5f, 0});
    world.SetVelocity(ball, {0, 0, i % 2 == 0 ? 6.0f : -6.0f});
    movers.push_back(ball);
  }
  ColliderDesc capsule;
  capsule.shape.kind = ShapeKind::Capsule;
  const ColliderId player = world.AddCollider(capsule);
  world.AddBody(player, 70, true);

  std::vector<ColliderId> overlaps;
  overlaps.reserve(64);
  int frame = 0;
  std::size_t eventCount = 0;
  auto frameWork = [&] {
    const float t = static_cast<float>(frame++) * testing_physics::kStep;
    world.SetPose(player, {std::sin(t) * 12, 1, -6}, glm::quat{1, 0, 0, 0});  // through the zones
    for (std::size_t i = 0; i < movers.size(); ++i) {
      // Turn the balls back at the walls of the course.
      const glm::vec3 p = world.GetPosition(movers[i]);
      const glm::vec3 v = world.GetVelocity(movers[i]);
      if (std::fabs(p.z) > 8 && p.z * v.z > 0) world.SetVelocity(movers[i], {v.x, v.y, -v.z});
    }
    world.Step(testing_physics::kStep);
    eventCount += world.Events().size();
    for (int r = 0; r < 20; ++r) {
      world.Raycast({static_cast<float>(r) - 10, 1, -20}, {0, 0, 1}, 40);
    }
    world.OverlapSphere({std::sin(t) * 10, 1, 0}, 3, overlaps, kAllLayers, true);
  };
  for (int i = 0; i < 600; ++i) frameWork();  // warm up: every pool and list at its working size
  eventCount = 0;
  testing_physics::CountAllocations(true);
  for (int i = 0; i < 300; ++i) frameWork();
  testing_physics::CountAllocations(false);
  EXPECT_EQ(testing_physics::AllocationsCounted(), 0);
  EXPECT_GT(eventCount, 10u);  // the frames measured did have pairs beginning and ending
}

}  // namespace
}  // namespace platform
