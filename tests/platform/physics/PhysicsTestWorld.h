#pragma once
// A small physics scene for tests: shape helpers, stepping at the game's fixed rate, and a log of
// every event seen so far.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace platform::testing_physics {

inline constexpr float kStep = 1.0f / 60.0f;

class PhysicsTestWorld : public ::testing::Test {
 protected:
  explicit PhysicsTestWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f}) : world(gravity) {}

  ColliderId Box(glm::vec3 position, glm::vec3 size, bool trigger = false, int layer = 0) {
    ColliderDesc desc;
    desc.shape.kind = ShapeKind::Box;
    desc.shape.size = size;
    desc.position = position;
    desc.isTrigger = trigger;
    desc.layer = layer;
    return world.AddCollider(desc);
  }

  // A dynamic ball of 1 kg unless asked otherwise.
  ColliderId Ball(glm::vec3 position, float radius = 0.5f, float mass = 1.0f) {
    ColliderDesc desc;
    desc.shape.kind = ShapeKind::Sphere;
    desc.shape.radius = radius;
    desc.position = position;
    const ColliderId id = world.AddCollider(desc);
    world.AddBody(id, mass, false);
    return id;
  }

  void StepOnce() {
    world.Step(kStep);
    log.insert(log.end(), world.Events().begin(), world.Events().end());
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) StepOnce();
  }

  // Events of `kind` between x and y in the whole log, in either order.
  int Count(PhysicsEventKind kind, ColliderId x, ColliderId y) const {
    int n = 0;
    for (const PhysicsEvent& e : log) {
      if (e.kind == kind && ((e.a == x && e.b == y) || (e.a == y && e.b == x))) ++n;
    }
    return n;
  }

  static bool Has(const std::vector<PhysicsEvent>& events, PhysicsEventKind kind, ColliderId x, ColliderId y) {
    for (const PhysicsEvent& e : events) {
      if (e.kind == kind && ((e.a == x && e.b == y) || (e.a == y && e.b == x))) return true;
    }
    return false;
  }

  PhysicsWorld world;
  std::vector<PhysicsEvent> log;
};

}  // namespace platform::testing_physics
