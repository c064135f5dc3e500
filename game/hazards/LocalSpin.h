#pragma once
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/MathUtil.h"

namespace game {

/// Turns `transform` by Euler degrees (applied Z, then X, then Y) about its own axes, on top of its
/// current local rotation, as Transform::Rotate does in local space; the result is renormalised and
/// written once.
inline void SpinLocal(platform::Transform& transform, platform::Vec3 eulerDegrees) {
  // A hazard turns every frame for as long as a level lasts: without renormalising, the rounding of
  // each product grows the quaternion by a few tenths of a percent an hour, and the mesh with it.
  const platform::Quat q = platform::TurnedLocal(transform.LocalRotation(), eulerDegrees);
  const float n2 = glm::dot(q, q);
  // Near unit length one Newton step for 1/|q| (no root, no division) brings it back to within
  // rounding; a quaternion far from it (as authored) takes the full normalisation.
  transform.SetLocalRotation(std::fabs(n2 - 1.0f) < 1e-3f ? q * ((3.0f - n2) * 0.5f) : glm::normalize(q));
}

}  // namespace game
