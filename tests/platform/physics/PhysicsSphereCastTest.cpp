// Sphere sweeps: the ball stops where its surface first touches, against flat faces and edges alike,
// and bad input finds nothing.
#include <cmath>
#include <limits>
#include <string>

#include "PhysicsTestWorld.h"

namespace platform {
namespace {

using testing_physics::PhysicsTestWorld;

struct SweepCase {
  std::string name;
  glm::vec3 origin;
  glm::vec3 direction;
  float radius;
  float maxDistance;
  bool hits;
  float distance;  // of the centre when it touches
};

class SphereCastTest : public PhysicsTestWorld, public ::testing::WithParamInterface<SweepCase> {
 protected:
  SphereCastTest() {
    wall = Box({5, 0, 0}, {1, 4, 4}, false);  // faces at x = 4.5 and 5.5
    Box({0, 0, 8}, {1, 1, 1}, true);          // a trigger, which the sweep passes through
  }
  ColliderId wall = kNoCollider;
};

TEST_P(SphereCastTest, StopsShortOfWhatItMeets) {
  const SweepCase& c = GetParam();
  const auto hit = world.SphereCast(c.origin, c.radius, c.direction, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.hits);
  if (!c.hits) return;
  EXPECT_EQ(hit->collider, wall);
  EXPECT_NEAR(hit->distance, c.distance, 0.02f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCastTest,
    ::testing::Values(SweepCase{"FaceOn", {0, 0, 0}, {1, 0, 0}, 0.5f, 10, true, 4.0f},
                      SweepCase{"ThinBall", {0, 0, 0}, {2, 0, 0}, 0.1f, 10, true, 4.4f},
                      // A ray 0.3 m past the wall's edge misses; a ball of 0.5 m still catches the edge.
                      SweepCase{"GrazesTheEdge", {0, 2.3f, 0}, {1, 0, 0}, 0.5f, 10, true, 4.5f - std::sqrt(0.25f - 0.09f)},
                      SweepCase{"ShortOfReach", {0, 0, 0}, {1, 0, 0}, 0.5f, 3.5f, false, 0},
                      SweepCase{"AwayFromIt", {0, 0, 0}, {-1, 0, 0}, 0.5f, 10, false, 0},
                      SweepCase{"ThroughTheTrigger", {0, 0, 6}, {0, 0, 1}, 0.5f, 5, false, 0},
                      SweepCase{"StartsInside", {4.7f, 0, 0}, {-1, 0, 0}, 0.5f, 10, true, 0.0f},
                      SweepCase{"ZeroRadius", {0, 0, 0}, {1, 0, 0}, 0.0f, 10, false, 0},
                      SweepCase{"NaNRadius", {0, 0, 0}, {1, 0, 0}, kNaN, 10, false, 0},
                      SweepCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 0.5f, 10, false, 0},
                      SweepCase{"NaNOrigin", {kNaN, 0, 0}, {1, 0, 0}, 0.5f, 10, false, 0}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
