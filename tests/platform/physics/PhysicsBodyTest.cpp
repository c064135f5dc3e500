// Rigid bodies: force modes, the explosion push, and what bad ids and values do (nothing).
#include <cmath>
#include <limits>

#include "PhysicsTestWorld.h"

namespace platform {
namespace {

using testing_physics::kStep;
using testing_physics::PhysicsTestWorld;

class WeightlessTest : public PhysicsTestWorld {
 protected:
  WeightlessTest() : PhysicsTestWorld({0, 0, 0}) {}
};

TEST_F(WeightlessTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, for 10 units pushed on 2 kg
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * kStep},
                        {ForceMode::Acceleration, 10.0f * kStep},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    const ColliderId ball = Ball({0, 0, 0}, 0.5f, 2.0f);
    world.AddForce(ball, {10, 0, 0}, c.mode);
    StepOnce();
    EXPECT_NEAR(world.GetVelocity(ball).x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    StepOnce();  // a force lasts one step only
    EXPECT_NEAR(world.GetVelocity(ball).x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    world.RemoveCollider(ball);
  }
}

TEST_F(WeightlessTest, ExplosionPushesNearBodiesHarderLiftsThemAndSparesThoseOutOfReach) {
  const ColliderId nearBall = Ball({2, 0, 0});
  const ColliderId farBall = Ball({0, 0, -5});
  const ColliderId outside = Ball({12, 0, 0});
  const ColliderId anchored = Box({0, 0, 3}, {1, 1, 1});  // static: never pushed
  for (ColliderId id : {nearBall, farBall, outside, anchored}) {
    world.AddExplosionForce(id, 100.0f, {0, 0, 0}, 10.0f, 1.0f, ForceMode::Impulse);
  }
  const glm::vec3 nearV = world.GetVelocity(nearBall);
  const glm::vec3 farV = world.GetVelocity(farBall);
  // Falling off linearly: 100 * (1 - 2/10) and 100 * (1 - 5/10), on 1 kg.
  EXPECT_NEAR(glm::length(nearV), 80.0f, 1e-3f);
  EXPECT_NEAR(glm::length(farV), 50.0f, 1e-3f);
  // Away from the centre lowered by 1 m: along (2, 1, 0) and (0, 1, -5).
  EXPECT_NEAR(nearV.y / nearV.x, 0.5f, 1e-4f);
  EXPECT_GT(nearV.y, 0.0f);
  EXPECT_NEAR(farV.y / -farV.z, 0.2f, 1e-4f);
  EXPECT_EQ(world.GetVelocity(outside), glm::vec3(0.0f));
  StepOnce();
  EXPECT_EQ(world.GetPosition(outside), glm::vec3(12, 0, 0));
  EXPECT_EQ(world.GetPosition(anchored), glm::vec3(0, 0, 3));
  EXPECT_GT(world.GetPosition(nearBall).y, 0.0f);

  // As a force (the default) it lasts one step: 80 N on 1 kg for 1/60 s.
  const ColliderId fresh = Ball({0, -2, 0});
  world.AddExplosionForce(fresh, 100.0f, {0, 0, 0}, 10.0f);
  StepOnce();
  EXPECT_NEAR(world.GetVelocity(fresh).y, -80.0f * kStep, 1e-4f);
  // No reach at all, and bad values, push nothing.
  const ColliderId still = Ball({0, 5, 0});
  world.AddExplosionForce(still, 100.0f, {0, 0, 0}, 0.0f);
  world.AddExplosionForce(still, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}, 10.0f);
  world.AddExplosionForce(still, 100.0f, {0, 0, 0}, std::numeric_limits<float>::infinity());
  EXPECT_EQ(world.GetVelocity(still), glm::vec3(0.0f));
}

TEST_F(PhysicsTestWorld, ShapeOffsetAndScaleKeepThePivotWhereItWasPut) {
  ColliderDesc desc;
  desc.shape.size = {1, 1, 1};
  desc.shape.center = {0, 0.5f, 0};  // pivot at the bottom face
  desc.position = {3, 0, 0};
  desc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 0, 1});  // the box now lies towards -X
  const ColliderId box = world.AddCollider(desc);
  EXPECT_NEAR(glm::length(world.GetPosition(box) - glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
  auto hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);  // the box spans x = 2..3, its pivot on the far face
  world.SetScale(box, {2, 2, 2});
  EXPECT_NEAR(glm::length(world.GetPosition(box) - glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
  hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsTestWorld, BadIdsAndValuesAreIgnored) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const ColliderId ball = Ball({0, 5, 0});
  const ColliderId removed = Box({0, 0, 0}, {1, 1, 1});
  world.RemoveCollider(removed);
  world.RemoveCollider(removed);
  for (ColliderId id : {kNoCollider, removed, ColliderId{12345}}) {
    EXPECT_FALSE(world.Exists(id));
    world.SetTrigger(id, true);
    world.SetPose(id, {1, 1, 1}, glm::quat{1, 0, 0, 0});
    world.SetScale(id, {2, 2, 2});
    world.SetLayer(id, 3);
    world.AddBody(id, 1, false);
    world.SetKinematic(id, true);
    world.SetVelocity(id, {1, 0, 0});
    world.AddForce(id, {1, 0, 0});
    world.AddExplosionForce(id, 10, {0, 0, 0}, 5);
    world.IgnorePair(id, ball);
    EXPECT_EQ(world.GetPosition(id), glm::vec3(0.0f));
    EXPECT_EQ(world.GetVelocity(id), glm::vec3(0.0f));
    EXPECT_EQ(world.GetUser(id), 0u);
  }
  world.IgnorePair(ball, ball);
  world.SetPose(ball, {kNaN, 0, 0}, glm::quat{1, 0, 0, 0});
  world.SetVelocity(ball, {kNaN, 0, 0});
  world.AddForce(ball, {0, kNaN, 0}, ForceMode::Impulse);
  world.SetScale(ball, {kNaN, 1, 1});
  EXPECT_EQ(world.GetPosition(ball), glm::vec3(0, 5, 0));

  // A step of no time, negative time or NaN moves nothing.
  for (float dt : {0.0f, -kStep, kNaN}) world.Step(dt);
  EXPECT_EQ(world.GetPosition(ball), glm::vec3(0, 5, 0));
  EXPECT_TRUE(world.Events().empty());

  // Nonsense in a description gives a small, working collider.
  ColliderDesc bad;
  bad.shape.kind = static_cast<ShapeKind>(42);
  bad.shape.size = {kNaN, 0, -3};
  bad.position = {kNaN, 0, 0};
  bad.rotation = glm::quat{0, 0, 0, 0};
  bad.layer = 99;
  const ColliderId odd = world.AddCollider(bad);
  ASSERT_TRUE(world.Exists(odd));
  EXPECT_EQ(world.GetLayer(odd), 31);
  world.SetLayer(odd, -4);
  EXPECT_EQ(world.GetLayer(odd), 0);
  EXPECT_EQ(world.GetPosition(odd), glm::vec3(0.0f));
  world.AddBody(odd, -1.0f, false);  // a sound mass instead
  world.Step(kStep);
  EXPECT_TRUE(std::isfinite(world.GetPosition(odd).y));
  EXPECT_LT(world.GetVelocity(odd).y, 0.0f);
}

}  // namespace
}  // namespace platform
