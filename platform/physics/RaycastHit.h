#pragma once
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/core/GameObject.h"

namespace platform {

/// What Physics::Raycast hit. Valid until the frame ends (the collider may be destroyed after that).
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray
  float distance = 0.0f;  // metres from the ray's origin
  Collider* collider = nullptr;

  /// The hit collider's object, or nullptr for no hit.
  GameObject* gameObject() const { return collider != nullptr ? &collider->gameObject() : nullptr; }
  /// The hit collider's transform, or nullptr for no hit.
  Transform* transform() const { return collider != nullptr ? &collider->transform() : nullptr; }
};

}  // namespace platform
