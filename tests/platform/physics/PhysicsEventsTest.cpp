// Contact and trigger events: once per begin and end, on the step where the shapes meet or part.
#include <string>

#include "PhysicsTestWorld.h"

namespace platform {
namespace {

using testing_physics::PhysicsTestWorld;
using Kind = PhysicsEventKind;

class PhysicsEventsTest : public PhysicsTestWorld {};

struct FallingShape {
  std::string name;
  ShapeDesc shape;
  glm::vec3 scale;
  float halfHeight;          // of the scaled shape, to know when it overlaps the zone
  float centreAbovePivot = 0;  // where the shape's middle sits above the collider's position
};

class TriggerFallTest : public PhysicsTestWorld, public ::testing::WithParamInterface<FallingShape> {};

// A shape falls through a trigger slab whose top is at y = 0.5 and bottom at y = -0.5.
TEST_P(TriggerFallTest, EntersAndExitsOnceOnTheStepsTheShapesMeetAndPart) {
  const FallingShape& c = GetParam();
  const ColliderId zone = Box({0, 0, 0}, {4, 1, 4}, true);
  ColliderDesc desc;
  desc.shape = c.shape;
  desc.scale = c.scale;
  desc.position = {0, 3, 0};
  const ColliderId faller = world.AddCollider(desc);
  world.AddBody(faller, 2.0f, false);

  int enterStep = -1;
  int exitStep = -1;
  float previousY = world.GetPosition(faller).y + c.centreAbovePivot;
  for (int step = 0; step < 120; ++step) {
    StepOnce();
    const float y = world.GetPosition(faller).y + c.centreAbovePivot;
    if (Has(world.Events(), Kind::TriggerEnter, zone, faller)) {
      enterStep = step;
      EXPECT_LT(y - c.halfHeight, 0.5f);
      EXPECT_GE(previousY - c.halfHeight, 0.5f) << "the enter came a step late";
    }
    if (Has(world.Events(), Kind::TriggerExit, zone, faller)) {
      exitStep = step;
      EXPECT_LT(y + c.halfHeight, -0.5f);
      EXPECT_GE(previousY + c.halfHeight, -0.5f) << "the exit came a step late";
    }
    previousY = y;
  }
  EXPECT_GE(enterStep, 0);
  EXPECT_GT(exitStep, enterStep);
  EXPECT_EQ(Count(Kind::TriggerEnter, zone, faller), 1);
  EXPECT_EQ(Count(Kind::TriggerExit, zone, faller), 1);
  EXPECT_EQ(Count(Kind::ContactBegin, zone, faller), 0);
  // The zone did not slow the fall: after two seconds of free fall from rest.
  EXPECT_NEAR(world.GetVelocity(faller).y, -9.81f * 2.0f, 0.1f);
}

ShapeDesc Shape(ShapeKind kind, glm::vec3 size, float radius, float height) {
  ShapeDesc s;
  s.kind = kind;
  s.size = size;
  s.radius = radius;
  s.height = height;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerFallTest,
    ::testing::Values(FallingShape{"Sphere", Shape(ShapeKind::Sphere, {1, 1, 1}, 0.5f, 0), {1, 1, 1}, 0.5f},
                      FallingShape{"ScaledSphere", Shape(ShapeKind::Sphere, {1, 1, 1}, 0.5f, 0), {2, 1, 1}, 1.0f},
                      FallingShape{"Box", Shape(ShapeKind::Box, {1, 0.6f, 1}, 0, 0), {1, 1, 1}, 0.3f},
                      FallingShape{"Capsule", Shape(ShapeKind::Capsule, {1, 1, 1}, 0.3f, 1.6f), {1, 1, 1}, 0.8f},
                      FallingShape{"OffsetBox", [] {
                                     ShapeDesc s = Shape(ShapeKind::Box, {1, 1, 1}, 0, 0);
                                     s.center = {0, -0.5f, 0};  // pivot at the top face
                                     return s;
                                   }(),
                                   {1, 1, 1}, 0.5f, -0.5f}),
    [](const auto& info) { return info.param.name; });

struct LandingShape {
  std::string name;
  ShapeDesc shape;
  glm::quat rotation;
  float halfHeight;  // as it lies
};

class LandingTest : public PhysicsTestWorld, public ::testing::WithParamInterface<LandingShape> {};

// Dropped with its bottom 1.5 m above the ground, it lands, rests, is thrown up and lands again.
TEST_P(LandingTest, BeginsOnceWhileRestingAndEndsOnceWhenThrownOff) {
  const LandingShape& c = GetParam();
  const ColliderId ground = Box({0, -0.5f, 0}, {10, 1, 10});
  ColliderDesc desc;
  desc.shape = c.shape;
  desc.rotation = c.rotation;
  desc.position = {0, 1.5f + c.halfHeight, 0};
  const ColliderId body = world.AddCollider(desc);
  world.AddBody(body, 1.0f, false);
  Run(2.0f);  // lands and comes to rest
  ASSERT_EQ(Count(Kind::ContactBegin, ground, body), 1);
  EXPECT_EQ(Count(Kind::ContactEnd, ground, body), 0);
  const PhysicsEvent& begin = log.front();
  EXPECT_EQ(begin.a, ground);  // the lower id comes first
  EXPECT_EQ(begin.b, body);
  EXPECT_NEAR(begin.point.y, 0.0f, 0.05f);
  // It met the ground at about sqrt(2 g 1.5) = 5.4 m/s; a is the ground, so a - b points up.
  EXPECT_NEAR(begin.relativeVelocity.y, 5.4f, 0.3f);
  EXPECT_NEAR(world.GetPosition(body).y, c.halfHeight, 0.02f);

  Run(3.0f);  // resting on the ground, asleep at the end, reports nothing more
  EXPECT_EQ(Count(Kind::ContactBegin, ground, body), 1);
  EXPECT_EQ(Count(Kind::ContactEnd, ground, body), 0);

  world.SetVelocity(body, {0, 4, 0});
  Run(0.5f);
  EXPECT_EQ(Count(Kind::ContactEnd, ground, body), 1);
  Run(1.5f);  // back down again
  EXPECT_EQ(Count(Kind::ContactBegin, ground, body), 2);
  EXPECT_EQ(Count(Kind::ContactEnd, ground, body), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LandingTest,
    ::testing::Values(LandingShape{"Ball", Shape(ShapeKind::Sphere, {1, 1, 1}, 0.5f, 0), glm::quat{1, 0, 0, 0}, 0.5f},
                      LandingShape{"Crate", Shape(ShapeKind::Box, {1, 1, 1}, 0, 0), glm::quat{1, 0, 0, 0}, 0.5f},
                      LandingShape{"LyingCapsule", Shape(ShapeKind::Capsule, {1, 1, 1}, 0.3f, 1.6f),
                                   glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 0, 1}), 0.3f}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsEventsTest, RemovingDropsPendingEventsAndReportsNoEnd) {
  const ColliderId ground = Box({0, -0.5f, 0}, {10, 1, 10});
  const ColliderId ball = Ball({0, 2, 0});
  const ColliderId zone = Box({3, 3, 0}, {1, 1, 1}, true);
  const ColliderId visitor = Ball({3, 3, 0});  // inside the zone from the start
  world.SetUseGravity(visitor, false);
  while (!Has(world.Events(), Kind::ContactBegin, ground, ball) && log.size() < 10) StepOnce();
  ASSERT_TRUE(Has(world.Events(), Kind::ContactBegin, ground, ball));
  ASSERT_TRUE(Has(log, Kind::TriggerEnter, zone, visitor));

  world.RemoveCollider(ball);  // in the step it landed: its begin is no longer pending
  EXPECT_FALSE(Has(world.Events(), Kind::ContactBegin, ground, ball));
  EXPECT_FALSE(world.Exists(ball));
  world.RemoveCollider(zone);
  log.clear();
  Run(1.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(world.Exists(visitor));
}

TEST_F(PhysicsEventsTest, SwitchingTheGroundToATriggerLetsTheBallFallThrough) {
  const ColliderId ground = Box({0, -0.5f, 0}, {10, 1, 10});
  const ColliderId ball = Ball({0, 1, 0});
  Run(1.0f);
  ASSERT_EQ(Count(Kind::ContactBegin, ground, ball), 1);

  world.SetTrigger(ground, true);
  EXPECT_TRUE(world.IsTrigger(ground));
  Run(1.5f);
  EXPECT_EQ(Count(Kind::ContactEnd, ground, ball), 1);
  EXPECT_EQ(Count(Kind::TriggerEnter, ground, ball), 1);
  EXPECT_EQ(Count(Kind::TriggerExit, ground, ball), 1);
  EXPECT_LT(world.GetPosition(ball).y, -1.5f);

  // Solid again, with the ball gone below: nothing to report, and a new ball lands on it.
  world.SetTrigger(ground, false);
  const ColliderId second = Ball({0, 1, 0});
  Run(1.0f);
  EXPECT_EQ(Count(Kind::ContactBegin, ground, ball), 1);
  EXPECT_EQ(Count(Kind::ContactBegin, ground, second), 1);
  EXPECT_NEAR(world.GetPosition(second).y, 0.5f, 0.02f);
}

class MovedIntoTriggerTest : public PhysicsTestWorld, public ::testing::WithParamInterface<bool> {};

// A capsule moved by script (a kinematic body, or a plain collider as the game's player is) walks
// through a finish zone spanning x = 9..11, then is teleported into it and out again.
TEST_P(MovedIntoTriggerTest, EntersOnTheStepItReachesTheZone) {
  const bool kinematicBody = GetParam();
  const ColliderId finish = Box({10, 1, 0}, {2, 2, 2}, true);
  ColliderDesc desc;
  desc.shape.kind = ShapeKind::Capsule;
  desc.shape.radius = 0.5f;
  desc.shape.height = 2.0f;
  desc.position = {6, 1, 0};
  const ColliderId player = world.AddCollider(desc);
  if (kinematicBody) world.AddBody(player, 70.0f, true);
  const ColliderId floor = Box({10, -0.25f, 0}, {4, 1, 4});  // overlaps the zone but never moves

  for (float x = 6.0f; x < 13.0f; x += 0.3f) {
    world.SetPose(player, {x, 1, 0}, glm::quat{1, 0, 0, 0});
    StepOnce();
    const bool overlapping = x + 0.5f > 9.0f && x - 0.5f < 11.0f;
    const bool entered = Has(world.Events(), Kind::TriggerEnter, finish, player);
    const bool exited = Has(world.Events(), Kind::TriggerExit, finish, player);
    EXPECT_EQ(entered, overlapping && x - 0.3f + 0.5f <= 9.0f) << "x = " << x;
    EXPECT_EQ(exited, !overlapping && x - 0.3f - 0.5f < 11.0f && x - 0.3f + 0.5f > 9.0f) << "x = " << x;
  }
  EXPECT_EQ(Count(Kind::TriggerEnter, finish, player), 1);
  EXPECT_EQ(Count(Kind::TriggerExit, finish, player), 1);

  world.SetPose(player, {10, 1, 0}, glm::quat{1, 0, 0, 0});  // teleported into the finish
  StepOnce();
  EXPECT_TRUE(Has(world.Events(), Kind::TriggerEnter, finish, player));
  Run(0.5f);
  world.SetPose(player, {30, 1, 0}, glm::quat{1, 0, 0, 0});
  StepOnce();
  EXPECT_TRUE(Has(world.Events(), Kind::TriggerExit, finish, player));
  EXPECT_EQ(Count(Kind::TriggerEnter, finish, player), 2);
  EXPECT_EQ(Count(Kind::TriggerExit, finish, player), 2);
  EXPECT_EQ(Count(Kind::TriggerEnter, finish, floor), 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, MovedIntoTriggerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "KinematicBody" : "PlainCollider"; });

TEST_F(PhysicsEventsTest, KinematicBodyPushesADynamicOne) {
  const ColliderId pusher = Box({0, 0.5f, 0}, {1, 1, 1});
  world.AddBody(pusher, 10.0f, true);
  const ColliderId crate = Ball({1.6f, 0.5f, 0});
  world.SetUseGravity(crate, false);
  for (int i = 1; i <= 30; ++i) {
    world.SetPose(pusher, {0.05f * static_cast<float>(i), 0.5f, 0}, glm::quat{1, 0, 0, 0});
    StepOnce();
  }
  EXPECT_EQ(Count(Kind::ContactBegin, pusher, crate), 1);
  EXPECT_GT(world.GetPosition(crate).x, 2.0f);
  EXPECT_NEAR(world.GetPosition(pusher).x, 1.5f, 1e-4f);  // a kinematic body goes only where it is put
}

TEST_F(PhysicsEventsTest, AColliderPlacedAgainstASleepingBodyWakesIt) {
  const ColliderId ground = Box({0, -0.5f, 0}, {10, 1, 10});
  const ColliderId ball = Ball({0, 0.5f, 0});
  const ColliderId wall = Box({-5, 1, 0}, {1, 2, 4});
  Run(4.0f);  // long enough to fall asleep
  world.SetPose(wall, {-0.9f, 1, 0}, glm::quat{1, 0, 0, 0});  // 0.1 m into the ball
  Run(0.5f);
  EXPECT_EQ(Count(Kind::ContactBegin, wall, ball), 1);
  EXPECT_GT(world.GetPosition(ball).x, 0.05f);
  EXPECT_EQ(Count(Kind::ContactBegin, wall, ground), 0);  // scenery against scenery stays quiet
}

// A body at rest falls asleep and the broadphase files it with the scenery; its pairs keep.
TEST_F(PhysicsEventsTest, ABodyAsleepInsideAZoneStaysInsideUntilItLeaves) {
  const ColliderId ground = Box({0, -0.5f, 0}, {10, 1, 10});
  const ColliderId zone = Box({0, 1, 0}, {3, 2, 3}, true);
  const ColliderId ball = Ball({0, 0.5f, 0});
  Run(6.0f);  // asleep for seconds on the ground, inside the zone
  ASSERT_TRUE(world.AwakeBodies().empty());
  ASSERT_EQ(Count(Kind::TriggerEnter, zone, ball), 1);
  EXPECT_EQ(Count(Kind::TriggerExit, zone, ball), 0);
  EXPECT_EQ(Count(Kind::ContactEnd, ground, ball), 0);
  const ColliderId late = Box({0, 0.5f, 0}, {1, 1, 1}, true);  // a zone made around the sleeper
  Run(0.5f);
  EXPECT_EQ(Count(Kind::TriggerEnter, late, ball), 1);
  world.SetVelocity(ball, {8, 0, 0});  // rolled out of both
  Run(1.0f);
  EXPECT_EQ(Count(Kind::TriggerExit, zone, ball), 1);
  EXPECT_EQ(Count(Kind::TriggerExit, late, ball), 1);
  EXPECT_EQ(Count(Kind::TriggerEnter, zone, ball), 1);
}

enum class IgnoredKind { Solid, Trigger };

class IgnoredPairTest : public PhysicsTestWorld, public ::testing::WithParamInterface<IgnoredKind> {};

TEST_P(IgnoredPairTest, PassesThroughAndReportsNothing) {
  const bool trigger = GetParam() == IgnoredKind::Trigger;
  const ColliderId slab = Box({0, -0.5f, 0}, {4, 1, 4}, trigger);
  const ColliderId ghost = Ball({0, 2, 0});
  const ColliderId other = Ball({1.2f, 2, 0});  // lands on (or passes) the same slab as usual
  world.IgnorePair(ghost, slab);
  Run(2.0f);
  EXPECT_LT(world.GetPosition(ghost).y, -3.0f);
  for (const PhysicsEvent& e : log) {
    EXPECT_FALSE((e.a == slab && e.b == ghost) || (e.a == ghost && e.b == slab));
  }
  EXPECT_EQ(Count(trigger ? Kind::TriggerEnter : Kind::ContactBegin, slab, other), 1);
  if (!trigger) {
    EXPECT_NEAR(world.GetPosition(other).y, 0.5f, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, IgnoredPairTest, ::testing::Values(IgnoredKind::Solid, IgnoredKind::Trigger),
                         [](const auto& info) { return info.param == IgnoredKind::Solid ? "Solid" : "Trigger"; });

TEST_F(PhysicsEventsTest, NoLongerIgnoringAPairInsideATriggerEntersAtOnce) {
  const ColliderId zone = Box({0, 0, 0}, {4, 4, 4}, true);
  const ColliderId visitor = Ball({0, 0, 0});
  world.SetUseGravity(visitor, false);
  world.IgnorePair(zone, visitor);
  Run(0.5f);
  EXPECT_TRUE(log.empty());
  world.IgnorePair(zone, visitor, false);
  StepOnce();
  EXPECT_TRUE(Has(world.Events(), Kind::TriggerEnter, zone, visitor));
  // Ignoring it again while inside parts them silently, like a removal.
  world.IgnorePair(visitor, zone);
  Run(0.5f);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PhysicsEventsTest, EventsComeEndsFirstThenBeginsByAscendingPair) {
  const ColliderId ground = Box({0, -0.5f, 0}, {20, 1, 20});
  std::vector<ColliderId> balls;
  for (int i = 0; i < 4; ++i) balls.push_back(Ball({static_cast<float>(i) * 2.0f - 3.0f, 0.5f, 0}));
  StepOnce();
  ASSERT_EQ(world.Events().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(world.Events()[static_cast<std::size_t>(i)].a, ground);
    EXPECT_EQ(world.Events()[static_cast<std::size_t>(i)].b, balls[static_cast<std::size_t>(i)]);
  }
  // Two are lifted away and a zone appears around another, all before the same step; the zone also
  // overlaps the ground, which never moves, so that pair stays quiet.
  world.SetPose(balls[3], {3, 10, 0}, glm::quat{1, 0, 0, 0});
  world.SetPose(balls[1], {-1, 10, 0}, glm::quat{1, 0, 0, 0});
  const ColliderId zone = Box({-3, 0.5f, 0}, {1.5f, 1.5f, 1.5f}, true);
  StepOnce();
  std::vector<PhysicsEvent> seen(log.begin() + 4, log.end());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, Kind::ContactEnd);
  EXPECT_EQ(seen[0].b, balls[1]);
  EXPECT_EQ(seen[1].kind, Kind::ContactEnd);
  EXPECT_EQ(seen[1].b, balls[3]);
  EXPECT_EQ(seen[2].kind, Kind::TriggerEnter);
  EXPECT_EQ(seen[2].a, balls[0]);
  EXPECT_EQ(seen[2].b, zone);
}

}  // namespace
}  // namespace platform
