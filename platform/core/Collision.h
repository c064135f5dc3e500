#pragma once
#include "platform/core/Handle.h"
#include "platform/math/MathUtil.h"

namespace platform {

class Collider;

/// A contact between two solid colliders, as the object on one side sees it.
struct Collision {
  Collider* collider = nullptr;      // the other object's collider
  GameObject* gameObject = nullptr;  // the other object
  Vec3 point{0.0f};
  Vec3 relativeVelocity{0.0f};
};

}  // namespace platform
