#pragma once
#include "platform/core/GameObject.h"
#include "platform/math/MathUtil.h"

namespace game {

/// Turns `transform` by Euler degrees (applied Z, then X, then Y) about its own axes, on top of its
/// current local rotation, as Transform::Rotate does in local space; the result is renormalised.
inline void SpinLocal(platform::Transform& transform, platform::Vec3 eulerDegrees) {
  // A hazard turns every frame for as long as a level lasts: without renormalising, the rounding of
  // each product grows the quaternion by a few tenths of a percent an hour, and the mesh with it.
  transform.Rotate(eulerDegrees);
  transform.localRotation = glm::normalize(transform.localRotation);
}

}  // namespace game
