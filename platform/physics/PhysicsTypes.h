#pragma once
// Plain values that go in and out of the physics world: shapes, collider settings, hits and events.
// Y up, metres, seconds, kilograms.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// Names one collider of one world; 0 is "none", and a world never hands out the same id twice.
using ColliderId = std::uint32_t;
inline constexpr ColliderId kNoCollider = 0;

/// Layers are indices 0..31; query masks carry one bit per layer.
inline constexpr int kPhysicsLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = ~0u;

enum class ShapeKind { Box, Sphere, Capsule };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};  // offset of the shape from the collider's pivot, local, before scale
  glm::vec3 size{1.0f};    // box: full size along each local axis
  float radius = 0.5f;     // sphere and capsule
  float height = 2.0f;     // capsule: total height along local Y, caps included
};

struct ColliderDesc {
  ShapeDesc shape;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  int layer = 0;             // 0..31, clamped
  bool isTrigger = false;    // a trigger reports enter/exit and collides with nothing
  std::uint64_t user = 0;    // handed back in hits and events
  float friction = 0.5f;     // combined by product with the other collider's
  float restitution = 0.0f;  // bounciness, 0..1, combined by product
};

enum class ForceMode {
  Force,           // newtons, spread over the next step
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
  Acceleration,    // metres per second squared over the next step, whatever the mass
};

/// A ray's hit as the physics world reports it; the engine's Physics::Raycast turns it into a RaycastHit.
struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray
  float distance = 0.0f;   // metres along the ray from its origin
  ColliderId collider = kNoCollider;
  std::uint64_t user = 0;
};

enum class PhysicsEventKind { ContactBegin, ContactEnd, TriggerEnter, TriggerExit };

/// One begin or end of a pair; `a` is always the lower id of the two.
struct PhysicsEvent {
  PhysicsEventKind kind = PhysicsEventKind::ContactBegin;
  ColliderId a = kNoCollider;
  ColliderId b = kNoCollider;
  std::uint64_t userA = 0;
  std::uint64_t userB = 0;
  glm::vec3 point{0.0f};             // contacts: where the shapes meet (on an end, where they last met); 0 for triggers
  glm::vec3 relativeVelocity{0.0f};  // velocity of a minus velocity of b; on a contact begin, as they met
};

}  // namespace platform
