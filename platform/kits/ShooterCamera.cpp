/*
 * Moves the camera through one routine, Place: Start calls it with a blend of 1 to jump into
 * position, LateUpdate with a partial blend to ease there.
 */
#include "platform/kits/ShooterCamera.h"

#include <cmath>

#include "platform/core/World.h"

namespace platform {

void ShooterCamera::Start() { Place(1.0f); }

void ShooterCamera::LateUpdate() {
  const float dt = Time::deltaTime();
  // The exponential makes the easing independent of the frame rate: at a smoothing of 8 and a dt
  // of 0.1 it covers about 55% of the gap.
  Place(smoothing > 0.0f ? 1.0f - std::exp(-smoothing * dt) : 1.0f);
}

void ShooterCamera::Place(float blend) {
  GameObject* t = target.Get();
  if (t == nullptr) return;
  const Transform& tt = t->transform();
  // Only the heading of the target counts: the camera must not roll with it.
  Vec3 fwd = tt.Forward();
  fwd.y = 0.0f;
  fwd = glm::dot(fwd, fwd) > 1e-6f ? glm::normalize(fwd) : kForward;
  const Vec3 right{fwd.z, 0.0f, -fwd.x};
  const Vec3 wanted = tt.Position() + right * offset.x + kUp * offset.y + fwd * offset.z;
  const Vec3 at = transform().Position() + (wanted - transform().Position()) * blend;
  transform().SetPosition(at);
  // The aim point lies 4 metres ahead along the target's heading, not on the target itself.
  transform().LookAt(tt.Position() + kUp * lookHeight + fwd * 4.0f);
}

void ShooterCamera::Describe(TypeBuilder<ShooterCamera>& t) {
  t.Field<&ShooterCamera::target>("target")
      .Field<&ShooterCamera::offset>("offset")
      .Field<&ShooterCamera::lookHeight>("lookHeight")
      .Field<&ShooterCamera::smoothing>("smoothing");
}

}  // namespace platform
