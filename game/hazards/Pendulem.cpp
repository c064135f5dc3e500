#include "game/hazards/Pendulem.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

namespace {

// Normalised linear interpolation of two rotations, t in [0, 1], without choosing a hemisphere:
// the sign of `b` decides which way round the path goes.
platform::Quat Nlerp(platform::Quat a, platform::Quat b, float t) {
  const platform::Quat q = a * (1.0f - t) + b * t;
  const float lengthSquared = glm::dot(q, q);
  // Only opposite quaternions (one rotation, both signs) cancel, half-way: either is the answer.
  if (!(lengthSquared > 1e-12f)) return a;
  return q * (1.0f / std::sqrt(lengthSquared));
}

}  // namespace

platform::Quat Pendulem::SwingRotation(platform::Quat rotation, float degrees) {
  const platform::Vec3 e = platform::EulerAngles(rotation);
  float z = e.z + degrees;
  if (z > 180.0f) z -= 360.0f;
  else if (z < -180.0f) z += 360.0f;
  return platform::Euler(platform::Vec3(e.x, e.y, z));
}

void Pendulem::Start() {
  const platform::Quat placed = transform().Rotation();
  start1 = SwingRotation(placed, angle1);
  end1 = SwingRotation(placed, -angle1);
  // Wrapping one extreme's angle by 360 degrees and not the other's flips the sign of one quaternion
  // (the same rotation). The interpolation below would then swing the far way round, upside down;
  // giving both the sign of the rest rotation keeps the swing passing through where it was placed.
  const platform::Vec3 e = platform::EulerAngles(placed);
  const platform::Quat rest = platform::Euler(e);
  if (glm::dot(start1, rest) * glm::dot(end1, rest) < 0.0f) end1 = -end1;
}

void Pendulem::FixedUpdate() {
  start_time += platform::Time::fixedDeltaTime();
  const float factor = (std::sin(start_time * speed + std::numbers::pi_v<float> / 2.0f) + 1.0f) / 2.0f;
  transform().SetRotation(Nlerp(start1, end1, factor));
}

void Pendulem::starttimer() { start_time = 0.0f; }

void Pendulem::Describe(platform::TypeBuilder<Pendulem>& t) {
  t.Field<&Pendulem::start1>("start1")
      .Field<&Pendulem::end1>("end1")
      .Field<&Pendulem::angle1>("angle1")
      .Field<&Pendulem::speed>("speed")
      .Field<&Pendulem::start_time>("start_time")
      .Op<&Pendulem::starttimer>("starttimer");
}

}  // namespace game
