// Ray casts and sphere overlaps: nearest hit, layer masks, triggers only when asked, stable order.
#include <cmath>
#include <limits>
#include <string>

#include "PhysicsTestWorld.h"

namespace platform {
namespace {

using testing_physics::PhysicsTestWorld;

// The query cases below pass these two in as origins, directions, lengths and radii, to pin down
// which non-finite inputs are accepted and which find nothing.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Three unit boxes in a row along +X on layers 1, 2 and 3 (faces at 4.5, 9.5, 14.5), and a trigger
// box in front of them at x = 2 on layer 0.
class RayRowTest : public PhysicsTestWorld {
 protected:
  // The index and the layer differ by one: boxes[i] is centred at x = 5(i + 1) on layer i + 1, so
  // a mask of Bit(3) picks boxes[2], whose near face is at 15 - 0.5 = 14.5.
  RayRowTest() {
    for (int i = 0; i < 3; ++i) boxes[i] = Box({5.0f * static_cast<float>(i + 1), 0, 0}, {1, 1, 1}, false, i + 1);
    // Spans x = 1.5 to 2.5, nearer to the origin than the boxes, so a ray along +X that failed to
    // skip triggers would report this one first.
    zone = Box({2, 0, 0}, {1, 1, 1}, true);
  }
  ColliderId boxes[3]{};
  ColliderId zone = kNoCollider;
};

struct RayCase {
  std::string name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  std::uint32_t mask;
  bool hitTriggers;
  int expected;  // index of the box hit, 3 for the trigger, -1 for none
  float distance;
};

class RayCaseTest : public RayRowTest, public ::testing::WithParamInterface<RayCase> {};

// The point and normal checks assume a ray along +X that meets a face square on. A case with a hit
// in another direction would need its own expectations.
TEST_P(RayCaseTest, HitsTheNearestAcceptedCollider) {
  const RayCase& c = GetParam();
  const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.hitTriggers);
  // Cases that expect no hit leave here, so the distance they carry is never read.
  if (c.expected < 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  // Index 3 lies past the end of boxes and stands for the trigger, so it has to be picked out
  // before the array is indexed.
  const ColliderId expected = c.expected == 3 ? zone : boxes[c.expected];
  EXPECT_EQ(hit->collider, expected);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // With FromBetween the ray starts at x = 7 and travels 2.5, which puts the point on the second
  // box's near face at 9.5.
  EXPECT_NEAR(hit->point.x, c.origin.x + c.distance, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

// The layer must be 0 to 31. The unsigned 1u keeps Bit(31) well defined, and the inverted mask
// ~Bit(n) means every layer but n.
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

INSTANTIATE_TEST_SUITE_P(
    Cases, RayCaseTest,
    ::testing::Values(RayCase{"FirstOfThree", {0, 0, 0}, {1, 0, 0}, 100, kAllLayers, false, 0, 4.5f},
                      RayCase{"MaskSkipsFirst", {0, 0, 0}, {1, 0, 0}, 100, ~Bit(1), false, 1, 9.5f},
                      RayCase{"MaskOnlyLast", {0, 0, 0}, {1, 0, 0}, 100, Bit(3), false, 2, 14.5f},
                      RayCase{"MaskNothing", {0, 0, 0}, {1, 0, 0}, 100, 0, false, -1, 0},
                      RayCase{"TriggerWhenAsked", {0, 0, 0}, {1, 0, 0}, 100, kAllLayers, true, 3, 1.5f},
                      RayCase{"TooShort", {0, 0, 0}, {1, 0, 0}, 4.4f, kAllLayers, false, -1, 0},
                      RayCase{"JustLongEnough", {0, 0, 0}, {1, 0, 0}, 4.6f, kAllLayers, false, 0, 4.5f},
                      RayCase{"UnnormalisedDirection", {0, 0, 0}, {0.25f, 0, 0}, 100, kAllLayers, false, 0, 4.5f},
                      RayCase{"EndlessRay", {0, 0, 0}, {1, 0, 0}, kInf, kAllLayers, false, 0, 4.5f},
                      RayCase{"FromBetween", {7, 0, 0}, {1, 0, 0}, 100, kAllLayers, false, 1, 2.5f},
                      RayCase{"AwayFromThem", {0, 0, 0}, {-1, 0, 0}, 100, kAllLayers, true, -1, 0},
                      RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100, kAllLayers, false, -1, 0},
                      RayCase{"NaNDirection", {0, 0, 0}, {kNaN, 0, 0}, 100, kAllLayers, false, -1, 0},
                      RayCase{"InfiniteDirection", {0, 0, 0}, {kInf, 0, 0}, 100, kAllLayers, false, -1, 0},
                      RayCase{"NaNOrigin", {kNaN, 0, 0}, {1, 0, 0}, 100, kAllLayers, false, -1, 0},
                      RayCase{"NegativeLength", {0, 0, 0}, {1, 0, 0}, -5, kAllLayers, false, -1, 0},
                      RayCase{"ZeroLength", {0, 0, 0}, {1, 0, 0}, 0, kAllLayers, false, -1, 0},
                      RayCase{"NaNLength", {0, 0, 0}, {1, 0, 0}, kNaN, kAllLayers, false, -1, 0}),
    [](const auto& info) { return info.param.name; });

// The ray goes straight up from the origin, clear of the row and its trigger, so the roof is all
// it can meet. Each change is made after the roof has already been queried, and the next ray must
// see it.
TEST_F(RayRowTest, HitCarriesUserValueAndFollowsLayerChanges) {
  ColliderDesc desc;
  desc.position = {0, 5, 0};
  // Needs 48 bits, so a value cut to 32 bits on its way through the hit would show.
  desc.user = 0xfeedbeefcafeull;
  desc.layer = 7;
  const ColliderId roof = world.AddCollider(desc);
  auto hit = world.Raycast({0, 0, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, roof);
  EXPECT_EQ(hit->user, 0xfeedbeefcafeull);
  EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, 10, ~Bit(7)).has_value());
  world.SetLayer(roof, 8);
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, 10, ~Bit(7)).has_value());
  world.SetLayer(roof, 40);  // clamped to the last layer
  // The two masks work as a pair: the first shows the roof is on layer 31, the second that it is
  // on no other layer.
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, 10, Bit(31)).has_value());
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, 10, ~Bit(31)).has_value());
  world.SetTrigger(roof, true);  // queries see it as a trigger now
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, 10).has_value());
  world.SetTrigger(roof, false);
  // Turning the trigger flag on and off must leave the clamped layer as it was.
  EXPECT_EQ(world.GetLayer(roof), 31);
  // The quaternion takes w first, so this is no rotation. The near face is then at 8 - 0.5 = 7.5.
  world.SetPose(roof, {0, 8, 0}, glm::quat{1, 0, 0, 0});
  hit = world.Raycast({0, 0, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

// A new collider enters Bullet's world at the first step or query after it was made. Whatever was
// done to it before that holds as if it had been there all along: each box below is changed once
// before anything looks, then a ray along +Z through x = 0 meets what is left.
TEST_F(RayRowTest, ChangesMadeBeforeTheFirstQueryHold) {
  const glm::quat still{1, 0, 0, 0};
  // Stands in front of the box moved to z = 10, so if the removal were lost, the first ray would
  // stop here at z = 4.5.
  const ColliderId gone = Box({0, 0, 5}, {1, 1, 1});
  world.RemoveCollider(gone);
  const ColliderId moved = Box({9, 0, 0}, {1, 1, 1});
  world.SetPose(moved, {0, 0, 10}, still);
  const ColliderId relayered = Box({0, 0, 20}, {1, 1, 1});
  world.SetLayer(relayered, 6);
  // Hides the fixture's member of the same name for the rest of this test.
  const ColliderId zone = Box({0, 0, 30}, {1, 1, 1});
  world.SetTrigger(zone, true);
  // Spans x = 2 to 3 at first, which the ray misses. At 6 wide it spans -0.5 to 5.5.
  const ColliderId grown = Box({2.5f, 0, 40}, {1, 1, 1});
  ShapeDesc wide;
  wide.size = {6, 1, 1};
  world.SetShape(grown, wide);  // now reaches x = 0
  const ColliderId carried = Box({0, 0, 50}, {1, 1, 1});
  world.AddBody(carried, 1.0f, true);

  // The ray starts off the row's own boxes (they stand along +X at y = 0, z = 0).
  const glm::vec3 forward{0, 0, 1};
  // The first call to this is also the first query of the test, so no step or query may be added
  // above it. A miss becomes kNoCollider, which lets the checks compare plain ids.
  const auto first = [&](float fromZ, std::uint32_t mask, bool triggers) {
    const auto hit = world.Raycast({0, 0, fromZ}, forward, 100, mask, triggers);
    return hit ? hit->collider : kNoCollider;
  };
  EXPECT_EQ(first(2, kAllLayers, false), moved);
  // Starts beyond the moved box, then has to pass the masked box at z = 20 and the trigger at z =
  // 30 before it meets the widened one.
  EXPECT_EQ(first(11, ~Bit(6), false), grown);
  EXPECT_EQ(first(11, Bit(6), false), relayered);
  EXPECT_EQ(first(25, kAllLayers, true), zone);
  EXPECT_EQ(first(25, kAllLayers, false), grown);
  EXPECT_EQ(first(45, kAllLayers, false), carried);
  world.Step(testing_physics::kStep);
  // No two colliders touch, and the box removed early must not leave an event behind either.
  EXPECT_TRUE(world.Events().empty());
  EXPECT_NEAR(world.GetPosition(carried).z, 50.0f, 1e-5f);  // kinematic: stays where it was put
}

// Starts with an empty world, so the expected lists hold only what a test adds itself.
class OverlapTest : public PhysicsTestWorld {};

TEST_F(OverlapTest, ReportsShapesThatOverlapNotJustTheirBounds) {
  const ColliderId touching = Box({1.2f, 1.2f, 0}, {1, 1, 1});  // nearest corner 0.99 m from the centre
  Box({1.3f, 1.3f, 0}, {1, 1, 1});                              // bounds overlap, corner 1.13 m away
  const ColliderId ahead = Box({0, 0, 1.4f}, {1, 1, 1}, false, 4);
  const ColliderId zone = Box({0, 0, 0}, {3, 3, 3}, true);
  const ColliderId ball = Ball({-1.3f, 0, 0});
  std::vector<ColliderId> out{999};  // cleared first
  world.OverlapSphere({0, 0, 0}, 1.0f, out);
  // Results come in the order the colliders were made. The ball counts too, body and all: its
  // surface comes within 1.3 - 0.5 = 0.8 of the centre.
  EXPECT_EQ(out, (std::vector<ColliderId>{touching, ahead, ball}));
  world.OverlapSphere({0, 0, 0}, 1.0f, out, kAllLayers, true);
  EXPECT_EQ(out, (std::vector<ColliderId>{touching, ahead, zone, ball}));
  world.OverlapSphere({0, 0, 0}, 1.0f, out, ~Bit(4));
  EXPECT_EQ(out, (std::vector<ColliderId>{touching, ball}));
  // The list still holds two ids from the call before, so an empty result shows that a refused
  // radius clears it as well.
  for (float radius : {0.0f, -1.0f, kNaN, kInf}) {
    world.OverlapSphere({0, 0, 0}, radius, out);
    EXPECT_TRUE(out.empty()) << radius;
  }
}

// A little course of boxes, triggers and bodies, built the same way every time.
void BuildCourse(PhysicsWorld& w) {
  unsigned seed = 12345;
  // The multiplication wraps at 32 bits by design. The top 24 bits divided by 2^24 give a value
  // from 0 up to but not including 1, which a float holds exactly.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  ColliderDesc ground;
  ground.shape.size = {40, 1, 40};
  ground.position = {0, -0.5f, 0};
  w.AddCollider(ground);
  for (int i = 0; i < 60; ++i) {
    ColliderDesc d;
    d.shape.kind = static_cast<ShapeKind>(i % 3);
    d.shape.size = {0.5f + next(), 0.5f + next(), 0.5f + next()};
    d.position = {next() * 10 - 5, 0.5f + next() * 6, next() * 10 - 5};
    // The fixed 1 in the middle keeps the axis from being zero, which could not be normalised.
    d.rotation = glm::angleAxis(next() * 6.0f, glm::normalize(glm::vec3{next(), 1, next()}));
    d.isTrigger = i % 7 == 0;
    d.layer = i % 4;
    const ColliderId id = w.AddCollider(d);
    // Odd boxes fall as dynamic bodies and even ones stay put. Some triggers, such as number 7,
    // get a body too.
    if (i % 2 == 1) w.AddBody(id, 1.0f + next(), false);
  }
}

TEST_F(OverlapTest, OrderAndEventsMatchAcrossIdenticalWorlds) {
  PhysicsWorld first;
  PhysicsWorld second;
  BuildCourse(first);
  BuildCourse(second);
  std::vector<PhysicsEvent> firstLog;
  std::vector<PhysicsEvent> secondLog;
  for (int i = 0; i < 180; ++i) {
    first.Step(testing_physics::kStep);
    second.Step(testing_physics::kStep);
    // Copied after each step, so the logs cover all 180 steps (3 seconds) in order.
    firstLog.insert(firstLog.end(), first.Events().begin(), first.Events().end());
    secondLog.insert(secondLog.end(), second.Events().begin(), second.Events().end());
  }
  // Fatal on purpose: the loop below indexes both logs by the first one's size.
  ASSERT_EQ(firstLog.size(), secondLog.size());
  // Keeps two empty or nearly empty logs from passing as a match.
  EXPECT_GT(firstLog.size(), 20u);
  for (std::size_t i = 0; i < firstLog.size(); ++i) {
    EXPECT_EQ(firstLog[i].kind, secondLog[i].kind) << i;
    EXPECT_EQ(firstLog[i].a, secondLog[i].a) << i;
    EXPECT_EQ(firstLog[i].b, secondLog[i].b) << i;
  }
  std::vector<ColliderId> a;
  std::vector<ColliderId> b;
  // Each sphere reaches below y = 0, the top of the ground, so there is something to find wherever
  // the bodies have rolled.
  for (const glm::vec3 centre : {glm::vec3{0, 1, 0}, glm::vec3{2, 0.5f, -2}, glm::vec3{-3, 1, 3}}) {
    first.OverlapSphere(centre, 2.5f, a, kAllLayers, true);
    second.OverlapSphere(centre, 2.5f, b, kAllLayers, true);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    // Equal ids are neighbours in a sorted list, so together with the check above this rules out
    // duplicates.
    EXPECT_EQ(std::adjacent_find(a.begin(), a.end()), a.end());
  }
}

}  // namespace
}  // namespace platform
