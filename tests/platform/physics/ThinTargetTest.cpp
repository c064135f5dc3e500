// Fast shots at thin panes: a shot that crosses a collider within one physics step must still meet it,
// whatever the speed, the pane's thickness, the step length and where in its step the shot starts.
#include <cstdint>
#include <string>

#include "PhysicsSceneTest.h"

namespace platform {
namespace {

using testing_physics::JournalCount;
using testing_physics::PhysicsSceneTest;

struct Shot {
  float speed;      // m/s
  float thickness;  // of the pane, m
  float radius;     // of the shot, m
  int stepsPerSecond;
};

// Where the shot starts, from a seed: anywhere within one step's travel, so that every phase of the
// crossing against the step boundaries is tried.
float StartOffset(std::uint32_t seed, float travelPerStep) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * travelPerStep;
}

TEST_F(PhysicsSceneTest, EveryShotAtAThinPaneHitsItAtAnySpeedStepAndStart) {
  const Shot shots[] = {
      {20, 0.2f, 0.24f, 60},  {60, 0.2f, 0.24f, 60},   {150, 0.2f, 0.05f, 60},  {400, 0.2f, 0.05f, 60},
      {400, 0.02f, 0.05f, 60}, {150, 0.02f, 0.05f, 30}, {400, 0.05f, 0.05f, 30}, {900, 0.2f, 0.1f, 120},
      {60, 0.01f, 0.24f, 50},  {250, 0.2f, 0.24f, 25},
  };
  for (const Shot& s : shots) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("speed " + std::to_string(s.speed) + " thickness " + std::to_string(s.thickness) + " radius " +
                   std::to_string(s.radius) + " steps/s " + std::to_string(s.stepsPerSecond) + " seed " +
                   std::to_string(seed));
      testing_physics::Journal().clear();
      scene = std::make_unique<testing_physics::PhysicsScene>();
      const float dt = 1.0f / static_cast<float>(s.stepsPerSecond);
      scene->world().time().fixedDeltaTime = dt;
      const float start = -10.0f - StartOffset(seed, s.speed * dt);
      scene->Load(R"({"objects": [
        {"name": "Pane", "position": [0, 1, 0], "components": [
          {"type": "BoxCollider", "size": [2, 2, )" + std::to_string(s.thickness) + R"(]}, {"type": "PhysicsProbe"}]},
        {"name": "Shot", "position": [0, 1, )" + std::to_string(start) + R"(], "components": [
          {"type": "SphereCollider", "radius": )" + std::to_string(s.radius) + R"(},
          {"type": "Rigidbody", "mass": 0.05, "useGravity": false}, {"type": "PhysicsProbe"}]}]})");
      scene->Get<Rigidbody>("Shot")->SetVelocity({0, 0, s.speed});
      // Long enough to have gone 10 m past the pane.
      const int steps = static_cast<int>(20.0f / (s.speed * dt)) + 4;
      for (int i = 0; i < steps; ++i) scene->world().Frame(dt);
      EXPECT_EQ(JournalCount("Pane.CollisionEnter(Shot)"), 1);
      EXPECT_EQ(JournalCount("Shot.CollisionEnter(Pane)"), 1);
      EXPECT_LT(scene->Position("Shot").z, 0.5f) << "the shot went through the pane";
    }
  }
}

}  // namespace
}  // namespace platform
